#pragma once
// The SQLite store: one file, WAL journal, foreign keys on. There is one writer connection,
// shared by the HTTP workers under a recursive lock, which every statement outside a Read
// holds for its lifetime and Transaction (BEGIN IMMEDIATE) holds for the whole unit of
// work, so a transaction's statements run on the thread that began it. Beside it, Read runs
// a thread's statements on a read-only connection of that thread's own (WAL lets readers
// go on while the writer writes), in one snapshot. Prepared statements are cached per
// connection. Throws DatabaseError when the file cannot be opened or migrated.
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Database.h"

namespace server {

class StatementCache;

class SqliteDatabase : public Database {
public:
  explicit SqliteDatabase(const std::filesystem::path& file);
  ~SqliteDatabase() override;

  Dialect GetDialect() const override { return Dialect::kSqlite; }
  void Transaction(const std::function<void()>& work) override;
  void Read(const std::function<void()>& work) override;
  void Define(std::span<const SchemaStep> steps) override;
  // SQLite's user_version.
  int SchemaVersion() override;
  std::unique_ptr<StatementCursor> Prepare(std::string_view sql) override;

  // What a statement runs on: a connection and its statement cache, and the writer's lock
  // when it is the writer.
  struct Lease {
    sqlite3* db = nullptr;
    StatementCache* cache = nullptr;
    std::unique_lock<std::recursive_mutex> lock;
  };
  Lease Acquire();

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
