#pragma once
// What a Statement runs on: one prepared statement of one store (SqliteStatement,
// PostgresStatement), bound and stepped by Statement. Parameters are bound by 1-based index,
// columns read by 0-based index from the row the last Step made ready. Used on the thread
// that made it, for the length of one store operation. Failures throw DatabaseError.
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class StatementCursor {
public:
  virtual ~StatementCursor() = default;

  virtual void Bind(int index, std::string_view text) = 0;
  virtual void Bind(int index, std::int64_t value) = 0;
  virtual void BindNull(int index) = 0;
  // True when a row is ready to read, false when the statement is done.
  virtual bool Step() = 0;
  virtual bool IsNull(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  // 0 for NULL.
  virtual std::int64_t Int(int column) const = 0;
  // Rows changed by the statement once it has run.
  virtual int Changes() const = 0;
};

}  // namespace server
