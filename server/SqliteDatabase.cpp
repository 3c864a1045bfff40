#include "server/SqliteDatabase.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "server/DatabaseError.h"
#include "server/SqliteStatement.h"
#include "server/Statement.h"
#include "server/StatementCache.h"

namespace server {

namespace {

// Writers wait this long for the lock of another process on the same file (a second
// server on one data folder is a mistake, but it should fail slowly, not corrupt).
constexpr int kBusyTimeoutMs = 5000;

// The unit of work this thread is in, so that its statements run where it does.
thread_local const SqliteDatabase* tWriting = nullptr;
thread_local const SqliteDatabase* tReading = nullptr;
thread_local void* tReader = nullptr;

}  // namespace

struct SqliteDatabase::Reader {
  sqlite3* db = nullptr;
  std::unique_ptr<StatementCache> cache;
  ~Reader()
  {
    cache.reset();
    sqlite3_close(db);
  }
};

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) : file_(file)
{
  const int code = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError("cannot open the database " + file.string() + ": " + reason);
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Only password hashes and session digests are in it, but they are nobody else's business;
  // SQLite gives its journal files the same mode.
  std::error_code ignored;
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               ignored);
  try {
    Execute("PRAGMA journal_mode=WAL");
    // In WAL mode a commit is safe against a crash of the process at NORMAL: only a power
    // loss may take the last commits, never the file's consistency.
    Execute("PRAGMA synchronous=NORMAL");
    Execute("PRAGMA foreign_keys=ON");
    cache_ = std::make_unique<StatementCache>(db_);
    Migrate();
  } catch (const DatabaseError&) {
    cache_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteDatabase::~SqliteDatabase()
{
  readers_.clear();
  cache_.reset();
  sqlite3_close(db_);
}

void SqliteDatabase::Transaction(const std::function<void()>& work)
{
  std::lock_guard lock(mutex_);
  if (tReading == this && tWriting != this) {
    throw std::logic_error("a transaction inside a read of the same database");
  }
  const SqliteDatabase* outer = tWriting;
  tWriting = this;
  Execute("BEGIN IMMEDIATE");
  try {
    work();
  } catch (...) {
    // Not swallowed: the transaction is undone and the failure goes on to the caller.
    tWriting = outer;
    Execute("ROLLBACK");
    throw;
  }
  tWriting = outer;
  Execute("COMMIT");
}

void SqliteDatabase::Read(const std::function<void()>& work)
{
  if (tWriting == this || tReading == this) {
    work();
    return;
  }
  std::unique_ptr<Reader> reader = TakeReader();
  tReading = this;
  tReader = reader.get();
  const auto run = [&](const char* sql) {
    if (sqlite3_exec(reader->db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw DatabaseError(std::string("database read failed (") + sqlite3_errmsg(reader->db) + "): " + sql);
    }
  };
  try {
    run("BEGIN");
    work();
    run("COMMIT");
  } catch (...) {
    sqlite3_exec(reader->db, "ROLLBACK", nullptr, nullptr, nullptr);
    tReading = nullptr;
    tReader = nullptr;
    GiveReader(std::move(reader));
    throw;
  }
  tReading = nullptr;
  tReader = nullptr;
  GiveReader(std::move(reader));
}

SqliteDatabase::Lease SqliteDatabase::Acquire()
{
  if (tReading == this && tWriting != this) {
    auto* reader = static_cast<Reader*>(tReader);
    return {reader->db, reader->cache.get(), {}};
  }
  std::unique_lock lock(mutex_);
  return {db_, cache_.get(), std::move(lock)};
}

std::unique_ptr<SqliteDatabase::Reader> SqliteDatabase::TakeReader()
{
  {
    std::lock_guard lock(readersMutex_);
    if (!readers_.empty()) {
      auto reader = std::move(readers_.back());
      readers_.pop_back();
      return reader;
    }
  }
  auto reader = std::make_unique<Reader>();
  if (sqlite3_open_v2(file_.c_str(), &reader->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    throw DatabaseError("cannot open a reader of the database " + file_.string());
  }
  sqlite3_busy_timeout(reader->db, kBusyTimeoutMs);
  reader->cache = std::make_unique<StatementCache>(reader->db);
  return reader;
}

void SqliteDatabase::GiveReader(std::unique_ptr<Reader> reader)
{
  std::lock_guard lock(readersMutex_);
  readers_.push_back(std::move(reader));
}

std::unique_ptr<StatementCursor> SqliteDatabase::Prepare(std::string_view sql)
{
  return std::make_unique<SqliteStatement>(*this, sql);
}

void SqliteDatabase::Define(std::span<const SchemaStep> steps)
{
  // Each statement takes the file's write lock, so two processes never interleave them.
  for (const SchemaStep& step : steps) {
    Statement(*this, step.sql).Run();
  }
}

int SqliteDatabase::SchemaVersion()
{
  Statement version(*this, "PRAGMA user_version");
  version.Step();
  return static_cast<int>(version.Int(0));
}

void SqliteDatabase::Execute(const char* sql)
{
  // Fixed statements of our own only (pragmas, transaction control, the migrations): no
  // outside value ever reaches this text.
  std::lock_guard lock(mutex_);
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError("database statement failed (" + reason + "): " + std::string(sql).substr(0, 80));
  }
}

void SqliteDatabase::Migrate()
{
  const auto migrations = Migrations();
  for (int version = SchemaVersion(); version < static_cast<int>(migrations.size()); ++version) {
    Transaction([&] {
      Execute(migrations[static_cast<std::size_t>(version)].sql);
      // user_version takes no bound parameter; the number is our own loop counter.
      Execute(("PRAGMA user_version=" + std::to_string(version + 1)).c_str());
    });
  }
}

}  // namespace server
