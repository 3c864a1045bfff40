/*
 * Runs UI2DSequence frame by frame on a sprite whose atlas is written to a temporary folder, and
 * checks which sprite name is shown after each frame. Bird builds the animated object and Shown
 * steps the engine and records the names. The starting frame is random, so the tests compare
 * positions relative to the one observed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/UISprite.h"
#include "game/core/UI2DSequence.h"
#include "support/EngineFixture.h"
#include "support/TestSupport.h"

namespace {

struct UI2DSequenceTest : ::testing::Test, lumo::test::EngineFixture {
  UI2DSequenceTest()
  {
    std::filesystem::create_directories(dir / "Atlas");
    // The order is deliberately unsorted: plain alphabetical sorting would put fly10 before fly2.
    // "flag" shares only two letters with "fly" and must not match. The temporary stream closes at
    // the end of the statement, so the file is complete before it is read.
    std::ofstream(dir / "Atlas" / "Birds.json") << R"({"kind": "atlas", "sprites": [
        {"name": "fly10", "width": 8, "height": 8}, {"name": "flag", "width": 8, "height": 8},
        {"name": "fly2", "width": 8, "height": 8}, {"name": "fly1", "width": 8, "height": 8}]})";
    engine::Resources::ClearFolders();
    engine::Resources::AddFolder(dir.Path());
  }
  ~UI2DSequenceTest() override { engine::Resources::ClearFolders(); }

  // Repoints the fixture's sprite at the new bird, so Shown and later checks watch only the latest
  // one.
  UI2DSequence* Bird(const std::string& frames, int delta)
  {
    engine::GameObject* bird = engine::GameObject::Create("Bird");
    sprite = bird->AddComponent<engine::UISprite>();
    sprite->atlas = "Atlas/Birds";
    sprite->spriteName = "flag";
    auto* sequence = bird->AddComponent<UI2DSequence>();
    sequence->sprite = frames;
    sequence->delta = delta;
    return sequence;
  }

  // The sprite shown after each of `count` frames.
  std::vector<std::string> Shown(int count)
  {
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) {
      Frames(1);
      shown.push_back(sprite->spriteName);
    }
    return shown;
  }

  lumo::test::TempDir dir;
  engine::UISprite* sprite = nullptr;
};

TEST_F(UI2DSequenceTest, PlaysTheMatchingFramesShorterNamesFirstFromARandomOneEveryDeltaFrames)
{
  UI2DSequence* sequence = Bird("fly", 2);
  const std::vector<std::string> shown = Shown(12);
  EXPECT_EQ(sequence->nameList, (std::vector<std::string>{"fly1", "fly2", "fly10"}));
  EXPECT_EQ(sequence->max, 3);
  const std::vector<std::string> order = {"fly1", "fly2", "fly10"};
  const auto first = std::find(order.begin(), order.end(), shown[1]);
  ASSERT_NE(first, order.end()) << shown[1];
  EXPECT_EQ(shown[0], "flag") << "the first change comes after delta frames";
  // With delta 2 a name lasts two frames. If fly2 (index 1) came first, frame 5 gives (1 + 4 / 2)
  // % 3 = 0, which is fly1.
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const auto expected = order[(static_cast<std::size_t>(first - order.begin()) + (i - 1) / 2) % order.size()];
    EXPECT_EQ(shown[i], expected) << "frame " << i;
  }
}

TEST_F(UI2DSequenceTest, WithoutAMatchOrWhileHiddenTheSpriteIsLeftAlone)
{
  Bird("run", 1);
  EXPECT_EQ(Shown(5), std::vector<std::string>(5, "flag")) << "no matching sprite";

  UI2DSequence* sequence = Bird("fly", 1);
  Frames(1);
  sprite->color.a = 0;
  // Put back by hand, so that any write made while hidden would show.
  sprite->spriteName = "flag";
  const int before = sequence->indexNow;
  Frames(2);
  EXPECT_EQ(sprite->spriteName, "flag") << "an invisible sprite is not changed";
  EXPECT_EQ(sequence->indexNow, (before + 2) % 3) << "but the sequence moves on";

  UI2DSequence* slow = Bird("fly", 0);
  Frames(1);
  EXPECT_NE(sprite->spriteName, "flag") << "a delta below one changes every frame";
  EXPECT_EQ(slow->max, 3);
}

}  // namespace
