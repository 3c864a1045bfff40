/*
 * Runs one SQL statement on the connection that the database leases to the calling thread. The
 * constructor takes a prepared statement for the text from that connection's cache, binds and
 * steps go straight to SQLite, and the destructor hands the statement back. A failed bind or step
 * ends in Fail, which turns the result code into an exception.
 */
#include "server/SqliteStatement.h"

#include "server/DatabaseError.h"
#include "server/StatementCache.h"

namespace server {

SqliteStatement::SqliteStatement(SqliteDatabase& db, std::string_view sql)
    : lease_(db.Acquire()), db_(lease_.db), sql_(sql)
{
  statement_ = lease_.cache->Take(sql_);
}

SqliteStatement::~SqliteStatement()
{
  // The members are destroyed after this body, so on the writer the lock inside lease_ is still
  // held while the cache changes.
  lease_.cache->Give(sql_, statement_);
}

void SqliteStatement::Bind(int index, std::string_view text)
{
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before Step.
  const int code =
      sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  if (code != SQLITE_OK) {
    Fail("bind", code);
  }
}

void SqliteStatement::Bind(int index, std::int64_t value)
{
  const int code = sqlite3_bind_int64(statement_, index, value);
  if (code != SQLITE_OK) {
    Fail("bind", code);
  }
}

void SqliteStatement::BindNull(int index)
{
  const int code = sqlite3_bind_null(statement_, index);
  if (code != SQLITE_OK) {
    Fail("bind", code);
  }
}

bool SqliteStatement::Step()
{
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) {
    return true;
  }
  if (code == SQLITE_DONE) {
    return false;
  }
  Fail("run", code);
}

bool SqliteStatement::IsNull(int column) const
{
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string SqliteStatement::Text(int column) const
{
  const auto* text = sqlite3_column_text(statement_, column);
  if (text == nullptr) {
    return {};
  }
  // The byte count is asked for after the text, because fetching the text may convert the value
  // first; with it, embedded zero bytes survive.
  return {reinterpret_cast<const char*>(text),
          static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::int64_t SqliteStatement::Int(int column) const
{
  return sqlite3_column_int64(statement_, column);
}

int SqliteStatement::Changes() const
{
  return sqlite3_changes(db_);
}

void SqliteStatement::Fail(std::string_view what, int code) const
{
  std::string message = "database " + std::string(what) + " failed (" + sqlite3_errmsg(db_) + ") in: " + sql_;
  // The low byte of an extended result code is its primary code: SQLITE_CONSTRAINT_UNIQUE, 2067,
  // gives 19, SQLITE_CONSTRAINT.
  if ((code & 0xff) == SQLITE_CONSTRAINT) {
    throw ConstraintError(message);
  }
  throw DatabaseError(message);
}

}  // namespace server
