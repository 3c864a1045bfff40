// The checksum list comes from the bundle build on a share: any text must give a list or a
// FormatError, and a list read must write back to text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content_formats/ChecksumList.h"
#include "content_formats/FormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const content::ChecksumList list = content::ChecksumList::Parse(text);
    if (content::ChecksumList::Parse(list.ToString()).Entries() != list.Entries()) {
      std::abort();
    }
  } catch (const content::FormatError&) {
  }
  return 0;
}
