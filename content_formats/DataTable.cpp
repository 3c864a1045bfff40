/*
 * Keeps rows in insertion order beside a map from key to row position.
 */
#include "content_formats/DataTable.h"

namespace content {

DataTable::DataTable(std::string name, std::shared_ptr<const StringPool> strings)
    : name_(std::move(name)), strings_(std::move(strings))
{
}

const DataRow* DataTable::Find(std::int32_t key) const
{
  const auto found = index_.find(key);
  // The pointer refers into the row vector, so a later Insert that grows the vector invalidates
  // it.
  return found == index_.end() ? nullptr : &rows_[found->second].second;
}

std::optional<std::string_view> DataTable::FindValue(std::int32_t key, std::string_view column) const
{
  const DataRow* row = Find(key);
  return row ? row->Find(column) : std::nullopt;
}

bool DataTable::Insert(std::int32_t key, DataRow row)
{
  // Claims the key first, so a repeated one leaves the rows untouched.
  if (!index_.emplace(key, rows_.size()).second) {
    return false;
  }
  rows_.emplace_back(key, std::move(row));
  return true;
}

}  // namespace content
