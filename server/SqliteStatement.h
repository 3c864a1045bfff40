#pragma once
// One prepared statement of the SQLite store, taken from the connection's cache and given
// back when it goes: on the writer (holding the writer's lock from construction to
// destruction) or, inside SqliteDatabase::Read, on the thread's reader connection. A UNIQUE
// violation throws ConstraintError, any other failure DatabaseError naming the SQL.
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "server/SqliteDatabase.h"
#include "server/StatementCursor.h"

namespace server {

class SqliteStatement : public StatementCursor {
public:
  SqliteStatement(SqliteDatabase& db, std::string_view sql);
  ~SqliteStatement() override;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void Bind(int index, std::string_view text) override;
  void Bind(int index, std::int64_t value) override;
  void BindNull(int index) override;
  bool Step() override;
  bool IsNull(int column) const override;
  std::string Text(int column) const override;
  std::int64_t Int(int column) const override;
  int Changes() const override;

private:
  [[noreturn]] void Fail(std::string_view what, int code) const;

  SqliteDatabase::Lease lease_;
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  std::string sql_;
};

}  // namespace server
