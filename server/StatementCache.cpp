/*
 * Lends out prepared statements by SQL text: Take removes a free one from the list or prepares
 * another, and Give returns it, so free_ holds only statements that nobody is using.
 */
#include "server/StatementCache.h"

#include "server/DatabaseError.h"

namespace server {

StatementCache::~StatementCache()
{
  // Statements still lent out are not in free_, so they have to come back before the cache is
  // destroyed.
  for (auto& [sql, statements] : free_) {
    for (sqlite3_stmt* statement : statements) {
      sqlite3_finalize(statement);
    }
  }
}

sqlite3_stmt* StatementCache::Take(const std::string& sql)
{
  const auto found = free_.find(sql);
  if (found != free_.end() && !found->second.empty()) {
    sqlite3_stmt* statement = found->second.back();
    found->second.pop_back();
    return statement;
  }
  sqlite3_stmt* statement = nullptr;
  const int code = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_finalize(statement);
    throw DatabaseError("database prepare failed (" + std::string(sqlite3_errmsg(db_)) + ") in: " + sql);
  }
  return statement;
}

void StatementCache::Give(const std::string& sql, sqlite3_stmt* statement)
{
  sqlite3_reset(statement);
  // A reset alone keeps the bound values, which the next user of this text would inherit.
  sqlite3_clear_bindings(statement);
  free_[sql].push_back(statement);
}

}  // namespace server
