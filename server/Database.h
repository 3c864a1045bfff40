#pragma once
// The back end's SQLite database: one file, WAL journal, foreign keys on, and the schema
// brought up to date by the migrations in Database.cpp when it opens. There is one
// connection; the HTTP workers share it under a recursive lock, which every Statement holds
// for its lifetime and Transaction holds for the whole unit of work, so a transaction's
// statements run on the thread that began it. All SQL goes through prepared statements.
// Throws DatabaseError when the file cannot be opened or migrated.
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <mutex>

namespace server {

class Database {
public:
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs `work` inside one immediate transaction; rolls back and rethrows when it throws.
  void Transaction(const std::function<void()>& work);

  // The schema version after the migrations (SQLite's user_version).
  int SchemaVersion();

  sqlite3* Handle() { return db_; }
  std::recursive_mutex& Mutex() { return mutex_; }

private:
  void Execute(const char* sql);
  void Migrate();

  sqlite3* db_ = nullptr;
  std::recursive_mutex mutex_;
};

}  // namespace server
