#pragma once
// The back end's SQLite database: one file, WAL journal, foreign keys on, and the schema
// brought up to date by the migrations in Database.cpp when it opens. There is one writer
// connection, shared by the HTTP workers under a recursive lock, which every Statement holds
// for its lifetime and Transaction holds for the whole unit of work, so a transaction's
// statements run on the thread that began it. Beside it, Read runs a thread's statements on
// a read-only connection of that thread's own (WAL lets readers go on while the writer
// writes), in one snapshot. All SQL goes through prepared statements, cached per
// connection. Throws DatabaseError when the file cannot be opened or migrated.
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

class StatementCache;

class Database {
public:
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs `work` inside one immediate transaction; rolls back and rethrows when it throws.
  void Transaction(const std::function<void()>& work);
  // Runs `work` with this thread's statements on a reader connection, in one snapshot.
  // Inside a Transaction (or a Read) it simply runs: the statements stay where they are.
  // Writing statements inside it fail (the connection is read-only).
  void Read(const std::function<void()>& work);

  // What a Statement runs on: a connection and its statement cache, and the writer's lock
  // when it is the writer.
  struct Lease {
    sqlite3* db = nullptr;
    class StatementCache* cache = nullptr;
    std::unique_lock<std::recursive_mutex> lock;
  };
  Lease Acquire();

  // The schema version after the migrations (SQLite's user_version).
  int SchemaVersion();

  sqlite3* Handle() { return db_; }
  std::recursive_mutex& Mutex() { return mutex_; }

private:
  struct Reader;

  void Execute(const char* sql);
  void Migrate();
  std::unique_ptr<Reader> TakeReader();
  void GiveReader(std::unique_ptr<Reader> reader);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<StatementCache> cache_;
  std::recursive_mutex mutex_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Reader>> readers_;
};

}  // namespace server
