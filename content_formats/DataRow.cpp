/*
 * Finds a cell by exact column name; if a name repeats, the first column wins.
 */
#include "content_formats/DataRow.h"

namespace content {

std::optional<std::string_view> DataRow::Find(std::string_view name) const
{
  for (const Column& column : columns_) {
    if (column.name == name) {
      return column.value;
    }
  }
  return std::nullopt;
}

}  // namespace content
