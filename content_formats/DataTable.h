#pragma once
// A data table: rows by signed 32-bit key, kept in document order (screens list items in
// table order). It shares ownership of the StringPool its rows point into, so rows and the
// views they hand out stay valid as long as the table, or a copy of it, lives. Lookups return
// none (nullptr / std::nullopt) and never throw; Insert refuses a key that is already there.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content_formats/DataRow.h"
#include "content_formats/StringPool.h"

namespace content {

class DataTable {
public:
  using Entry = std::pair<std::int32_t, DataRow>;

  DataTable(std::string name, std::shared_ptr<const StringPool> strings);

  // The table's type name, which is also the element name of its rows.
  const std::string& Name() const { return name_; }

  const DataRow* Find(std::int32_t key) const;
  std::optional<std::string_view> FindValue(std::int32_t key, std::string_view column) const;

  // Rows in document order.
  const std::vector<Entry>& Rows() const { return rows_; }
  std::size_t Size() const { return rows_.size(); }

  // False (and the table unchanged) when `key` is already present. The row's views must
  // point into this table's pool.
  bool Insert(std::int32_t key, DataRow row);

private:
  std::string name_;
  std::shared_ptr<const StringPool> strings_;
  std::vector<Entry> rows_;
  std::unordered_map<std::int32_t, std::size_t> index_;
};

}  // namespace content
