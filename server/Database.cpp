#include "server/Database.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "server/DatabaseError.h"
#include "server/Statement.h"
#include "server/StatementCache.h"

namespace server {

namespace {

// Writers wait this long for the lock of another process on the same file (a second
// server on one data folder is a mistake, but it should fail slowly, not corrupt).
constexpr int kBusyTimeoutMs = 5000;

// Each entry brings the schema from version i to i + 1; never edit an entry that has
// shipped, append a new one. Secrets are never stored: passwords as salted Argon2id hashes,
// sessions as BLAKE2b digests of the token the client holds.
const std::vector<const char*>& Migrations()
{
  static const std::vector<const char*> migrations = {
      R"sql(
      CREATE TABLE sdk_accounts (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT UNIQUE,
        password_hash TEXT,
        facebook_id TEXT UNIQUE,
        guest_device TEXT UNIQUE,
        created INTEGER NOT NULL
      );
      CREATE TABLE sdk_sessions (
        token_hash TEXT PRIMARY KEY,
        account_id INTEGER NOT NULL REFERENCES sdk_accounts(id) ON DELETE CASCADE,
        device_id TEXT NOT NULL,
        created INTEGER NOT NULL,
        expires INTEGER NOT NULL
      );
      CREATE INDEX sdk_sessions_account ON sdk_sessions(account_id, device_id);
      CREATE TABLE sdk_roles (
        account_id INTEGER NOT NULL REFERENCES sdk_accounts(id) ON DELETE CASCADE,
        server_id TEXT NOT NULL,
        user_id TEXT NOT NULL,
        name TEXT NOT NULL,
        level TEXT NOT NULL,
        updated INTEGER NOT NULL,
        PRIMARY KEY (account_id, server_id, user_id)
      );
      CREATE TABLE sdk_fb_shares (
        account_id INTEGER NOT NULL REFERENCES sdk_accounts(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL,
        server_id TEXT NOT NULL,
        share_num INTEGER NOT NULL DEFAULT 0,
        rewarded INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (account_id, user_id, server_id)
      );
      CREATE TABLE sdk_fb_invites (
        account_id INTEGER NOT NULL REFERENCES sdk_accounts(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL,
        server_id TEXT NOT NULL,
        friend_id TEXT NOT NULL,
        PRIMARY KEY (account_id, user_id, server_id, friend_id)
      );
      CREATE TABLE sdk_ratings (
        account_id INTEGER NOT NULL REFERENCES sdk_accounts(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL,
        server_id TEXT NOT NULL,
        opened INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (account_id, user_id, server_id)
      );
      CREATE TABLE sdk_orders (
        id TEXT PRIMARY KEY,
        account_id INTEGER NOT NULL REFERENCES sdk_accounts(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL,
        server_id TEXT NOT NULL,
        stage_id INTEGER NOT NULL,
        pay_channel INTEGER NOT NULL,
        extra TEXT NOT NULL,
        client_time TEXT NOT NULL,
        nick_name TEXT NOT NULL,
        level TEXT NOT NULL,
        state TEXT NOT NULL,
        created INTEGER NOT NULL
      );
      )sql",
      // Failed logins by account and by address, for the growing delay between attempts.
      R"sql(
      CREATE TABLE login_failures (
        key TEXT PRIMARY KEY,
        failures INTEGER NOT NULL,
        blocked_until INTEGER NOT NULL,
        last_failure INTEGER NOT NULL
      );
      )sql",
  };
  return migrations;
}

// The unit of work this thread is in, so that its statements run where it does.
thread_local const Database* tWriting = nullptr;
thread_local const Database* tReading = nullptr;
thread_local void* tReader = nullptr;

}  // namespace

struct Database::Reader {
  sqlite3* db = nullptr;
  std::unique_ptr<StatementCache> cache;
  ~Reader()
  {
    cache.reset();
    sqlite3_close(db);
  }
};

Database::Database(const std::filesystem::path& file) : file_(file)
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

Database::~Database()
{
  readers_.clear();
  cache_.reset();
  sqlite3_close(db_);
}

void Database::Transaction(const std::function<void()>& work)
{
  std::lock_guard lock(mutex_);
  if (tReading == this && tWriting != this) {
    throw std::logic_error("a transaction inside a read of the same database");
  }
  const Database* outer = tWriting;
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

void Database::Read(const std::function<void()>& work)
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

Database::Lease Database::Acquire()
{
  if (tReading == this && tWriting != this) {
    auto* reader = static_cast<Reader*>(tReader);
    return {reader->db, reader->cache.get(), {}};
  }
  std::unique_lock lock(mutex_);
  return {db_, cache_.get(), std::move(lock)};
}

std::unique_ptr<Database::Reader> Database::TakeReader()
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

void Database::GiveReader(std::unique_ptr<Reader> reader)
{
  std::lock_guard lock(readersMutex_);
  readers_.push_back(std::move(reader));
}

int Database::SchemaVersion()
{
  Statement version(*this, "PRAGMA user_version");
  version.Step();
  return static_cast<int>(version.Int(0));
}

void Database::Execute(const char* sql)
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

void Database::Migrate()
{
  const auto& migrations = Migrations();
  for (int version = SchemaVersion(); version < static_cast<int>(migrations.size()); ++version) {
    Transaction([&] {
      Execute(migrations[static_cast<std::size_t>(version)]);
      // user_version takes no bound parameter; the number is our own loop counter.
      Execute(("PRAGMA user_version=" + std::to_string(version + 1)).c_str());
    });
  }
}

}  // namespace server
