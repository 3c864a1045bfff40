// Version and update lists come from the content server: any text must give a list or a
// FormatError, and a list read must write back to text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content_formats/FormatError.h"
#include "content_formats/VersionList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const content::VersionList list = content::VersionList::Parse(text, "fuzz list");
    if (content::VersionList::Parse(list.ToString()).Entries() != list.Entries()) {
      std::abort();
    }
  } catch (const content::FormatError&) {
  }
  return 0;
}
