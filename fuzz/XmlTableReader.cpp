// Table documents come from the content server: any text must give a table or a FormatError.
// The reader's own scanner must never take a document expat refuses, and must build the
// table expat builds: both readers are run and compared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "content_formats/ExpatTableReader.h"
#include "content_formats/FormatError.h"
#include "content_formats/XmlTableReader.h"

namespace {

bool SameTables(const content::DataTable& a, const content::DataTable& b)
{
  if (a.Size() != b.Size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.Size(); ++i) {
    const auto& [keyA, rowA] = a.Rows()[i];
    const auto& [keyB, rowB] = b.Rows()[i];
    if (keyA != keyB || rowA.Size() != rowB.Size()) {
      return false;
    }
    for (std::size_t c = 0; c < rowA.Size(); ++c) {
      if (rowA.Columns()[c].name != rowB.Columns()[c].name || rowA.Columns()[c].value != rowB.Columns()[c].value) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  std::optional<content::DataTable> expat;
  try {
    expat = content::ExpatTableReader::Read("itemTemplate", xml);
  } catch (const content::FormatError&) {
  }
  const std::optional<content::DataTable> fast =
      content::XmlTableReader::ReadFast("itemTemplate", xml, std::make_shared<content::StringPool>());
  if (fast && (!expat || !SameTables(*fast, *expat))) {
    std::abort();  // the scanner took a document expat refuses, or read it otherwise
  }
  try {
    const content::DataTable table = content::XmlTableReader::Read("itemTemplate", xml);
    if (!expat || !SameTables(table, *expat)) {
      std::abort();
    }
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
    if (expat) {
      std::abort();
    }
  }
  return 0;
}
