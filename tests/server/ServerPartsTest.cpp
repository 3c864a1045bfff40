// The game clock and the two stores: migrations, units of work, values they cannot hold.
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/Database.h"
#include "server/DatabaseError.h"
#include "server/Form.h"
#include "server/GameClock.h"
#include "server/PostgresCluster.h"
#include "server/PostgresConnection.h"
#include "server/PostgresDatabase.h"
#include "server/RequestError.h"
#include "server/Statement.h"
#include "server/TestStore.h"
#include "support/TestSupport.h"

namespace lumo::test {
namespace {

TEST(GameClockTest, RunsScaledFromTheWallClockAndCanBeAdvanced)
{
  const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  server::GameClock clock(3600.0);
  const std::int64_t start = clock.NowMillis();
  EXPECT_NEAR(static_cast<double>(start), static_cast<double>(wall), 5000.0);
  clock.Advance(2 * 3600 * 1000);
  EXPECT_GE(clock.NowMillis() - start, 2 * 3600 * 1000);
  // A real 20 ms is at least 72 game seconds at this scale.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(clock.NowMillis() - start, 2 * 3600 * 1000 + 72 * 1000);

  for (double bad : {0.0, -1.0, 1e9, std::nan("")}) {
    EXPECT_THROW(server::GameClock{bad}, std::invalid_argument) << bad;
  }
}

// Each case on a fresh store: a SQLite file in a temporary folder, or a new database of the
// test process's PostgreSQL cluster.
class DatabaseTest : public ::testing::TestWithParam<TestStore> {
protected:
  void SetUp() override
  {
    url_ = "sqlite:" + (folder_ / "db.sqlite").string();
    if (GetParam() == TestStore::kPostgres) {
      std::string whyNot;
      PostgresCluster* cluster = PostgresCluster::Shared(whyNot);
      if (cluster == nullptr) {
        GTEST_SKIP() << whyNot;
      }
      url_ = cluster->NewDatabase();
    }
  }
  // One more connection to the same store, as another process would open it.
  std::unique_ptr<server::Database> Open() { return server::Database::Open(url_, 8); }

