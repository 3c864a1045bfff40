#pragma once
// The PostgreSQL store: a pool of libpq connections to one database that any number of
// processes share. A thread's statements run on one connection it borrows for as long as
// it has a statement or a unit of work open (nested statements share it). Transaction runs
// SERIALIZABLE: PostgreSQL then guarantees the same result as one transaction after the
// other, across every process, and answers a clash with a serialization failure, upon which
// the whole unit is rolled back and run again (a few dozen times at most, with a growing
// random pause). Read runs REPEATABLE READ, READ ONLY: one snapshot, never a clash. A
// statement outside both commits on its own. The schema is migrated under an advisory lock,
// so processes that start together do not migrate twice. At most `maxConnections` are
// open; a thread waits for a free one. Throws DatabaseError (see PostgresConnection).
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/Database.h"

namespace server {

class PostgresConnection;

class PostgresDatabase : public Database {
public:
  PostgresDatabase(std::string url, std::size_t maxConnections);
  ~PostgresDatabase() override;

  Dialect GetDialect() const override { return Dialect::kPostgres; }
  void Transaction(const std::function<void()>& work) override;
  void Read(const std::function<void()>& work) override;
  void Define(std::span<const SchemaStep> steps) override;
  int SchemaVersion() override;
  std::unique_ptr<StatementCursor> Prepare(std::string_view sql) override;

  // Schema text in SQLite's words (keywords in capitals) read in PostgreSQL's: every INTEGER
  // a BIGINT (SQLite's integers are 64 bits wide), an INTEGER PRIMARY KEY AUTOINCREMENT an
  // identity column.
  static std::string InPostgresWords(std::string_view sql);

  // How often a unit that clashed is run again, and the pause before attempt `attempt` + 1.
  static constexpr int kMaxAttempts = 30;
  static void PauseBeforeRetry(int attempt);

  // This thread's connection, borrowed from the pool while a Lease of it exists.
  class Lease {
  public:
    explicit Lease(PostgresDatabase& database);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    PostgresConnection& Connection() const;
    // Inside a Transaction or a Read of this thread (else each statement commits alone).
    bool InUnit() const;

  private:
    PostgresDatabase& database_;
  };

private:
  enum class Unit { kNone, kWrite, kRead };
  struct Borrowed;

  static std::map<const PostgresDatabase*, Borrowed>& BorrowedByThisThread();
  Borrowed& ThisThread();
  std::unique_ptr<PostgresConnection> Take();
  void Give(std::unique_ptr<PostgresConnection> connection);
  // Runs `steps` in one transaction under the schema lock (READ COMMITTED, so that the
  // second process sees what the first made once it has the lock).
  void UnderSchemaLock(const std::function<void(PostgresConnection&)>& steps);
  void Migrate();
  static void Run(PostgresConnection& connection, const SchemaStep& step);

  std::string url_;
  std::size_t maxConnections_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<PostgresConnection>> idle_;
  std::size_t open_ = 0;
};

}  // namespace server
