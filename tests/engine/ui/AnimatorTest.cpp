/*
 * Steps a sprite animation through fixed slices of time and compares the sprite names shown after
 * each slice. The fixture puts a sprite and an animator on one object, and the animator changes
 * the sprite's name as engine time advances. The tests cover looping, switching off and on,
 * stopping at the last frame, and an animator with no sprite beside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UISprite.h"
#include "support/EngineFixture.h"

namespace {

struct AnimatorTest : ::testing::Test, lumo::test::EngineFixture {
  AnimatorTest()
  {
    engine::GameObject* snail = engine::GameObject::Create("Snail");
    sprite = snail->AddComponent<engine::UISprite>();
    animator = snail->AddComponent<engine::Animator>();
    animator->frames = {"crawl1", "crawl2", "crawl3"};
    // Four a second makes 0.25 s a frame, and 0.75 s for one run through the three.
    animator->framesPerSecond = 4;
  }

  // The sprite shown after each of `frames` frames of 0.125 s (half an animation frame).
  std::vector<std::string> Shown(int frames)
  {
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      engine.Advance(0.125);
      shown.push_back(sprite->spriteName);
    }
    return shown;
  }

  engine::UISprite* sprite = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlaysItsFramesOverAndOverHoldsWhenOffAndStartsOverWhenOnAgain)
{
  // The changes fall at 0.25, 0.5 and 0.75 s, on every second step. The first name therefore
  // appears once, as the step at 0.25 s already shows crawl2. Steps of 0.125 s are exact in
  // binary, so no rounding shifts a change.
  EXPECT_EQ(Shown(7), (std::vector<std::string>{"crawl1", "crawl2", "crawl2", "crawl3", "crawl3", "crawl1", "crawl1"}));
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"crawl2"}));
  animator->SetEnabled(false);
  EXPECT_EQ(Shown(4), (std::vector<std::string>(4, "crawl2"))) << "off: the frame it showed stays";
  animator->SetEnabled(true);
  // Read before any time passes, so enabling itself has to put the first frame back.
  EXPECT_EQ(sprite->spriteName, "crawl1") << "on again: from the first frame";
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"crawl1", "crawl2"}));
}

TEST_F(AnimatorTest, WithoutLoopItStaysOnTheLastFrameAndWithoutASpriteItIsLoggedOnce)
{
  animator->loop = false;
  // 12 steps are 1.5 s, two full runs. A looping animator would be back at crawl1.
  Shown(12);
  EXPECT_EQ(sprite->spriteName, "crawl3");
  EXPECT_FALSE(animator->IsPlaying());

  engine::GameObject* bare = engine::GameObject::Create("Bare");
  auto* alone = bare->AddComponent<engine::Animator>();
  alone->frames = {"a", "b"};
  Shown(8);
  // Switching off and on again must not bring a second message, nor may the eight steps before it.
  alone->SetEnabled(false);
  alone->SetEnabled(true);
  const auto& lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("no sprite to animate") != std::string::npos; }),
            1);
}

}  // namespace
