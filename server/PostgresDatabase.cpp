/*
 * Lends pooled connections to threads and runs units of work and schema changes on them. A Lease
 * borrows a connection through Take on a thread's first use, and nested leases share it until the
 * last one hands it back through Give. Transaction and Read mark the thread's entry with the kind
 * of unit that is open, so nested calls join that unit instead of beginning another. The mutex
 * guards the idle list and the count of open connections; the borrowed entries are thread-local
 * and need no lock.
 */
#include "server/PostgresDatabase.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

#include "base/DecimalText.h"
#include "server/DatabaseError.h"
#include "server/PostgresConnection.h"
#include "server/PostgresStatement.h"
#include "server/Statement.h"

namespace server {

namespace {

// A thread waits this long for a free connection before its request fails.
constexpr std::chrono::seconds kConnectionWait{30};
// pg_advisory_xact_lock key of the schema changes ("lumo" in ASCII).
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(1819635055)";

bool IsWordCharacter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// Text before the first character and after the last counts as a boundary.
bool IsWordStart(std::string_view text, std::size_t at) { return at == 0 || !IsWordCharacter(text[at - 1]); }
bool IsWordEnd(std::string_view text, std::size_t at)
{
  return at == text.size() || !IsWordCharacter(text[at]);
}

// Ends whatever transaction the connection is in. Called while a failure is already on its
// way to the caller, so its own failure is not raised over it: a connection whose rollback
// failed is no longer idle, and the pool closes it instead of lending it again.
void RollBack(PostgresConnection& connection)
{
  try {
    connection.Execute("ROLLBACK");
  } catch (const DatabaseError&) {
    return;
  }
}

}  // namespace

// What one thread holds of one database: the connection, the number of leases sharing it, and the
// kind of unit open on it. The entry lives from the first lease to the last.
struct PostgresDatabase::Borrowed {
  std::unique_ptr<PostgresConnection> connection;
  int leases = 0;
  Unit unit = Unit::kNone;
};

// A limit of 0 is raised to 1, since no thread could ever get a connection otherwise. The schema
// is brought up to date before the constructor returns, so an unreachable server makes it throw.
PostgresDatabase::PostgresDatabase(std::string url, std::size_t maxConnections)
    : url_(std::move(url)), maxConnections_(std::max<std::size_t>(maxConnections, 1))
{
  Migrate();
}

// Defined here because the header only declares PostgresConnection, and destroying the idle list
// needs the full type.
PostgresDatabase::~PostgresDatabase() = default;

// Keyed by database, so that a thread working with two of them holds a separate connection for
// each.
std::map<const PostgresDatabase*, PostgresDatabase::Borrowed>& PostgresDatabase::BorrowedByThisThread()
{
  thread_local std::map<const PostgresDatabase*, Borrowed> borrowed;
  return borrowed;
}

PostgresDatabase::Borrowed& PostgresDatabase::ThisThread()
{
  return BorrowedByThisThread()[this];
}

// A lease finds its connection through the current thread's map, so it must be used and destroyed
// on the thread that made it.
PostgresDatabase::Lease::Lease(PostgresDatabase& database) : database_(database)
{
  Borrowed& borrowed = database_.ThisThread();
  if (!borrowed.connection) {
    try {
      borrowed.connection = database_.Take();
    } catch (...) {
      // ThisThread has just created the entry. Without a connection no lease will ever remove it,
      // so it goes now.
      BorrowedByThisThread().erase(&database_);
      throw;
    }
  }
  ++borrowed.leases;
}

PostgresDatabase::Lease::~Lease()
{
  auto& threads = BorrowedByThisThread();
  const auto found = threads.find(&database_);
  if (--found->second.leases > 0) {
    return;
  }
  // Moved out before the erase, which would otherwise destroy the connection along with its entry.
  std::unique_ptr<PostgresConnection> connection = std::move(found->second.connection);
  threads.erase(found);
  database_.Give(std::move(connection));
}

PostgresConnection& PostgresDatabase::Lease::Connection() const
{
  return *database_.ThisThread().connection;
}

bool PostgresDatabase::Lease::InUnit() const
{
  return database_.ThisThread().unit != Unit::kNone;
}

std::unique_ptr<PostgresConnection> PostgresDatabase::Take()
{
  {
    std::unique_lock lock(mutex_);
    // `open_` counts lent and idle connections alike, so a thread may go on when one is idle or
    // when there is room to open another.
    const bool free = freed_.wait_for(lock, kConnectionWait, [this] { return !idle_.empty() || open_ < maxConnections_; });
    if (!free) {
      throw DatabaseError("all " + std::to_string(maxConnections_) + " PostgreSQL connections stayed busy");
    }
    while (!idle_.empty()) {
      std::unique_ptr<PostgresConnection> connection = std::move(idle_.back());
      idle_.pop_back();
      if (!connection->Lost()) {
        return connection;
      }
      // PostgreSQL went away while this one waited (restarted, or the session was ended):
      // nothing was sent on it, so a fresh one takes its place.
      --open_;
    }
    // The place is reserved under the lock, but connecting happens outside it, so a slow server
    // does not hold up threads that give connections back. If connecting fails, the place is
    // returned and a waiting thread is woken to try.
    ++open_;
  }
  try {
    return std::make_unique<PostgresConnection>(url_);
  } catch (...) {
    std::lock_guard lock(mutex_);
    --open_;
    freed_.notify_one();
    throw;
  }
}

void PostgresDatabase::Give(std::unique_ptr<PostgresConnection> connection)
{
  // Checked and closed before the lock is taken, to keep network work out of it. Either way one
  // waiter can go on: it finds an idle connection or a free place.
  const bool unusable = connection->Unusable();
  if (unusable) {
    // Lost, or left inside a transaction: closed, and a fresh one is made when needed.
    connection.reset();
  }
  std::lock_guard lock(mutex_);
  if (unusable) {
    --open_;
  } else {
    idle_.push_back(std::move(connection));
  }
  freed_.notify_one();
}

void PostgresDatabase::PauseBeforeRetry(int attempt)
{
  // Random, so that two units that clashed do not meet again at once; growing, so that a
  // crowd thins out.
  thread_local std::minstd_rand random(std::random_device{}());
  // The ceiling is in milliseconds: 2 after the first attempt, 8 after the third, and 100 from the
  // seventh on, where 128 is cut down. The pause is drawn between 100 microseconds and that
  // ceiling.
  const int ceiling = std::min(1 << std::min(attempt, 7), 100);
  std::this_thread::sleep_for(std::chrono::microseconds(
      std::uniform_int_distribution<int>(100, ceiling * 1000)(random)));
}

void PostgresDatabase::Transaction(const std::function<void()>& work)
{
  const Lease lease(*this);
  Borrowed& self = ThisThread();
  if (self.unit == Unit::kRead) {
    throw std::logic_error("a transaction inside a read of the same database");
  }
  // A ConflictError from nested work has to reach the outermost call, which alone can roll back
  // and start over; code in between must not swallow it.
  if (self.unit == Unit::kWrite) {
    // Part of the enclosing transaction, and run again with it.
    work();
    return;
  }
  PostgresConnection& connection = lease.Connection();
  // The work may run up to kMaxAttempts times, so whatever it changes outside the database must
  // bear being repeated or be reset at its start. The same connection serves each attempt.
  for (int attempt = 1;; ++attempt) {
    self.unit = Unit::kWrite;
    try {
      connection.Execute("BEGIN ISOLATION LEVEL SERIALIZABLE");
      work();
      connection.Execute("COMMIT");
      self.unit = Unit::kNone;
      return;
    } catch (const ConflictError&) {
      self.unit = Unit::kNone;
      RollBack(connection);
      // COMMIT itself can report the clash, so it is handled like one inside the work. After the
      // thirtieth attempt the conflict goes to the caller.
      if (attempt >= kMaxAttempts) {
        throw;
      }
    } catch (...) {
      // Not swallowed: the transaction is undone and the failure goes on to the caller.
      self.unit = Unit::kNone;
      RollBack(connection);
      throw;
    }
    // Reached only after the rollback, so the pause holds no transaction open.
    PauseBeforeRetry(attempt);
  }
}

void PostgresDatabase::Read(const std::function<void()>& work)
{
  const Lease lease(*this);
  Borrowed& self = ThisThread();
  // Inside a Transaction the work sees that transaction's own writes; inside another Read it
  // shares the snapshot.
  if (self.unit != Unit::kNone) {
    work();
    return;
  }
  PostgresConnection& connection = lease.Connection();
  self.unit = Unit::kRead;
  try {
    connection.Execute("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    work();
    connection.Execute("COMMIT");
  } catch (...) {
    self.unit = Unit::kNone;
    RollBack(connection);
    throw;
  }
  self.unit = Unit::kNone;
}

void PostgresDatabase::UnderSchemaLock(const std::function<void(PostgresConnection&)>& steps)
{
  const Lease lease(*this);
  if (lease.InUnit()) {
    throw std::logic_error("schema changes inside a unit of work");
  }
  PostgresConnection& connection = lease.Connection();
  try {
    connection.Execute("BEGIN ISOLATION LEVEL READ COMMITTED");
    // The lock belongs to the transaction, so COMMIT or ROLLBACK releases it and no unlock is
    // needed.
    connection.Execute(kSchemaLock);
    steps(connection);
    connection.Execute("COMMIT");
  } catch (...) {
    RollBack(connection);
    throw;
  }
}

std::string PostgresDatabase::InPostgresWords(std::string_view sql)
{
  constexpr std::string_view kSqliteId = "INTEGER PRIMARY KEY AUTOINCREMENT";
  constexpr std::string_view kPostgresId = "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
  constexpr std::string_view kInteger = "INTEGER";
  std::string text;
  text.reserve(sql.size() + sql.size() / 4);
  std::size_t at = 0;
  while (at < sql.size()) {
    // The long phrase is tried first; otherwise its INTEGER would become BIGINT and leave
    // AUTOINCREMENT behind. Elsewhere only the whole word changes: "version INTEGER" becomes
    // "version BIGINT", while "MY_INTEGER" stays.
    if (sql.substr(at).starts_with(kSqliteId)) {
      text += kPostgresId;
      at += kSqliteId.size();
    } else if (sql.substr(at).starts_with(kInteger) && IsWordStart(sql, at) &&
               IsWordEnd(sql, at + kInteger.size())) {
      text += "BIGINT";
      at += kInteger.size();
    } else {
      text += sql[at++];
    }
  }
  return text;
}

void PostgresDatabase::Run(PostgresConnection& connection, const SchemaStep& step)
{
  connection.Execute(InPostgresWords(step.sql));
  if (step.postgresOnly != nullptr) {
    connection.Execute(step.postgresOnly);
  }
}

void PostgresDatabase::Define(std::span<const SchemaStep> steps)
{
  // All steps share one transaction: if one fails, none of them remains. No version is recorded,
  // so each call runs every step again.
  UnderSchemaLock([&](PostgresConnection& connection) {
    for (const SchemaStep& step : steps) {
      Run(connection, step);
    }
  });
}

void PostgresDatabase::Migrate()
{
  UnderSchemaLock([](PostgresConnection& connection) {
    connection.Execute("CREATE TABLE IF NOT EXISTS lumo_schema (version INTEGER NOT NULL)");
    const auto stored = connection.Run("SELECT version FROM lumo_schema", {});
    int version = 0;
    // A new table has no row yet, and the UPDATE below needs one to change.
    if (PQntuples(stored.get()) == 0) {
      connection.Execute("INSERT INTO lumo_schema (version) VALUES (0)");
    } else {
      const auto read = base::ParseDecimal<int>(PQgetvalue(stored.get(), 0, 0));
      if (!read || *read < 0) {
        throw DatabaseError("the PostgreSQL database's schema version does not read as a number");
      }
      version = *read;
    }
    const auto migrations = Migrations();
    if (version > static_cast<int>(migrations.size())) {
      throw DatabaseError("the PostgreSQL database has schema version " + std::to_string(version) +
                          ", newer than this server knows");
    }
    // The version is the number of migrations already applied, and so the index of the next. With
    // 3 stored and 5 known, indexes 3 and 4 run and 5 is stored last. Inserting or reordering
    // earlier migrations would therefore make existing databases skip or repeat steps. A failure
    // rolls back the whole run, version included.
    for (; version < static_cast<int>(migrations.size()); ++version) {
      Run(connection, migrations[static_cast<std::size_t>(version)]);
      connection.Run("UPDATE lumo_schema SET version = ?", {std::to_string(version + 1)});
    }
  });
}

int PostgresDatabase::SchemaVersion()
{
  Statement version(*this, "SELECT version FROM lumo_schema");
  version.Step();
  return static_cast<int>(version.Int(0));
}

std::unique_ptr<StatementCursor> PostgresDatabase::Prepare(std::string_view sql)
{
  return std::make_unique<PostgresStatement>(*this, sql);
}

}  // namespace server
