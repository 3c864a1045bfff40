// The front end on the travel screens: a two-finger pinch on the phone's map, and a dump that
// follows the album: what is hidden, and which cells of its scroll view are in the window.
#include <gtest/gtest.h>

#include <string>

#include "game/city/GameUIPhone.h"
#include "game/city/GameUIPicture.h"
#include "game/city/TravelScreensWorld.h"
#include "game/play/TextFrontEnd.h"
#include "support/OutputFile.h"

namespace {

using lumo::test::TravelScreensWorld;

struct TextFrontEndTravelTest : ::testing::Test, TravelScreensWorld {
  std::string Command(const std::string& line)
  {
    const long before = out.Mark();
    front.Run(line);
    return out.Since(before);
  }

  lumo::test::OutputFile out;
  TextFrontEnd front{engine, out.Get()};
};

TEST_F(TextFrontEndTravelTest, APinchZoomsThePhonesMap)
{
  LogIn(LoginReply());
  Reply("/TravelUpdate.php", LoginReply());
  GameUIPhone& phone = *GameUIPhone::instance();
  phone.RefreshData();
  ASSERT_TRUE(RunUntil([&] { return phone.IsShow(); }, "the phone"));
  Frames(1);
  // 200 pixels apart to 100: every finger's move of 12.5 pixels is a step of 12.5 / 500.
  EXPECT_EQ(Command("pinch Map 0.5"), "");
  EXPECT_NEAR(phone.target->transform().localScale.x, 1.8, 1e-4);
  EXPECT_NEAR(phone.lumo->transform().localScale.x, 2 / 1.8, 1e-4);
  EXPECT_EQ(Command("pinch Map 3"), "");
  EXPECT_NEAR(phone.target->transform().localScale.x, 2, 1e-4) << "no further than 2";

  EXPECT_EQ(Command("pinch Map 0"), "pinch: write pinch PATH FACTOR, with a factor above 0 (2 spreads the fingers "
                                    "to twice as far apart)\n");
  EXPECT_EQ(Command("pinch Nowhere 2"), "pinch: nothing at Nowhere\n");
}

TEST_F(TextFrontEndTravelTest, ShowFollowsTheAlbumsListAndWhatIsHidden)
{
  std::string cards;
  for (int i = 1; i <= 12; ++i) {
    cards += std::string(cards.empty() ? "" : ",") + R"({"id":)" + std::to_string(i) +
             R"(,"templateId":300001,"read":1,"pointId":200001})";
  }
  LogIn(LoginReply(R"("inTravel":"0")", R"("postCard":[)" + cards + "]"));
  GameUIPicture::instance()->ButtonOpen();
  Frames(1);
  const std::string dump = Command("show GameUIPicture");
  EXPECT_NE(dump.find("  Scroll [panel depth 21] [scroll view: rows 1-9 of 12 in view]\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("  BigPicture [hidden]\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("PhotoLabel"), std::string::npos) << "nothing under a hidden object";
  // The tenth cell lies below the window.
  const std::size_t grid = dump.find("    Grid\n");
  ASSERT_NE(grid, std::string::npos) << dump;
  const std::size_t cell = dump.find("      PictureCell10 <", grid);
  ASSERT_NE(cell, std::string::npos) << "each cell by its place in the list: " << dump;
  const std::string tenth = dump.substr(cell, dump.find('\n', cell) - cell);
  EXPECT_NE(tenth.find("[out of view]"), std::string::npos) << tenth;
  EXPECT_NE(tenth.find("<Atlas/NewMainAtlas:cell_bg>"), std::string::npos) << tenth;
}

}  // namespace
