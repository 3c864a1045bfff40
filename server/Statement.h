#pragma once
// One prepared SQLite statement, taken from the connection's cache: on the writer (holding
// the writer's lock from construction to destruction, so keep it short-lived, a local in one
// store operation) or, inside Database::Read, on the thread's reader connection.
// Parameters are bound by 1-based index, columns read by 0-based index. Failures throw
// DatabaseError naming the SQL; a UNIQUE violation throws ConstraintError so that a store
// can answer "already taken" without a race between a look-up and an insert.
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/Database.h"
#include "server/DatabaseError.h"

namespace server {

class Database;

class Statement {
public:
  Statement(Database& db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t value);
  Statement& BindNull(int index);

  // Steps once: true when a row is ready to read, false when the statement is done.
  bool Step();
  // Steps to the end (for statements that return no rows).
  void Run();

  bool IsNull(int column) const;
  std::string Text(int column) const;
  std::int64_t Int(int column) const;
  std::optional<std::string> OptionalText(int column) const;

  // Rows changed by the last Run of this connection.
  int Changes() const;

private:
  [[noreturn]] void Fail(std::string_view what, int code) const;

  Database::Lease lease_;
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  std::string sql_;
};

}  // namespace server
