#include "server/Database.h"

#include <string>
#include <vector>

#include "server/DatabaseError.h"
#include "server/Statement.h"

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

}  // namespace

Database::Database(const std::filesystem::path& file)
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
    Execute("PRAGMA foreign_keys=ON");
    Migrate();
  } catch (const DatabaseError&) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Database::~Database()
{
  sqlite3_close(db_);
}

void Database::Transaction(const std::function<void()>& work)
{
  std::lock_guard lock(mutex_);
  Execute("BEGIN IMMEDIATE");
  try {
    work();
  } catch (...) {
    // Not swallowed: the transaction is undone and the failure goes on to the caller.
    Execute("ROLLBACK");
    throw;
  }
  Execute("COMMIT");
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
