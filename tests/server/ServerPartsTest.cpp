// The game clock and the database's migrations.
#include <cmath>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "server/Database.h"
#include "server/GameClock.h"
#include "server/Statement.h"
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

TEST(DatabaseTest, ReopeningKeepsDataAndTheSchemaVersion)
{
  TempDir folder;
  int version = 0;
  {
    server::Database db(folder / "db.sqlite");
    version = db.SchemaVersion();
    EXPECT_GE(version, 1);
    server::Statement insert(db, "INSERT INTO sdk_accounts (name, created) VALUES (?, ?)");
    insert.Bind(1, "kept").Bind(2, std::int64_t{1}).Run();
  }
  server::Database db(folder / "db.sqlite");
  EXPECT_EQ(db.SchemaVersion(), version);
  server::Statement find(db, "SELECT name FROM sdk_accounts");
  ASSERT_TRUE(find.Step());
  EXPECT_EQ(find.Text(0), "kept");
}

TEST(DatabaseTest, AFailedTransactionLeavesNothingBehind)
{
  TempDir folder;
  server::Database db(folder / "db.sqlite");
  EXPECT_THROW(db.Transaction([&] {
    server::Statement(db, "INSERT INTO sdk_accounts (name, created) VALUES ('gone', 1)").Run();
    server::Statement(db, "INSERT INTO sdk_accounts (name, created) VALUES ('gone', 2)").Run();
  }),
               server::ConstraintError);
  server::Statement count(db, "SELECT COUNT(*) FROM sdk_accounts");
  count.Step();
  EXPECT_EQ(count.Int(0), 0);
}

TEST(DatabaseTest, AFileThatIsNotADatabaseIsAClearFailure)
{
  TempDir folder;
  WriteFile(folder / "db.sqlite", std::string(4096, 'x'));
  EXPECT_THROW(server::Database(folder / "db.sqlite"), server::DatabaseError);
}

}  // namespace
}  // namespace lumo::test
