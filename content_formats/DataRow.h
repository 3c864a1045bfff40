#pragma once
// One row of a data table: its columns (name → cell text) in document order. The row key is
// not a column. The views point into the StringPool of the table the row belongs to and are
// valid while that table (or its pool) lives. Find is a lookup: it returns none, never throws.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace content {

class DataRow {
public:
  struct Column {
    std::string_view name;
    std::string_view value;
  };

  void Reserve(std::size_t columns) { columns_.reserve(columns); }
  void Add(std::string_view name, std::string_view value) { columns_.push_back({name, value}); }

  std::optional<std::string_view> Find(std::string_view name) const;
  std::span<const Column> Columns() const { return columns_; }
  std::size_t Size() const { return columns_.size(); }

private:
  // A row has a handful of columns: a linear scan beats a map and keeps document order.
  std::vector<Column> columns_;
};

}  // namespace content
