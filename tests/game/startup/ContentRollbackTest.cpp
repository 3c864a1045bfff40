// What the update keeps to go back to, and when a rolled-back version is taken again.
#include "game/startup/ContentRollback.h"

#include <gtest/gtest.h>

#include "game/core/SaveManager.h"
#include "support/GameFixture.h"

namespace {

constexpr double kNow = 1.7e9;

struct ContentRollbackTest : ::testing::Test, lumo::test::GameFixture {
  // The device at 1.9.0 with one bundle noted, then an update to `version` changing `bundle`.
  void Update(const std::string& from, const std::string& version, const std::string& bundle, int bundleVersion)
  {
    ContentRollback::RememberInt(bundle);
    SaveManager::Save(bundle, bundleVersion);
    ContentRollback::RememberString("language.xml");
    SaveManager::Save("language.xml", "<tables of " + version + ">");
    ContentRollback::Committed(from, version);
    SaveManager::Save("type", version);
    ContentRollback::CountStart();
  }

  // A later start that gets through its version step and no further.
  void FailedStart()
  {
    EXPECT_FALSE(ContentRollback::AtStart(kNow));
    ContentRollback::CountStart();
  }
};

TEST_F(ContentRollbackTest, TwoStartsThatNeverConfirmRestoreTheVersionThatLastWorked)
{
  SaveManager::Save("type", "1.9.0");
  SaveManager::Save("pet_a", 1900000);
  Update("1.9.0", "1.9.1", "pet_a", 1900001);
  // The updating start ends before the login panel; a start killed during its version step
  // does not count. The next start brings 1.9.2, changing another bundle and pet_a again,
  // and ends before the login panel too; one more like it: back to 1.9.0.
  EXPECT_FALSE(ContentRollback::AtStart(kNow));
  Update("1.9.1", "1.9.2", "room", 1900002);
  Update("1.9.1", "1.9.2", "pet_a", 1900002);
  FailedStart();
  EXPECT_TRUE(ContentRollback::AtStart(kNow));

  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.0");
  EXPECT_EQ(SaveManager::LoadInt("pet_a"), 1900000);
  EXPECT_FALSE(SaveManager::ContainInt("room")) << "absent before the update, absent again";
  EXPECT_FALSE(SaveManager::ContainString("language.xml"));
  EXPECT_FALSE(ContentRollback::AtStart(kNow)) << "nothing pending any more";
  EXPECT_TRUE(ContentRollback::Refuses("1.9.2", kNow + 60));
  EXPECT_FALSE(ContentRollback::Refuses("1.9.0", kNow + 60));
}

TEST_F(ContentRollbackTest, ReachingTheLoginPanelConfirmsTheNewVersion)
{
  SaveManager::Save("type", "1.9.0");
  Update("1.9.0", "1.9.1", "pet_a", 1900001);
  ContentRollback::Confirm();
  FailedStart();
  FailedStart();
  FailedStart();
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
  EXPECT_EQ(SaveManager::LoadInt("pet_a"), 1900001);
}

TEST_F(ContentRollbackTest, ARolledBackVersionIsTakenAgainAfterADayOrWhenANewerOneComes)
{
  SaveManager::Save(ContentRollback::kRefusedKey, "1.9.1");
  SaveManager::Save(ContentRollback::kRefusedAtKey, std::to_string(static_cast<long long>(kNow)));
  EXPECT_TRUE(ContentRollback::Refuses("1.9.1", kNow + ContentRollback::kRefusalSeconds - 1));
  EXPECT_FALSE(ContentRollback::Refuses("1.9.2", kNow + 1)) << "a newer version is taken";
  EXPECT_FALSE(ContentRollback::Refuses("1.9.1", kNow + 2)) << "and the refusal is gone with it";

  SaveManager::Save(ContentRollback::kRefusedKey, "1.9.1");
  SaveManager::Save(ContentRollback::kRefusedAtKey, std::to_string(static_cast<long long>(kNow)));
  EXPECT_FALSE(ContentRollback::Refuses("1.9.1", kNow + ContentRollback::kRefusalSeconds));
  EXPECT_FALSE(ContentRollback::Refuses("1.9.1", kNow + 1));
}

}  // namespace
