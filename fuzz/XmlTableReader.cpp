// Table documents come from the content server: any text must give a table or a FormatError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content_formats/FormatError.h"
#include "content_formats/XmlTableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  try {
    const content::DataTable table = content::XmlTableReader::Read("itemTemplate", xml);
    for (const auto& [key, row] : table.Rows()) {
      if (table.Find(key) != &row) {
        std::abort();
      }
      for (const auto& column : row.Columns()) {
        if (row.Find(column.name) == std::nullopt) {
          std::abort();
        }
      }
    }
  } catch (const content::FormatError&) {
  }
  return 0;
}
