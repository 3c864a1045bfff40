// The history file lies on a shared folder that anyone on the team can edit: any text must give
// records or a PublishError, and records read must write back to a line that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/publisher/HistoryFile.h"
#include "tools/publisher/PublishError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const std::string& line : publisher::HistoryFile::SplitLines(text)) {
      const auto records = publisher::HistoryFile::ParseLine(line, 1);
      std::string again;
      try {
        again = publisher::HistoryFile::FormatLine(records);
      } catch (const publisher::PublishError&) {
        continue;  // an MD5 field with a line break cannot come from one line
      }
      if (publisher::HistoryFile::ParseLine(again, 1) != records) {
        std::abort();
      }
    }
    publisher::HistoryFile::ParseMerged(text);
  } catch (const publisher::PublishError&) {
  }
  return 0;
}
