/*
 * Exercises the login panel's form checks, its register, bind and visitor requests, and its
 * handling of login replies against a loopback server that records what is posted. A typical test
 * scripts a reply with Reply, calls the panel directly and then pumps frames with RunUntil until
 * the wait panel closes or the login data appears. Tests that expect no request call Settle before
 * looking at PostsTo, so that a post sent by mistake has time to arrive. Much of the checked state
 * is static (GameUILogin, NetData, SaveManager), which is why the order of steps within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/DeviceInfo.h"
#include "engine/ui/UILabel.h"
#include "game/content/XmlManager.h"
#include "game/core/SaveManager.h"
#include "game/core/TimeManager.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetPath.h"
#include "game/net/ReplyError.h"
#include "game/screens/GameUIMessageBox.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/login/LoginWorld.h"
#include "game/startup/login/RegisterData.h"

namespace {

using lumo::test::RecordedPost;

// The values return in later checks: "4242" as user name and role id, "Ann" as nickname, and the
// single farm entry as a list of size 1. The session text is distinctive so that a search of the
// log for it cannot match by chance.
constexpr const char* kAccepted = R"({"errCode": 0, "userID": "4242",
    "account": {"id": "4242", "name": "Ann", "diamond": "100", "session": "game-sess-31337", "inTravel": "0",
                "babyName": "Bo"},
    "farm": [{"id": 1, "level": 1}]})";

// GoogleTest builds a new fixture object for each test, so the server, its recorded posts and its
// scripted replies start empty.
class GameUILoginTest : public ::testing::Test, public lumo::test::LoginWorld {
protected:
  // The device clock at noon of that local date.
  static void SetLocalDate(int year, int month, int day)
  {
    // std::tm counts years from 1900 and months from 0: 5 March 2026 becomes 126, 2, 5.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies on that date; a fixed
    // 0 or 1 could shift the hour.
    local.tm_isdst = -1;
    // mktime gives seconds and the clock is set in milliseconds, hence the factor of 1000.
    TimeManager::SetDeviceClock(static_cast<double>(std::mktime(&local)) * 1000.0);
  }

  // Register and bind read the same three fields, so this serves both modes of Regist.
  void FillForm(const std::string& name, const std::string& password, const std::string& repeated)
  {
    Panel().RUN->value = name;
    Panel().RPW->value = password;
    Panel().RPWS->value = repeated;
  }

  // The wait panel serves as the sign of a request in progress. It is already up when Regist
  // returns, so waiting for it to close cannot succeed before the request has begun.
  bool WaitShown() { return ConnectPanel::instance()->IsShow(); }
  // Returned by reference so that a test can clear the list between cases.
  std::vector<std::string>& Tips() { return recorder->tips; }
};

// CheckRegister is static and returns its verdict, so the table needs neither an open form nor a
// server.
TEST_F(GameUILoginTest, RegisterFormChecksRunInOrderAndTheFirstFailureWins)
{
  struct Case {
    const char* name;
    const char* password;
    const char* repeated;
    // No value means that the form passes.
    std::optional<int> tip;
  };
  const Case cases[] = {
      // Passwords that differ are reported before their length or format.
      {"a@b.cc", "abc", "abd", GameUILogin::kTipPasswordsDiffer},
      {"a@b.cc", "abc123", "abc123", std::nullopt},
      {"a@b.cc", "abcdefghij12", "abcdefghij12", std::nullopt},
      {"a@b.cc", "abc12", "abc12", GameUILogin::kTipLength},
      {"a@b.cc", "abcdefghij123", "abcdefghij123", GameUILogin::kTipLength},
      {"a@b.c", "abc123", "abc123", GameUILogin::kTipLength},
      // Length is checked before the format: a bad address with a short password.
      {"nomailhere", "ab1", "ab1", GameUILogin::kTipLength},
      {"a@b.cc", "abc 123", "abc 123", GameUILogin::kTipFormat},
      // The format check trims; the length check counts the spaces.
      {"a@b.cc", " abc12 ", " abc12 ", std::nullopt},
      {"a@b.cc", "  ab  ", "  ab  ", std::nullopt},
      {"nomailhere", "abc123", "abc123", GameUILogin::kTipFormat},
      {"  ann@mail.example.org ", "abc123", "abc123", std::nullopt},
      {"a.b-c_d@x-y.z.com", "ABCdef123", "ABCdef123", std::nullopt},
      {"ann@mail..org", "abc123", "abc123", GameUILogin::kTipFormat},
      {"ann@mail.c", "abc123", "abc123", GameUILogin::kTipFormat},
      {"ann@mail.co-m", "abc123", "abc123", GameUILogin::kTipFormat},
      {"@mail.com", "abc123", "abc123", GameUILogin::kTipFormat},
      {"ann@@mail.com", "abc123", "abc123", GameUILogin::kTipFormat},
      {"a@b.cc", "abc12ü", "abc12ü", GameUILogin::kTipFormat},
  };
  for (const Case& c : cases) {
    // EXPECT lets the remaining rows run after a failure, and the quotes in the message make
    // leading and trailing spaces visible.
    EXPECT_EQ(GameUILogin::CheckRegister(c.name, c.password, c.repeated), c.tip)
        << c.name << " / \"" << c.password << "\" / \"" << c.repeated << "\"";
  }
}

// Covers one failure through "Reg" and one through "Bind", since both must stop at the same checks
// before anything is posted.
TEST_F(GameUILoginTest, AFailedCheckShowsItsTipAndSendsNothing)
{
  Panel().OpenRegist(false);
  FillForm("a@b.cc", "abc123", "abc124");
  Panel().Regist("Reg");
  EXPECT_EQ(Tips(), std::vector<std::string>{"-41131"});
  EXPECT_EQ(Panel().RPW->value, "") << "both password fields are emptied";
  EXPECT_EQ(Panel().RPWS->value, "");
  EXPECT_EQ(Panel().RUN->value, "a@b.cc");

  // All fields are set again because the previous failure emptied both passwords.
  FillForm("a@b.cc", "abc 123", "abc 123");
  Panel().Regist("Bind");
  // The list still holds the first tip, so the last entry is the one to compare.
  EXPECT_EQ(Tips().back(), "-41133");
  EXPECT_EQ(Panel().RPW->value, "abc 123") << "only differing passwords are emptied";
  EXPECT_FALSE(WaitShown());
  Settle();
  EXPECT_TRUE(PostsTo(NetPath::kRegisterStore).empty());
  EXPECT_TRUE(PostsTo(NetPath::kBindUser).empty());
}

// FormFields is a vector of pairs, so comparing it checks the order of the fields as well as their
// names and values.
TEST_F(GameUILoginTest, RegisterAndBindSendTheirFieldsInOrder)
{
  Reply(NetPath::kRegisterStore, R"({"id": 1})");
  Reply(NetPath::kBindUser, R"({"id": 1})");
  FillForm("ann@mail.org", "abc123", "abc123");
  Panel().Regist("Reg");
  EXPECT_TRUE(WaitShown());
  // The first reply must be dealt with before the second request starts; otherwise the closing of
  // the wait panel could not be matched to one of them.
  ASSERT_TRUE(RunUntil([&] { return !WaitShown(); }, "the register reply"));
  FillForm("bob@mail.org", "xyz789", "xyz789");
  Panel().Regist("Bind");
  ASSERT_TRUE(RunUntil([&] { return !WaitShown(); }, "the bind reply"));

  const auto registered = PostsTo(NetPath::kRegisterStore);
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0].fields, (lumo::test::FormFields{{"usr", "ann@mail.org"}, {"pwd", "abc123"}}));
  const auto bound = PostsTo(NetPath::kBindUser);
  ASSERT_EQ(bound.size(), 1u);
  // Binding sends the register fields first, then the device's identifier and the visitor
  // password, which tie the new account to the visitor's login.
  EXPECT_EQ(bound[0].fields,
            (lumo::test::FormFields{{"usr", "bob@mail.org"},
                                    {"pwd", "xyz789"},
                                    {"uniqueId", engine::DeviceInfo::Current().uniqueIdentifier},
                                    {"visitorPwd", kVisitorPassword}}));
  EXPECT_FALSE(log.Contains("xyz789")) << "the password never reaches the log";
  EXPECT_FALSE(log.Contains(kVisitorPassword)) << "nor the visitor's proof";
}

// Each row sends a full registration through the panel and compares the tips, the visible form and
// the login name field.
TEST_F(GameUILoginTest, RegisterRepliesGiveTheirTipsAndOnlyAnAcceptanceClosesTheForm)
{
  struct Case {
    const char* body;
    int status;
    std::vector<std::string> tips;
    bool formClosed;
  };
  const Case cases[] = {
      {R"({"id": 2})", 200, {"-41129"}, false},
      {R"({"id": 1})", 200, {"-41128"}, false},
      {R"({"id": 0})", 200, {"-41127"}, true},
      {R"({"id": 7})", 200, {}, false},
      // Busy, or wait after failed attempts: the server's words.
      {R"({"errCode": 15, "errMsg": "The server is busy. Please try again.", "id": 3})", 200,
       {"The server is busy. Please try again."}, false},
      {"{}", 500, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body + std::string(" status ") + std::to_string(c.status));
    // Reply overwrites the entry for this path, so the answer of the previous row is gone.
    Reply(NetPath::kRegisterStore, c.body, c.status);
    Tips().clear();
    Panel().LUN->value = "old";
    Panel().OpenRegist(false);
    FillForm("ann@mail.org", "abc123", "abc123");
    Panel().Regist("Reg");
    // The wait panel must close for the 500 reply too, or the player would stay locked behind it.
    ASSERT_TRUE(RunUntil([&] { return !WaitShown(); }, "the wait panel to close"));
    EXPECT_EQ(Tips(), c.tips);
    EXPECT_EQ(Shown("Register"), !c.formClosed);
    EXPECT_EQ(Shown("Login"), c.formClosed);
    EXPECT_EQ(Panel().LUN->value, c.formClosed ? "ann@mail.org" : "old");
    // A handler left registered would also receive the reply of the next row.
    EXPECT_EQ(NetWorkManager::instance()->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 0u);
  }
}

TEST_F(GameUILoginTest, RegisterDataReadsOnlyAnObjectWithAnIntegerId)
{
  EXPECT_EQ(RegisterData::Parse(R"({"id": 2, "errMsg": "x"})").id, 2);
  EXPECT_EQ(RegisterData::Parse(R"({"id": 3, "errMsg": "wait"})").errMsg, "wait");
  EXPECT_EQ(RegisterData::Parse(R"({"id": 3, "errMsg": 4})").errMsg, "") << "a message that is no text is none";
  // The inputs fail in different ways: no text, an array, an id given as text, a fractional id, a
  // missing id and an unclosed object.
  for (const char* bad : {"", "[1]", R"({"id": "0"})", R"({"id": 0.5})", R"({"code": 0})", "{\"id\": 0"}) {
    EXPECT_THROW(RegisterData::Parse(bad), ReplyError) << bad;
  }
}

// The saved key is built from the day number alone, as in "VisitorTip5", so neither month nor year
// takes part in the decision.
TEST_F(GameUILoginTest, TheVisitorNoticeShowsOnceForEachDayOfTheMonth)
{
  SetLocalDate(2026, 3, 5);
  Panel().LoginAuto();
  EXPECT_TRUE(GameUIMessageBox::instance()->IsShow()) << "first visit on the 5th: the notice";
  EXPECT_TRUE(SaveManager::LoadBool("VisitorTip5"));
  EXPECT_FALSE(WaitShown());
  GameUIMessageBox::instance()->yesNoBoxlist.front()->ButtonNo();
  // Counts posts that have reached the server, so the total has to grow by one with each visitor
  // login in this test.
  ASSERT_TRUE(
      RunUntil([&] { return PostsTo(NetPath::kLogin).size() == 1; }, "the visitor login after \"no\""));

  Panel().LoginAuto();
  EXPECT_FALSE(GameUIMessageBox::instance()->IsShow()) << "same day: no notice";
  ASSERT_TRUE(RunUntil([&] { return PostsTo(NetPath::kLogin).size() == 2; }, "the second visitor login"));

  SetLocalDate(2026, 4, 5);
  Panel().LoginAuto();
  EXPECT_FALSE(GameUIMessageBox::instance()->IsShow()) << "the 5th of a later month counts as seen";
  ASSERT_TRUE(RunUntil([&] { return PostsTo(NetPath::kLogin).size() == 3; }, "the third visitor login"));

  SetLocalDate(2026, 4, 6);
  Panel().LoginAuto();
  EXPECT_TRUE(GameUIMessageBox::instance()->IsShow()) << "a new day number: the notice again";
  // Four LoginAuto calls give four events: the event is counted even when the notice holds the
  // login back, and answering "no" does not add another.
  EXPECT_EQ(AnalyticsEvents("clickLogin"), 4);
}

// The counterpart of answering "no": the visitor login is dropped and the register form appears in
// its bind mode.
TEST_F(GameUILoginTest, YesInTheVisitorNoticeOpensTheBindFormAndSendsNothing)
{
  SetLocalDate(2026, 3, 9);
  Panel().LoginAuto();
  GameUIMessageBox::instance()->yesNoBoxlist.front()->ButtonYes();
  EXPECT_TRUE(Shown("Register"));
  EXPECT_FALSE(Shown("Login"));
  EXPECT_TRUE(Shown("Register/Bind"));
  EXPECT_FALSE(Shown("Register/Reg"));
  EXPECT_FALSE(GameUILogin::isVisitor);
  EXPECT_FALSE(WaitShown());
  Settle();
  EXPECT_TRUE(PostsTo(NetPath::kLogin).empty());
}

// Calling LoginAutoJudge(false) goes straight to the request, with no notice to answer first.
TEST_F(GameUILoginTest, TheVisitorLoginSendsItsFieldsAndMarksTheVisitor)
{
  Reply(NetPath::kLogin, kAccepted);
  Panel().LoginAutoJudge(false);
  EXPECT_TRUE(WaitShown());
  // The flag is already set while the request is under way, before any reply.
  EXPECT_TRUE(GameUILogin::isVisitor);
  ASSERT_TRUE(RunUntil([&] { return GameUILogin::loginData != nullptr; }, "the visitor login reply"));

  const auto posts = PostsTo(NetPath::kLogin);
  ASSERT_EQ(posts.size(), 1u);
  const std::string device = engine::DeviceInfo::Current().uniqueIdentifier;
  // The device identifier is sent twice, as the user name and as the device field.
  EXPECT_EQ(posts[0].fields, (lumo::test::FormFields{{"usr", device},
                                                     {"pwd", kVisitorPassword},
                                                     {"visitor", "1"},
                                                     {"device", device},
                                                     {"versionName", QuorSDK::SdkBridge::GetVersionName()},
                                                     {"check", "Android_12"}}));
  EXPECT_EQ(NetData::password, kVisitorPassword);
  EXPECT_FALSE(SaveManager::ContainString("username")) << "a visitor's login name is not remembered";
  EXPECT_FALSE(log.Contains(kVisitorPassword));
  EXPECT_FALSE(log.Contains("game-sess-31337"));
}

TEST_F(GameUILoginTest, WithoutAVisitorPasswordSettingNothingIsSent)
{
  // Replaces the value that LoginWorld's constructor put in place.
  engine::Services::MutableSettings().Override(GameUILogin::kVisitorPasswordSetting, "");
  Panel().LoginAutoJudge(false);
  EXPECT_FALSE(WaitShown());
  EXPECT_FALSE(GameUILogin::isVisitor);
  EXPECT_TRUE(log.Contains(GameUILogin::kVisitorPasswordSetting));
  Settle();
  EXPECT_TRUE(PostsTo(NetPath::kLogin).empty());
}

TEST_F(GameUILoginTest, OpeningThePanelStartsTheLoginAtMostOnceASecond)
{
  // Time must pass before the first opening too, because the one-second limit also holds back a
  // login started too early.
  Seconds(5);
  Panel().ButtonOpen();
  EXPECT_TRUE(Panel().IsShow());
  EXPECT_TRUE(GameUILogin::IsLogin());
  EXPECT_EQ(AnalyticsEvents("clickLogin"), 1);
  EXPECT_EQ(AnalyticsEvents("sdklogin"), 1);
  Seconds(0.5);
  Panel().Login();
  EXPECT_EQ(AnalyticsEvents("clickLogin"), 1) << "a second press within a second is ignored";
  // Now 1.25 seconds have passed since the accepted press but just 0.75 since the ignored one. The
  // login starts, so an ignored press does not restart the interval.
  Seconds(0.75);
  Panel().Login();
  EXPECT_EQ(AnalyticsEvents("clickLogin"), 2);
  EXPECT_EQ(AnalyticsEvents("sdklogin"), 2);
}

TEST_F(GameUILoginTest, OpeningFillsTheVersionAndTheRememberedLoginUnlessVisitor)
{
  SaveManager::Save("username", "ann@mail.org");
  SaveManager::Save("password", "");
  Seconds(2);
  Panel().ButtonOpen();
  EXPECT_EQ(Panel().versionLabel->text, "-40654") << "the language row is missing here: its id";
  EXPECT_EQ(Panel().LUN->value, "ann@mail.org");
  EXPECT_FALSE(Shown("Fun"));
  EXPECT_FALSE(Shown("Enter"));

  Panel().ButtonClose();
  EXPECT_FALSE(GameUILogin::IsLogin()) << "a hidden panel is no login view";
  GameUILogin::isVisitor = true;
  Panel().LUN->value = "";
  Panel().ButtonOpen();
  EXPECT_EQ(Panel().LUN->value, "");
}

TEST_F(GameUILoginTest, LoginReplyWithoutBodyOrRefusedLeavesThePanelAsItWas)
{
  struct Case {
    const char* body;
    int status;
  };
  // One reply fails by its HTTP status, the other arrives with status 200 and is refused by its
  // errCode.
  for (const Case c : {Case{"{}", 500}, Case{R"({"errCode": 9, "errMsg": "Please log in again."})", 200}}) {
    SCOPED_TRACE(c.body);
    Reply(NetPath::kLoginPhp, c.body, c.status);
    Seconds(2);
    Panel().ButtonOpen();
    // The handler is registered and the post sent by hand, so the reply handling is tested apart
    // from the steps that normally lead to it.
    NetWorkManager::instance()->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE,
                                         GameUILogin::LoginReceiveHandler());
    // Opened here so that its closing marks the end of the reply handling; with the panel hidden,
    // RunUntil would succeed on its first check.
    ConnectPanel::instance()->ButtonOpen();
    NetWorkManager::instance()->SendHttp(NetData::basicUrl + NetPath::kLoginPhp, {{"platId", "1"}});
    ASSERT_TRUE(RunUntil([&] { return !WaitShown(); }, "the wait panel to close"));
    EXPECT_EQ(GameUILogin::loginData, nullptr);
    EXPECT_EQ(NetData::playerData, nullptr);
    EXPECT_TRUE(Panel().IsShow());
    EXPECT_FALSE(LogoPanel::instance()->IsShow());
    EXPECT_TRUE(Tips().empty()) << "a refusal shows nothing";
    EXPECT_EQ(NetWorkManager::instance()->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 0u);
  }
}

TEST_F(GameUILoginTest, AnAcceptedLoginBuildsThePlayerAndReportsTheRole)
{
  Reply(NetPath::kLoginPhp, kAccepted);
  // Set before the reply because the handler saves this name for the next start and then replaces
  // it with the account's "4242".
  NetData::username = "ann@mail.org";
  Seconds(2);
  Panel().ButtonOpen();
  NetWorkManager::instance()->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, GameUILogin::LoginReceiveHandler());
  NetWorkManager::instance()->SendHttp(NetData::basicUrl + NetPath::kLoginPhp, {{"platId", "1"}});
  ASSERT_TRUE(RunUntil([&] { return GameUILogin::loginData != nullptr; }, "the login reply"));

  ASSERT_NE(NetData::playerData, nullptr);
  EXPECT_EQ(NetData::playerData->accountData, GameUILogin::loginData->account) << "one account object";
  EXPECT_EQ(NetData::playerData->mFarmDataList.size(), 1u);
  EXPECT_EQ(NetData::username, "4242");
  EXPECT_EQ(SaveManager::LoadString("username"), "ann@mail.org") << "the name from before the reply";
  EXPECT_TRUE(SaveManager::ContainString("password"));
  EXPECT_EQ(SaveManager::LoadString("password"), "");
  EXPECT_FALSE(Panel().IsShow());
  EXPECT_TRUE(LogoPanel::instance()->IsShow()) << "the logo panel shows while the tables load";
  // One handler now waits for the tables. The test raises the event itself below, and the handler
  // has to be gone afterwards.
  EXPECT_EQ(XmlManager::instance()->HandlerCount(XmlManager::EVENT_XML_DONE), 1u);

  const QuorSDK::QuorSDKData& sdk = QuorSDK::QuorSDKData::Instance();
  EXPECT_EQ(sdk.gameUserId, "4242");
  EXPECT_EQ(sdk.userNickName, "Ann");
  EXPECT_EQ(sdk.serverId, "1");
  EXPECT_EQ(sdk.serverName, "no");
  EXPECT_FALSE(log.Contains("game-sess-31337"));

  // Tables loaded: the logo panel goes and the player model is completed.
  XmlManager::instance()->DoEvent(XmlManager::EVENT_XML_DONE, EventArgs{});
  EXPECT_FALSE(LogoPanel::instance()->IsShow());
  EXPECT_EQ(XmlManager::instance()->HandlerCount(XmlManager::EVENT_XML_DONE), 0u);
}

TEST_F(GameUILoginTest, ReloadRebuildsThePlayerFromTheStoredReplyAndLoadsTheTablesAgain)
{
  Reply(NetPath::kLoginPhp, kAccepted);
  NetWorkManager::instance()->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, GameUILogin::LoginReceiveHandler());
  NetWorkManager::instance()->SendHttp(NetData::basicUrl + NetPath::kLoginPhp, {{"platId", "1"}});
  ASSERT_TRUE(RunUntil([&] { return GameUILogin::loginData != nullptr; }, "the login reply"));
  // Completes the first load and so removes its handler; the count of 1 after the reload then
  // belongs to the reload alone.
  XmlManager::instance()->DoEvent(XmlManager::EVENT_XML_DONE, EventArgs{});
  const auto before = NetData::playerData;
  // Cleared so that finding "4242" again proves a second report and not a leftover.
  QuorSDK::QuorSDKData::Instance().gameUserId.clear();

  Panel().ReLoadData();
  ASSERT_NE(NetData::playerData, nullptr);
  EXPECT_NE(NetData::playerData, before) << "a new player model";
  EXPECT_EQ(NetData::playerData->accountData, GameUILogin::loginData->account);
  EXPECT_FALSE(Panel().IsShow());
  EXPECT_TRUE(LogoPanel::instance()->IsShow());
  EXPECT_EQ(XmlManager::instance()->HandlerCount(XmlManager::EVENT_XML_DONE), 1u);
  EXPECT_EQ(QuorSDK::QuorSDKData::Instance().gameUserId, "4242") << "the role is reported again";
}

TEST_F(GameUILoginTest, LoginReceiveHandlerNeedsALoginPanel)
{
  // The reference from Panel() is invalid after this, so the checks below use static functions
  // only.
  engine::DestroyImmediate(&Panel().gameObject());
  EXPECT_FALSE(GameUILogin::IsLogin());
  // Without a panel there is nothing to handle the reply, so asking for the handler throws at
  // once.
  EXPECT_THROW(GameUILogin::LoginReceiveHandler(), std::logic_error);
}

}  // namespace
