#pragma once
// The back end's store, chosen by URL: SQLite (one file, the default for one machine) or
// PostgreSQL (one database that several processes on several machines share). Both hold the
// same tables, brought up to date by the migrations in Database.cpp when the store opens,
// and run the same SQL: prepared statements written with ? placeholders, cached per
// connection. Work is grouped in units on the calling thread: Transaction runs its work as
// one transaction, which PostgreSQL may run again as a whole after a clash with another
// process (so `work` changes nothing but the database and its own results); Read runs its
// work in one snapshot that cannot write. A Statement made outside both runs on its own.
// Open throws DatabaseError when the store cannot be reached or migrated. Thread-safe.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace server {

class StatementCursor;

class Database {
public:
  enum class Dialect { kSqlite, kPostgres };
  // One schema step, written once in SQLite's words, which the PostgreSQL store reads in its
  // own (64-bit integers, identity ids). `postgresOnly`, when there is one, runs after it on
  // PostgreSQL alone.
  struct SchemaStep {
    const char* sql;
    const char* postgresOnly = nullptr;
  };

  // "sqlite:PATH", or "postgresql://..." / "postgres://..." (libpq's URL, which names the
  // host, database and user; a password belongs in a password file, not in the URL). The
  // PostgreSQL store opens at most `maxConnections` connections.
  static std::unique_ptr<Database> Open(const std::string& url, std::size_t maxConnections);
  // The schema every store is migrated through, version i to i + 1 by entry i.
  static std::span<const SchemaStep> Migrations();

  Database() = default;
  virtual ~Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  virtual Dialect GetDialect() const = 0;
  // Runs `work` inside one transaction that sees no concurrent change and commits when
  // `work` returns; rolls back and rethrows when it throws. Inside a Read it is refused
  // (std::logic_error).
  virtual void Transaction(const std::function<void()>& work) = 0;
  // Runs `work` with this thread's statements in one read-only snapshot. Inside a
  // Transaction (or a Read) it simply runs where the thread already is.
  virtual void Read(const std::function<void()>& work) = 0;
  // Runs a module's own CREATE ... IF NOT EXISTS statements, one process at a time.
  virtual void Define(std::span<const SchemaStep> steps) = 0;
  // The schema version after the migrations.
  virtual int SchemaVersion() = 0;

  // For Statement: `sql` prepared where this thread's statements run.
  virtual std::unique_ptr<StatementCursor> Prepare(std::string_view sql) = 0;
};

}  // namespace server
