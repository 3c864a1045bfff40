/*
 * Saves values of several types under string keys and reads them back, along with keys that are
 * absent or deleted.
 */
#include <gtest/gtest.h>

#include "game/core/SaveManager.h"
#include "support/GameFixture.h"

namespace {

struct SaveManagerTest : ::testing::Test, lumo::test::GameFixture {};

TEST_F(SaveManagerTest, TypedValuesAndTheirAbsentReadings)
{
  SaveManager::Save("flag", 2);
  SaveManager::Save("on", true);
  SaveManager::Save("name", "露露");
  SaveManager::Save("volume", 0.5f);
  SaveManager::Save("big", std::uint32_t{4000000000u});
  EXPECT_FALSE(SaveManager::LoadBool("flag")) << "only exactly 1 reads as true";
  EXPECT_TRUE(SaveManager::LoadBool("on"));
  EXPECT_EQ(SaveManager::LoadString("name"), "露露");
  EXPECT_FLOAT_EQ(SaveManager::LoadFloat("volume"), 0.5f);
  // 4000000000 is above the largest 32-bit int, 2147483647, so LoadInt returns it as -294967296.
  // The cast back to unsigned restores the saved value.
  EXPECT_EQ(static_cast<std::uint32_t>(SaveManager::LoadInt("big")), 4000000000u);
  EXPECT_EQ(SaveManager::LoadInt("absent"), 0);
  EXPECT_EQ(SaveManager::LoadString("absent"), "");
  EXPECT_TRUE(SaveManager::ContainInt("name")) << "the key exists, whatever its type";
  SaveManager::DeleteKey("name");
  EXPECT_FALSE(SaveManager::ContainString("name"));
}

}  // namespace
