// The mailbox opens with no rows, scrolled back to its start one frame after its list was laid
// out, wherever it was left.
#include <gtest/gtest.h>

#include "CityScreenWorld.h"
#include "engine/ui/UIScrollView.h"
#include "game/city/GameUIEmail.h"

namespace {

using lumo::test::CityScreenWorld;

class GameUIEmailTest : public ::testing::Test, public CityScreenWorld {};

TEST_F(GameUIEmailTest, OpensEmptyAndScrolledToTheStart)
{
  GameUIEmail& box = *GameUIEmail::instance();
  box.ButtonOpen();
  RunFrames(2);
  engine::UIScrollView& scroll = *box.scroll;
  const engine::Vector3 start = scroll.transform().localPosition;

  box.ButtonClose();
  scroll.MoveRelative({0, 260, 0});
  ASSERT_NE(scroll.transform().localPosition.y, start.y);
  box.ButtonOpen();
  RunFrames(2);
  EXPECT_TRUE(box.IsShow());
  EXPECT_EQ(box.grid->GetChildList().size(), 0u) << "no source of mail: no row";
  EXPECT_EQ(scroll.transform().localPosition.y, start.y);
  EXPECT_EQ(scroll.transform().localPosition.x, start.x);
}

}  // namespace
