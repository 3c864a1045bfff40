// The home: what it shows of the player model, its sub-windows, its buttons, and the rename
// with its three outcomes, through touches as a player makes them.
#include <gtest/gtest.h>

#include <string>

#include "game/city/CityWorld.h"
#include "game/city/GameUIBag.h"
#include "game/city/GameUIPicture.h"
#include "game/core/SaveManager.h"

namespace {

using lumo::test::CityWorld;
using nlohmann::json;

// Logs in with a scripted server and drives the home screen by typed commands such as "tap
// HomeRename", which go through the touch path and return an empty text when they succeed. Covered
// buttons therefore show up as an error text naming what lies above them. The screen copies the
// player model when it opens, so the tests change the model first and open the home afterwards. A
// rename runs from the form through the wait panel to the reply, which decides whether the form
// closes and whether the account name changes.
class GameUIHomeTest : public ::testing::Test, public CityWorld {
protected:
  GameUIHomeTest()
  {
    // Stored before the login, so that code reading this value from the login onwards finds it
    // set.
    SaveManager::Save("teach", 1);
    LogIn();
  }

  // Reads the object's own flag, without regard to its parents, so it answers even while the home
  // itself is hidden. The path must exist below the home.
  bool Active(const char* path) { return Home().gameObject().FindChild(path)->activeSelf(); }
  std::size_t Renames() { return PostsTo("/RenameBaby.php").size(); }
};

TEST_F(GameUIHomeTest, ThePetsPoseAndTheBagReminderFollowTheModel)
{
  struct Case {
    LumoState state;
    bool bagEmpty;
    const char* pose;  // the one pose shown, or none
    bool reminder;
  };
  // The reminder needs two things at once: a pet at home and an empty bag. The last two rows
  // change the bag alone and expect the same result, because a travelling pet has no reminder
  // either way.
  const Case cases[] = {
      {LumoState::chifan, true, "Lumo/Chifan", true},
      {LumoState::kanshu, true, "Lumo/Kanshu", true},
      {LumoState::xiezi, true, "Lumo/Xiezi", true},
      {LumoState::shoushi, false, "Lumo/Shoushi", false},
      // Travelling: no pose, and never the reminder.
      {LumoState::none, true, nullptr, false},
      {LumoState::none, false, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    NetData::playerData->lumoState = c.state;
    NetData::playerData->mBagOutDic.clear();
    if (!c.bagEmpty) {
      NetData::playerData->mBagOutDic[1101] = 1;
    }
    // Opening the home again while it is shown applies the changed model, so no close is needed
    // between cases.
    Home().ButtonOpen();
    for (const char* pose : {"Lumo/Chifan", "Lumo/Kanshu", "Lumo/Xiezi", "Lumo/Shoushi"}) {
      // The null check comes first, because a comparison of a string with a null pointer is
      // undefined.
      EXPECT_EQ(Active(pose), c.pose != nullptr && std::string(pose) == c.pose) << pose;
    }
    EXPECT_EQ(Active("Lumo/BagTipBtn"), c.reminder);
  }
}

TEST_F(GameUIHomeTest, OpeningShowsTheDiamondsAndClosesTheSubWindows)
{
  NetData::playerData->resNum[GameY::ResType::Diamond] = 345;
  Home().ButtonOpen();
  ASSERT_TRUE(Command("tap HomeRename").empty());
  EXPECT_EQ(Command("tap HomeZawu"), "tap: HomeZawu is covered by UI Root/Camera/GameUIHome/SetName/Mask\n") << "the rename form is modal";
  // Called directly, since the mask of the rename form stops a touch on its button. This gets two
  // sub-windows open at once for the reopening to close.
  Home().OpenZawu();
  EXPECT_TRUE(Active("Zawu"));
  EXPECT_TRUE(Active("SetName"));
  EXPECT_EQ(Home().lumoName->text, "Lumo");
  Home().ButtonOpen();
  EXPECT_EQ(Home().zuanshiLabel->text, "345");
  EXPECT_FALSE(Active("Zawu"));
  EXPECT_FALSE(Active("SetName"));

  ASSERT_TRUE(Command("tap Lumo/BagTipBtn").empty());
  EXPECT_TRUE(Active("BagTip"));
  EXPECT_EQ(Command("tap HomePark"), "tap: HomePark is covered by UI Root/Camera/GameUIHome/BagTip/Mask\n") << "the reminder window is modal";
  ASSERT_TRUE(Command("tap BagTipClose").empty());
  EXPECT_FALSE(Active("BagTip"));
}

TEST_F(GameUIHomeTest, ItsButtonsLeadToTheOtherScreens)
{
  City().ButtonOpen();
  City().OpenHome();
  EXPECT_TRUE(Shown("GameUIHome"));
  EXPECT_FALSE(Shown("GameUIPark"));
  ASSERT_TRUE(Command("tap HomePark").empty());
  EXPECT_TRUE(Shown("GameUIPark"));
  EXPECT_FALSE(Shown("GameUIHome"));

  City().OpenHome();
  ASSERT_TRUE(Command("tap HomePicture").empty());
  EXPECT_FALSE(Shown("GameUIHome")) << "the album replaces the home";
  EXPECT_TRUE(Shown("GameUIPicture"));
  // The album took the place of the home, so it is closed before the home is opened for the bag
  // button.
  GameUIPicture::instance()->ButtonClose();
  City().OpenHome();
  ASSERT_TRUE(Command("tap HomeBag").empty());
  EXPECT_TRUE(Shown("GameUIHome")) << "the inventory opens over the home";
  EXPECT_TRUE(Shown("GameUIBag"));
  EXPECT_TRUE(GameUIBag::instance()->bagInObj->activeSelf()) << "as the plain inventory";
}

// Nothing is typed into the form. The wait panel is checked at once, and the requests are counted
// after Settle(), so a late one would be noticed too.
TEST_F(GameUIHomeTest, AnEmptyNameSendsNothing)
{
  Home().ButtonOpen();
  Home().OpenSetName();
  ASSERT_TRUE(Command("tap RenameSure").empty());
  EXPECT_FALSE(ConnectPanel::instance()->IsShow());
  Settle();
  EXPECT_EQ(Renames(), 0u);
  EXPECT_TRUE(Active("SetName"));
}

TEST_F(GameUIHomeTest, ARefusalShowsTheServersMessageAndKeepsTheForm)
{
  // Set before the tap, so the answer is ready when the request arrives.
  Reply("/RenameBaby.php", R"({"errCode": 111, "errMsg": "名字不能超过12个字"})");
  Home().ButtonOpen();
  Home().OpenSetName();
  ASSERT_TRUE(Command("type RenameInput 一个太长太长太长太长的名字").empty());
  ASSERT_TRUE(Command("tap RenameSure").empty());
  // The wait panel has to be up between tap and reply and gone once the reply is handled, also
  // when that reply is a refusal.
  EXPECT_TRUE(ConnectPanel::instance()->IsShow());
  ASSERT_TRUE(Replied());
  EXPECT_FALSE(ConnectPanel::instance()->IsShow());
  ASSERT_TRUE(Message().IsShow());
  EXPECT_EQ(Message().descLabe->text, "名字不能超过12个字");
  EXPECT_TRUE(Active("SetName")) << "the form stays for another try";
  EXPECT_EQ(NetData::playerData->accountData->babyName, "Lumo");
}

// An accepted rename reaches the login data and the player model together, since both refer to one
// account object.
TEST_F(GameUIHomeTest, ASuccessChangesTheNameShownEverywhere)
{
  Reply("/RenameBaby.php", R"({"errCode": 0})");
  Home().ButtonOpen();
  ASSERT_TRUE(Command("tap HomeRename").empty());
  ASSERT_TRUE(Command("type RenameInput 小花").empty());
  ASSERT_TRUE(Command("tap RenameSure").empty());
  ASSERT_TRUE(Replied());

  const auto renames = PostsTo("/RenameBaby.php");
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_EQ(renames[0].target, NetPath::kRenameBaby);
  EXPECT_EQ(renames[0].Names(), (std::vector<std::string>{"accountId", "session", "tLanguageEnum", "name"}));
  EXPECT_EQ(renames[0].Value("name"), "小花");
  EXPECT_FALSE(Active("SetName"));
  EXPECT_EQ(GameUILogin::loginData->account->babyName, "小花");
  EXPECT_EQ(NetData::playerData->accountData->babyName, "小花") << "the model shares the account";
  // The label takes the name when the form opens, so the form is opened once more to see the new
  // one.
  Home().OpenSetName();
  EXPECT_EQ(Home().lumoName->text, "小花");
}

TEST_F(GameUIHomeTest, AReplyThatDoesNotReadClosesTheWaitPanelAndLeavesTheNameAlone)
{
  // Two ways to be unreadable: a body that is not JSON at all, and valid JSON without its error
  // code. A missing code must not pass for success, or the name would change.
  for (const char* body : {"not json", R"({"errMsg": "no code"})"}) {
    SCOPED_TRACE(body);
    Reply("/RenameBaby.php", body);
    Home().ButtonOpen();
    Home().OpenSetName();
    ASSERT_TRUE(Command("type RenameInput Bo").empty());
    ASSERT_TRUE(Command("tap RenameSure").empty());
    ASSERT_TRUE(Replied());
    EXPECT_FALSE(ConnectPanel::instance()->IsShow());
    EXPECT_EQ(NetData::playerData->accountData->babyName, "Lumo");
    EXPECT_TRUE(Active("SetName"));
  }
  EXPECT_TRUE(log.Contains("errorCodeJson"));
}

}  // namespace
