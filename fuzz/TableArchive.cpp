// Table archives come from the content server: any bytes must end in entries or a
// FormatError, and whatever reads must write back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "content_formats/FormatError.h"
#include "content_formats/TableArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const auto bytes = std::as_bytes(std::span(data, size));
  try {
    // A small limit keeps each run fast; the limit path is as much under test as the rest.
    const auto entries = content::TableArchive::Read(bytes, 1 << 20);
    if (content::TableArchive::Read(content::TableArchive::Write(entries), 1 << 21) != entries) {
      std::abort();
    }
  } catch (const content::FormatError&) {
  }
  return 0;
}
