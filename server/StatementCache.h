#pragma once
// The prepared statements of one SQLite connection, kept for reuse by their SQL text: a
// statement is prepared once and reset between uses. Used under the connection's own
// exclusion (the writer's lock, or a reader connection leased to one thread); not
// thread-safe by itself. Throws DatabaseError when a statement does not prepare.
#include <sqlite3.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class StatementCache {
public:
  explicit StatementCache(sqlite3* db) : db_(db) {}
  ~StatementCache();
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // A statement for `sql`, ready to bind; a second user of the same text gets its own.
  sqlite3_stmt* Take(const std::string& sql);
  // Resets it and keeps it for the next Take of its text.
  void Give(const std::string& sql, sqlite3_stmt* statement);

private:
  sqlite3* db_;
  std::map<std::string, std::vector<sqlite3_stmt*>, std::less<>> free_;
};

}  // namespace server
