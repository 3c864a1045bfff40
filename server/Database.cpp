#include "server/Database.h"

#include <array>

#include "server/DatabaseError.h"
#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace server {

namespace {

// Each entry brings the schema from version i to i + 1; never edit an entry that has
// shipped, append a new one. Secrets are never stored: passwords as salted Argon2id hashes,
// sessions as BLAKE2b digests of the token the client holds. PostgreSQL reads the same
// tables and columns in its own words (PostgresDatabase::InPostgresWords), with two indexes of
// its own for the sessions.
constexpr std::array<Database::SchemaStep, 2> kMigrations = {{
    {R"sql(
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
     R"sql(
      -- Every login deletes the expired sessions: by index, so that concurrent logins do not
      -- all read (and so clash on) the whole table.
      CREATE INDEX sdk_sessions_expires ON sdk_sessions(expires);
      CREATE INDEX sdk_sessions_device ON sdk_sessions(device_id);
      )sql"},
    // Failed logins by account and by address, for the growing delay between attempts.
    {R"sql(
      CREATE TABLE login_failures (
        key TEXT PRIMARY KEY,
        failures INTEGER NOT NULL,
        blocked_until INTEGER NOT NULL,
        last_failure INTEGER NOT NULL
      );
      )sql"},
}};

}  // namespace

std::span<const Database::SchemaStep> Database::Migrations()
{
  return kMigrations;
}

std::unique_ptr<Database> Database::Open(const std::string& url, std::size_t maxConnections)
{
  constexpr std::string_view kSqlite = "sqlite:";
  if (url.starts_with(kSqlite) && url.size() > kSqlite.size()) {
    return std::make_unique<SqliteDatabase>(url.substr(kSqlite.size()));
  }
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
    return std::make_unique<PostgresDatabase>(url, maxConnections);
  }
  // Only the scheme is named: the rest of a URL may hold a password.
  throw DatabaseError("not a database this server can open (sqlite:PATH or postgresql://...): " +
                      url.substr(0, url.find(':')));
}

}  // namespace server
