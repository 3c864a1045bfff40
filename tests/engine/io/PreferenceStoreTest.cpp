/*
 * Checks a typed key-value store that keeps its values in one SQLite file. Every test works on the
 * path from File(), and gtest builds a new fixture, with its own dir_, for each of them.
 * Persistence is proved by letting one store go out of scope and opening a second on the same
 * path, so reads cannot come from the first object's memory. The later tests put a damaged,
 * foreign or unopenable file at that path before constructing the store, then look at what lies
 * beside it afterwards.
 */
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "base/LogCapture.h"
#include "engine/core/EngineError.h"
#include "support/TestSupport.h"

namespace engine {
namespace {

using lumo::test::ReadFile;
using lumo::test::TempDir;
using lumo::test::WriteFile;

class PreferenceStoreTest : public ::testing::Test {
protected:
  std::filesystem::path File() const { return dir_ / "prefs.db"; }

  TempDir dir_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopeningWithTheirType)
{
  // The explicit length keeps the byte after the NUL; built from the literal alone, the string
  // would stop at "a".
  const std::string withNul("a\0b", 3);
  {
    PreferenceStore store(File());
    store.SetInt("max", std::numeric_limits<int>::max());
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetFloat("half", 0.5f);
    store.SetFloat("huge", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("empty", "");
    store.SetString("text", "你好 world");
    store.SetString("nul", withNul);
    // Two writes to one key: the read after reopening must give 2, so the second replaces the
    // first.
    store.SetInt("replaced", 1);
    store.SetInt("replaced", 2);
  }
  const PreferenceStore store(File());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetFloat("half"), 0.5f);
  EXPECT_EQ(store.GetFloat("huge"), std::numeric_limits<float>::infinity());
  // NaN is unequal even to itself, hence isnan. The fallback of 1.0f would show up if the stored
  // NaN had been lost.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
  EXPECT_TRUE(store.HasKey("empty"));
  // The non-empty fallback tells a stored empty string from a missing key.
  EXPECT_EQ(store.GetString("empty", "fallback"), "");
  EXPECT_EQ(store.GetString("text"), "你好 world");
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_EQ(store.GetInt("replaced"), 2);
}

TEST_F(PreferenceStoreTest, KeyOfAnotherTypeAnswersTheFallbackButExists)
{
  PreferenceStore store(File());
  // The text looks like a number on purpose: GetInt must answer -1, not a converted 5. In the same
  // way the int 3 is not widened to a float, nor the float 1.0 narrowed to an int.
  store.SetString("count", "5");
  store.SetInt("level", 3);
  store.SetFloat("volume", 1.0f);

  EXPECT_EQ(store.GetInt("count", -1), -1);
  EXPECT_EQ(store.GetFloat("count", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("level", "none"), "none");
  EXPECT_EQ(store.GetFloat("level", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("volume", -1), -1);
  for (const char* key : {"count", "level", "volume"}) {
    EXPECT_TRUE(store.HasKey(key)) << key;
  }
  EXPECT_FALSE(store.HasKey("absent"));
  // With no fallback argument an absent key reads as 0 or as the empty string.
  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetString("absent"), "");

  // Writing another type replaces the value and its type.
  store.SetString("level", "high");
  EXPECT_EQ(store.GetInt("level", -1), -1);
  EXPECT_EQ(store.GetString("level"), "high");
}

TEST_F(PreferenceStoreTest, DeletionsArePersistent)
{
  {
    PreferenceStore store(File());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    // Deleting a key that was never set must pass quietly and leave "b" alone.
    store.DeleteKey("never there");
  }
  {
    PreferenceStore store(File());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    // "b" was just read back as 2, so its absence from the third store is due to this call and
    // shows that it reached the file.
    store.DeleteAll();
  }
  const PreferenceStore store(File());
  EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(PreferenceStoreTest, WriteSurvivesACrashRightAfterIt)
{
  // The child writes through its own store, and the parent opens one after the child has ended, so
  // the file is all they share. This covers the death of a process, not a loss of power.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No destructor runs: the store is neither closed nor saved.
    auto* store = new PreferenceStore(File());
    store->SetString("name", "player-one");
    // _exit skips destructors and exit handlers, so the child's copy of the fixture, dir_
    // included, is not torn down under the parent.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const PreferenceStore store(File());
  EXPECT_EQ(store.GetString("name"), "player-one");
}

TEST_F(PreferenceStoreTest, SaveLeavesEveryValueInTheDatabaseFileItself)
{
  PreferenceStore store(File());
  store.SetInt("level", 1);
  store.Save();

  std::filesystem::path wal = File();
  wal += "-wal";
  // SQLite names its write-ahead log after the database with "-wal" added. The check runs while
  // the store is open, because closing the last connection normally removes the log, and file_size
  // throws when the file is missing.
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);
  // A copy of the main file alone, as a backup would take it, holds the value.
  const auto copy = dir_ / "copy.db";
  std::filesystem::copy_file(File(), copy);
  EXPECT_EQ(PreferenceStore(copy).GetInt("level"), 1);
}

TEST_F(PreferenceStoreTest, FileThatIsNotADatabaseIsSetAsideAndTheStoreStartsEmpty)
{
  const std::string garbage(4096, 'x');
  WriteFile(File(), garbage);
  {
    // The capture is declared before the store because the message is expected from the store's
    // constructor.
    base::LogCapture log;
    PreferenceStore store(File());
    EXPECT_FALSE(store.HasKey("anything"));
    EXPECT_TRUE(log.Contains("corrupt-1"));
    // The replacement database must be writable too; the value is read back through another store
    // below.
    store.SetInt("fresh", 7);
  }
  EXPECT_EQ(ReadFile(dir_ / "prefs.db.corrupt-1"), garbage);
  EXPECT_EQ(PreferenceStore(File()).GetInt("fresh"), 7);

  // A second damaged file does not overwrite the first one set aside.
  WriteFile(File(), "not a database either");
  {
    base::LogCapture log;
    PreferenceStore store(File());
  }
  EXPECT_EQ(ReadFile(dir_ / "prefs.db.corrupt-1"), garbage);
  // With corrupt-1 taken, the next free number is used, and the first file keeps its 4096 bytes.
  EXPECT_EQ(ReadFile(dir_ / "prefs.db.corrupt-2"), "not a database either");
}

TEST_F(PreferenceStoreTest, DatabaseWithDamagedPagesIsSetAside)
{
  {
    PreferenceStore store(File());
    // 200 values of 100 bytes make at least 20000 bytes, enough to fill several pages after the
    // first.
    for (int i = 0; i < 200; ++i) {
      store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Puts the rows into the main file, which is the one damaged below.
    store.Save();
  }
  // Keep the header (first page) intact and overwrite the pages of the table.
  std::string bytes = ReadFile(File());
  // Guards the overwrite: with 4096-byte pages, more than two must exist, or there would be little
  // table data to damage.
  ASSERT_GT(bytes.size(), 8192u);
  // The file still begins like a real database, so looking at its header alone would not reveal
  // the damage.
  std::fill(bytes.begin() + 4096, bytes.end(), '\x5a');
  WriteFile(File(), bytes);

  base::LogCapture log;
  PreferenceStore store(File());
  EXPECT_FALSE(store.HasKey("key1"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.db.corrupt-1"));
}

TEST_F(PreferenceStoreTest, DatabaseOfAnotherLayoutIsSetAside)
{
  // Builds a healthy SQLite file through the plain C API. Its columns are name and data, so what
  // must be noticed is the layout, not corruption.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE preferences (name, data); INSERT INTO preferences VALUES (1, 2)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed first, so that the store does not meet a second open connection to the file.
  sqlite3_close(db);

  base::LogCapture log;
  PreferenceStore store(File());
  store.SetInt("level", 1);
  EXPECT_TRUE(log.Contains("another layout"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.db.corrupt-1"));
}

TEST_F(PreferenceStoreTest, UnopenableFileThrowsAnEngineError)
{
  // A folder at the path cannot be opened as a database. Unlike a damaged file, this is reported
  // by an exception.
  std::filesystem::create_directories(File());
  try {
    PreferenceStore store(File());
    // Reached only if the constructor returns. An exception of another type passes the handler
    // below and fails the test as well.
    FAIL() << "a folder in place of the file opened";
  } catch (const EngineError& error) {
    EXPECT_NE(std::string(error.what()).find("prefs.db"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace engine