  TempDir folder_;
  std::string url_;
};

std::int64_t CountAccounts(server::Database& db)
{
  server::Statement count(db, "SELECT COUNT(*) FROM sdk_accounts");
  count.Step();
  return count.Int(0);
}

TEST_P(DatabaseTest, ReopeningKeepsDataAndTheSchemaVersion)
{
  int version = 0;
  {
    const auto db = Open();
    version = db->SchemaVersion();
    EXPECT_EQ(version, static_cast<int>(server::Database::Migrations().size()));
    server::Statement insert(*db, "INSERT INTO sdk_accounts (name, created) VALUES (?, ?) RETURNING id");
    EXPECT_GT(insert.Bind(1, "kept").Bind(2, std::int64_t{1}).ReturnedId(), 0);
  }
  const auto db = Open();
  EXPECT_EQ(db->SchemaVersion(), version);
  server::Statement find(*db, "SELECT name, created, password_hash FROM sdk_accounts");
  ASSERT_TRUE(find.Step());
  EXPECT_EQ(find.Text(0), "kept");
  EXPECT_EQ(find.Int(1), 1);
  EXPECT_EQ(find.OptionalText(2), std::nullopt);
  EXPECT_FALSE(find.Step());
}

TEST_P(DatabaseTest, AFailedTransactionLeavesNothingBehind)
{
  const auto db = Open();
  EXPECT_THROW(db->Transaction([&] {
    server::Statement(*db, "INSERT INTO sdk_accounts (name, created) VALUES ('gone', 1)").Run();
    server::Statement(*db, "INSERT INTO sdk_accounts (name, created) VALUES ('gone', 2)").Run();
  }),
               server::ConstraintError);
  EXPECT_EQ(CountAccounts(*db), 0);
  // The connection is fit for the next unit of work.
  db->Transaction([&] { server::Statement(*db, "INSERT INTO sdk_accounts (name, created) VALUES ('kept', 1)").Run(); });
  EXPECT_EQ(CountAccounts(*db), 1);
}

TEST_P(DatabaseTest, AReadSeesOneSnapshotAndCannotWrite)
{
  const auto db = Open();
  const auto other = Open();
  db->Read([&] {
    EXPECT_EQ(CountAccounts(*db), 0);
    server::Statement(*other, "INSERT INTO sdk_accounts (name, created) VALUES ('later', 1)").Run();
    EXPECT_EQ(CountAccounts(*db), 0) << "a change made during the read is not seen in it";
    EXPECT_THROW(server::Statement(*db, "INSERT INTO sdk_accounts (name, created) VALUES ('no', 1)").Run(),
                 server::DatabaseError);
    EXPECT_THROW(db->Transaction([] {}), std::logic_error);
  });
  EXPECT_EQ(CountAccounts(*db), 1);
}

// Two stores on the same database, as two server processes have: read-modify-write units
// on one row from both, many at a time. Not one increment may be lost, and none may fail
// (PostgreSQL's serialization failures are run again).
TEST_P(DatabaseTest, ConcurrentUnitsOfTwoProcessesLoseNoUpdate)
{
  const std::array<server::Database::SchemaStep, 1> counter = {
      {{"CREATE TABLE IF NOT EXISTS counter (id INTEGER PRIMARY KEY, n INTEGER NOT NULL)"}}};
  const std::unique_ptr<server::Database> stores[] = {Open(), Open()};
  for (const auto& store : stores) {
    store->Define(counter);
  }
  server::Statement(*stores[0], "INSERT INTO counter (id, n) VALUES (1, 0)").Run();
  constexpr int kThreads = 8;
  constexpr int kUnits = 40;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      server::Database& db = *stores[t % 2];
      for (int unit = 0; unit < kUnits; ++unit) {
        try {
          db.Transaction([&] {
            server::Statement read(db, "SELECT n FROM counter WHERE id = 1");
            read.Step();
            const std::int64_t n = read.Int(0);
            server::Statement(db, "UPDATE counter SET n = ? WHERE id = 1").Bind(1, n + 1).Run();
          });
        } catch (const server::DatabaseError& error) {
          ++failures;
          ADD_FAILURE() << error.what();
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(failures.load(), 0);
  server::Statement total(*stores[1], "SELECT n FROM counter WHERE id = 1");
  ASSERT_TRUE(total.Step());
  EXPECT_EQ(total.Int(0), kThreads * kUnits);
}

TEST_P(DatabaseTest, TextTheStoreCannotHoldIsRefusedAsSuch)
{
  const auto db = Open();
  const std::string withNul("ab\0cd", 5);
  const std::string notUtf8 = "ab\xff\xfe";
  if (GetParam() == TestStore::kSqlite) {
    // SQLite keeps any bytes.
    server::Statement(*db, "INSERT INTO sdk_accounts (name, created) VALUES (?, 1)").Bind(1, withNul).Run();
    server::Statement(*db, "INSERT INTO sdk_accounts (name, created) VALUES (?, 1)").Bind(1, notUtf8).Run();
    server::Statement find(*db, "SELECT COUNT(*) FROM sdk_accounts WHERE name = ?");
    find.Bind(1, withNul).Step();
    EXPECT_EQ(find.Int(0), 1);
    return;
  }
  for (const std::string& text : {withNul, notUtf8}) {
    EXPECT_THROW(server::Statement(*db, "INSERT INTO sdk_accounts (name, created) VALUES (?, 1)").Bind(1, text).Run(),
                 server::UnstorableValueError);
  }
  EXPECT_EQ(CountAccounts(*db), 0);
}

LUMO_ON_EVERY_STORE(DatabaseTest);

// What only a store behind a server has.
class PostgresStoreTest : public DatabaseTest {};

TEST_P(PostgresStoreTest, ConnectionsTheServerEndedWhileIdleAreReplaced)
{
  const auto db = Open();
  EXPECT_EQ(CountAccounts(*db), 0);
  // What a restart of PostgreSQL, or an administrator, does to the sessions of the pool.
  const std::string others = "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()";
  PostgresCluster::Query(url_, "SELECT pg_terminate_backend(pid) " + others);
  const auto watchdog = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (PostgresCluster::Query(url_, "SELECT COUNT(*) " + others) != "0\n") {
    ASSERT_LT(std::chrono::steady_clock::now(), watchdog) << "the ended sessions to go";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  db->Transaction([&] { server::Statement(*db, "INSERT INTO sdk_accounts (name, created) VALUES ('n', 1)").Run(); });
  EXPECT_EQ(CountAccounts(*db), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, PostgresStoreTest, ::testing::Values(TestStore::kPostgres), StoreName);

TEST(SqliteDatabaseTest, AFileThatIsNotADatabaseIsAClearFailure)
{
  TempDir folder;
  WriteFile(folder / "db.sqlite", std::string(4096, 'x'));
  EXPECT_THROW(server::Database::Open("sqlite:" + (folder / "db.sqlite").string(), 1), server::DatabaseError);
}

TEST(PostgresDatabaseTest, UnknownUrlsAndUnreachableServersAreClearFailuresThatHideThePassword)
{
  try {
    server::Database::Open("mysql://user:hunter22@localhost/db", 1);
    ADD_FAILURE() << "an unknown scheme was opened";
  } catch (const server::DatabaseError& error) {
    EXPECT_EQ(std::string(error.what()).find("hunter22"), std::string::npos) << error.what();
  }
  TempDir nowhere;
  try {
    server::Database::Open("postgresql://lumo:hunter22@/db?host=" + nowhere.Path().string(), 1);
    ADD_FAILURE() << "a server that is not there was opened";
  } catch (const server::DatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot connect"), std::string::npos) << error.what();
    EXPECT_EQ(std::string(error.what()).find("hunter22"), std::string::npos) << error.what();
  }
}

TEST(PostgresDatabaseTest, PlaceholdersAreNumberedOutsideQuotedText)
{
  EXPECT_EQ(server::PostgresConnection::NumberPlaceholders("SELECT a FROM t WHERE b = ? AND c = '?' AND d > ?"),
            "SELECT a FROM t WHERE b = $1 AND c = '?' AND d > $2");
}

// A value a service keeps may be absent (Get) or must be there (Require), never too long.
TEST(FormTest, BoundedFieldsRefuseValuesLongerThanTheLimit)
{
  const std::string longest(server::Form::kMaxBoundedBytes, 'x');
  server::Form form;
  form.Add("fits", longest);
  form.Add("long", longest + "x");
  form.Add("empty", "");
  EXPECT_EQ(form.RequireBounded("fits"), longest);
  EXPECT_EQ(form.GetBounded("fits"), longest);
  EXPECT_EQ(form.GetBounded("absent"), "");
  EXPECT_EQ(form.GetBounded("empty"), "");
  for (const auto& read : {std::function<void()>([&] { form.RequireBounded("long"); }),
                           std::function<void()>([&] { form.GetBounded("long"); }),
                           std::function<void()>([&] { form.RequireBounded("empty"); })}) {
    try {
      read();
      ADD_FAILURE() << "accepted";
    } catch (const server::RequestError& error) {
      EXPECT_EQ(error.Code(), server::ErrorCode::kBadField);
    }
  }
}

// The schema is written once, in SQLite's words; only whole words change.
TEST(PostgresDatabaseTest, SchemaTextIsReadInPostgresWords)
{
  EXPECT_EQ(server::PostgresDatabase::InPostgresWords(
                "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER NOT NULL DEFAULT 0)"),
            "CREATE TABLE t (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, n BIGINT NOT NULL DEFAULT 0)");
  EXPECT_EQ(server::PostgresDatabase::InPostgresWords("player INTEGER PRIMARY KEY REFERENCES p(id),\n(INTEGER)"),
            "player BIGINT PRIMARY KEY REFERENCES p(id),\n(BIGINT)")
      << "a key that is not AUTOINCREMENT keeps its own words";
  EXPECT_EQ(server::PostgresDatabase::InPostgresWords("INTEGERS my_INTEGER INTEGER_count INTEGER2 integer"),
            "INTEGERS my_INTEGER INTEGER_count INTEGER2 integer")
      << "parts of other words are left alone";
}

}  // namespace
}  // namespace lumo::test
