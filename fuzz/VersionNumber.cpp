// Version texts come from the version service, the preference store and the tool's input
// fields: any text must give a number or a FormatError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content_formats/FormatError.h"
#include "content_formats/VersionNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const std::int32_t number = content::VersionNumber::Parse(text);
    if (number < 0 || content::VersionNumber::Parse(content::VersionNumber::ToText(number)) != number) {
      std::abort();
    }
  } catch (const content::FormatError&) {
  }
  return 0;
}
