/*
 * Drives the Facebook page through its data: a reply text is loaded into QuorSDKData, the manager
 * is shown or refreshed, and the tests read back the rows, tabs, labels, picture and plugin calls
 * that result. The fixture supplies its own language table, row template, wrapper methods and
 * loopback server, so wrapper calls are recorded rather than carried out. Replies are loaded
 * before Show or Refresh, because that is when the page takes them up. The picture arrives later
 * over HTTP, so tests that need it pump frames and the HTTP client until the sprite changes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/DesktopPlugin.h"
#include "engine/bridge/Plugin.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectSize.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/net/HttpClient.h"
#include "game/sdk/bridge/FBSdkBridge.h"
#include "game/sdk/facebook/QuorFBManager.h"
#include "game/sdk/facebook/QuorFBReguestElem.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/QuorMutiLanguage.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using QuorSDK::FBInviteData;
using QuorSDK::QuorFBManager;
using QuorSDK::QuorFBReguestElem;
using QuorSDK::QuorSDKData;

// A 3 x 2 red PNG.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d,
    0x74, 0x66, 0x1a, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x86, 0x19, 0x90, 0x39, 0x00, 0x9b, 0x7e, 0x0b, 0xf5, 0x72, 0xb0,
    0xb9, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The refs are paths from the row's root, so renaming a child means changing its path too. The
// button goes by the ref name require, which the tests use to click it.
constexpr const char* kRowTemplate = R"({"name": "Row",
  "components": [{"type": "QuorFBReguestElem",
                  "refs": {"titleText": "Title", "descText": "Desc", "btnText": "Btn/Label",
                           "require": "Btn"}}],
  "children": [{"name": "Title", "components": [{"type": "Text"}]},
               {"name": "Desc", "components": [{"type": "Text"}]},
               {"name": "Btn", "components": [{"type": "Button"}],
                "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})";

// The page starts inactive and waits for Show. The holder's starting height of 10 differs from the
// heights the tests expect (713, 427 and 0), so a height that was never set is noticed, while its
// width of 600 has to survive.
constexpr const char* kPageTemplate = R"({"name": "FBPage", "active": false,
  "components": [{"type": "QuorFBManager", "props": {"requestTemplate": ["layouts/TestFBRequestRow"]},
    "refs": {"shareToggle": "Tabs/Share", "requestToggle": "Tabs/Request",
             "shareBackImage": "ShareObjs/Picture", "scrollViewTrans": "RequestObjs/Holder",
             "shareBtnText": "ShareObjs/ShareBtn/Label", "shareBtn": "ShareObjs/ShareBtn",
             "requestCountText": "RequestObjs/Count", "shareObjs": "ShareObjs", "requestObjs": "RequestObjs",
             "shareTips": "Tabs/Share/Tips", "requestTips": "Tabs/Request/Tips"}}],
  "children": [
    {"name": "Tabs", "children": [
      {"name": "Share", "components": [{"type": "Toggle", "props": {"normalColor": [1, 1, 1, 1],
        "highlightedColor": [0, 1, 0, 1]}, "refs": {"graphic": "Mark"}}],
       "children": [{"name": "Mark", "components": [{"type": "Image"}]}, {"name": "Tips"}]},
      {"name": "Request", "components": [{"type": "Toggle", "props": {"normalColor": [1, 1, 1, 1],
        "highlightedColor": [0, 1, 0, 1]}, "refs": {"graphic": "Mark"}}],
       "children": [{"name": "Mark", "components": [{"type": "Image"}]}, {"name": "Tips"}]}]},
    {"name": "ShareObjs", "children": [
      {"name": "Picture", "components": [{"type": "Image"}]},
      {"name": "ShareBtn", "components": [{"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]},
    {"name": "RequestObjs", "children": [
      {"name": "Holder", "components": [{"type": "RectSize", "props": {"width": 600, "height": 10}}]},
      {"name": "Count", "components": [{"type": "Text"}]}]}]})";

// Columns are tab separated with the key first, so column 2 is English. {0} takes the invited
// count and {1} the maximum, as in Friends invited: 4/30.
constexpr const char* kLanguage =
    "key\tChineseSimplified\tEnglish\n"
    "Quor_FBShareBtn\t分享\tShare\n"
    "Quor_FBGetedRewardBtn\t已领取\tClaimed\n"
    "Quor_FBRequestFriendCountTips\t{0}/{1}\tFriends invited: {0}/{1}\n"
    "Quor_FBRequestBtnRequest\t邀请\tInvite\n"
    "Quor_FBRequestBtnGeted\t已领取\tReceived\n";

// The page of the account window on its own, fed through QuorSDKData, with the Facebook
// wrapper's calls recorded and a loopback server for the share picture.
class QuorFBManagerTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  QuorFBManagerTest()
  {
    // QuorSDKData is one shared instance, so a reply loaded by an earlier test would otherwise
    // still be there.
    QuorSDKData::ResetInstance();
    QuorSDK::QuorMutiLanguage::LoadTable(kLanguage, 2);
    lumo::test::WriteFile(dir / "res" / "layouts" / "TestFBRequestRow.json", kRowTemplate);
    engine::Resources::AddFolder(dir / "res");

    // Facebook in use, so share and game requests reach the wrapper, which records them.
    engine::Services::MutableSettings().Override("meta.com.facebook.sdk.ApplicationId", "1234");
    engine::bridge::DesktopPlugin::Install(engine::Services::Settings(), engine::Services::GetFolders());
    auto& plugin = engine::bridge::Plugin::Current();
    using Kind = engine::bridge::Value::Kind;
    const std::string wrapper = QuorSDK::FBSdkBridge::kWrapperClass;
    plugin.AddInstance(wrapper, "FBShare", {Kind::String, Kind::String}, [this](const auto& args) {
      calls.push_back("FBShare " + args[0].AsString() + " [" + args[1].AsString() + "]");
      return engine::bridge::Value();
    });
    plugin.AddInstance(wrapper, "FBGameRequest", {Kind::String}, [this](const auto& args) {
      calls.push_back("FBGameRequest " + args[0].AsString());
      return engine::bridge::Value();
    });
    QuorSDK::FBSdkBridge::Instance()->FBInit();

    // One request per connection: the server closes it after the reply, so no server thread is
    // kept waiting on an idle connection.
    server.Server().set_keep_alive_max_count(1);
    server.Server().Get("/pic.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kPng.begin(), kPng.end()), "image/png");
    });
    server.Server().Get("/bad.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("not a picture", "image/png");
    });
    // Holds the reply back until a test sets release, polling every 5 ms. Checking Stopping as
    // well lets the handler end when the server shuts down without a release.
    server.Server().Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
      while (!release && !server.Stopping()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      res.set_content(std::string(kPng.begin(), kPng.end()), "image/png");
    });
    server.Start();
    engine.SetHttp(std::make_unique<engine::HttpClient>());

    page = engine::Template::Parse(kPageTemplate, "test FBPage")->Instantiate(nullptr);
    manager = page->GetComponent<QuorFBManager>();
  }
  ~QuorFBManagerTest() override
  {
    // Frees a slow handler that is still polling, so that tearing down the server need not wait
    // for it.
    release = true;
    QuorSDKData::ResetInstance();
    QuorSDK::QuorMutiLanguage::Reset();
  }

  // An FBInfo.php reply with `rewards` invites (isGetReward from `received`, in order).
  std::string InfoReply(const std::vector<int>& received, const std::string& picture = "/pic.png",
                        int shareReceived = 0)
  {
    // Entries get the ids r0, r1 and so on. For {1, 0} the first is r0 with Title 0, Desc 0 and
    // isGetReward 1, the second r1 with isGetReward 0; an empty list leaves invateData an empty
    // object.
    std::string invites;
    for (std::size_t i = 0; i < received.size(); ++i) {
      invites += (i == 0 ? "" : ",") + std::string("\"r") + std::to_string(i) + R"(":{"tTitle":"Title )" +
                 std::to_string(i) + R"(","tDesc":"Desc )" + std::to_string(i) + R"(","isGetReward":)" +
                 std::to_string(received[i]) + "}";
    }
    // The count stays at 4 of 30 whatever the number of entries, so the count text and the number
    // of rows are checked independently.
    return R"({"errCode":0,"tIsNeedShow":1,"tInviteMsg":"Join me",
      "fbShowData":{"tShareUrl":"http://127.0.0.1/share","tPictureUrl":")" +
           server.Url(picture) + R"(","tMailRewardId":"m","tShareNum":0,"tIsGetReward":)" +
           std::to_string(shareReceived) + R"(},
      "fbInviteData":{"invateNum":"4","tMaxInvateNum":"30","invateData":{)" +
           invites + "}}}";
  }

  ::testing::AssertionResult RunUntil(const std::function<bool()>& done)
  {
    // The condition is tested before each frame, so one that already holds costs nothing. The
    // bound turns a condition that never comes true into a failure instead of a hang.
    for (int frame = 0; frame < 2000; ++frame) {
      if (done()) {
        return ::testing::AssertionSuccess();
      }
      engine.Http().Wait(std::chrono::milliseconds(5));
      Frames(1);
    }
    return ::testing::AssertionFailure() << "gave up waiting";
  }

  // A reference cannot stand for a missing component, so the throw ends the test there and
  // GoogleTest reports it as a failure.
  template <class T>
  T& At(const std::string& path)
  {
    engine::GameObject* object = page->FindChild(path);
    EXPECT_NE(object, nullptr) << path;
    T* component = object == nullptr ? nullptr : object->GetComponent<T>();
    if (component == nullptr) {
      throw std::runtime_error("no component at " + path);
    }
    return *component;
  }
  bool Active(const std::string& path) { return page->FindChild(path)->activeSelf(); }

  // Filters on each row's own active flag, not on its parents, so rows count as shown even while
  // the invite tab that holds them is closed. The order is that of cachedRequestList.
  std::vector<QuorFBReguestElem*> ShownRows()
  {
    std::vector<QuorFBReguestElem*> rows;
    for (const auto& row : manager->cachedRequestList) {
      if (row && row->gameObject().activeSelf()) {
        rows.push_back(row.Get());
      }
    }
    return rows;
  }

  lumo::test::LoopbackHttpServer server;
  // Atomic because the test thread sets it while a server thread polls it.
  std::atomic<bool> release{false};
  std::vector<std::string> calls;
  engine::GameObject* page = nullptr;
  QuorFBManager* manager = nullptr;
};

// Goes from five invites to three to none: the same row objects are refilled in list order, and
// surplus ones are deactivated but stay in the cache.
TEST_F(QuorFBManagerTest, InviteRowsAreMadeOnceReusedAndHiddenBeyondTheList)
{
  QuorSDKData::Instance().LoadFBData(InfoReply({0, 0, 1, 0, 1}));
  manager->Show();
  ASSERT_EQ(manager->cachedRequestList.size(), 5u);
  EXPECT_EQ(ShownRows().size(), 5u);
  // Each row takes 141 with a gap of 2 between rows and none after the last: 705 + 10 - 2 = 713.
  EXPECT_FLOAT_EQ(At<engine::RectSize>("RequestObjs/Holder").height, 5 * 141 + 5 * 2 - 2);
  EXPECT_FLOAT_EQ(At<engine::RectSize>("RequestObjs/Holder").width, 600);
  // Kept as pointers so that the later comparison proves identity, not merely equal contents.
  const std::vector<QuorFBReguestElem*> first = ShownRows();
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i]->gameObject().Parent(), page->FindChild("RequestObjs/Holder"));
    EXPECT_EQ(first[i]->titleText->text, "Title " + std::to_string(i));
  }
  // Rows made while their tab was hidden answer once it is open.
  At<engine::Toggle>("Tabs/Request").Click();
  first[0]->require->Click();
  first[2]->require->Click();  // received: disabled
  EXPECT_EQ(calls, (std::vector<std::string>{"FBGameRequest Join me"}));

  // This reply has no tMaxInvateNum, so the 30 loaded earlier must stay in place for the count
  // text to read 2/30.
  QuorSDKData::Instance().RereshFBInviteData(
      R"({"errCode":0,"fbInviteData":{"invateNum":"2","invateData":{
        "x":{"tTitle":"X","tDesc":"","isGetReward":1},"y":{"tTitle":"Y","tDesc":"","isGetReward":1},
        "z":{"tTitle":"Z","tDesc":"","isGetReward":1}}}})");
  manager->Refresh();
  ASSERT_EQ(manager->cachedRequestList.size(), 5u) << "no row is made again";
  const std::vector<QuorFBReguestElem*> rows = ShownRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows, std::vector<QuorFBReguestElem*>(first.begin(), first.begin() + 3));
  EXPECT_EQ(rows[2]->titleText->text, "Z");
  EXPECT_FALSE(manager->cachedRequestList[3]->gameObject().activeSelf());
  EXPECT_FALSE(manager->cachedRequestList[4]->gameObject().activeSelf());
  // Three rows: 3 * 141 + 3 * 2 - 2 = 427.
  EXPECT_FLOAT_EQ(At<engine::RectSize>("RequestObjs/Holder").height, 427);
  EXPECT_EQ(At<engine::Text>("RequestObjs/Count").text, "Friends invited: 2/30");
  EXPECT_FALSE(Active("Tabs/Request/Tips")) << "every invite reward is received";

  // There is no invateData at all. The row formula would give -2 for zero rows, so the expected 0
  // pins the empty list as its own case.
  QuorSDKData::Instance().LoadFBData(
      R"({"errCode":0,"fbInviteData":{"invateNum":"0","tMaxInvateNum":"30"}})");
  manager->Refresh();
  EXPECT_TRUE(ShownRows().empty());
  EXPECT_FLOAT_EQ(At<engine::RectSize>("RequestObjs/Holder").height, 0);
}

// The row is made straight from the template, outside the manager's cache, so Init decides what it
// shows. The invite message is not part of FBInviteData and comes from the reply loaded first.
TEST_F(QuorFBManagerTest, RowShowsItsRewardAndSendsTheInviteMessage)
{
  struct Case {
    int isGetReward;
    const char* label;
    bool enabled;
  };
  // Only 1 counts as received here; the 2 checks that the flag is not treated as received merely
  // for being nonzero.
  const Case cases[] = {{0, "Invite", true}, {1, "Received", false}, {2, "Invite", true}};
  QuorSDKData::Instance().LoadFBData(InfoReply({}));
  manager->Show();
  QuorFBReguestElem* row = engine::Resources::LoadTemplate("layouts/TestFBRequestRow")
                               ->Instantiate(page)
                               ->GetComponent<QuorFBReguestElem>();
  ASSERT_NE(row, nullptr);
  for (const Case& c : cases) {
    calls.clear();
    row->Init(FBInviteData{"id", "Five friends", "Invite five", c.isGetReward});
    EXPECT_EQ(row->titleText->text, "Five friends");
    EXPECT_EQ(row->descText->text, "Invite five");
    EXPECT_EQ(row->btnText->text, c.label) << c.isGetReward;
    EXPECT_EQ(row->require->interactable, c.enabled) << c.isGetReward;
    row->require->Click();
    EXPECT_EQ(calls,
              c.enabled ? std::vector<std::string>{"FBGameRequest Join me"} : std::vector<std::string>{})
        << c.isGetReward;
  }
}

// With {1, 0} one invite reward and the share reward are still open, so both tabs carry a marker
// at first. The later reply, with both received, has to remove them.
TEST_F(QuorFBManagerTest, ShowOpensTheShareTabAndTheTabsSwitchAsOneGroup)
{
  QuorSDKData::Instance().LoadFBData(InfoReply({1, 0}));
  auto& shareTab = At<engine::Toggle>("Tabs/Share");
  auto& requestTab = At<engine::Toggle>("Tabs/Request");
  manager->Show();
  EXPECT_TRUE(manager->IsShown());
  EXPECT_TRUE(shareTab.isOn);
  EXPECT_TRUE(shareTab.IsSelected());
  EXPECT_FALSE(requestTab.isOn);
  EXPECT_TRUE(Active("ShareObjs"));
  EXPECT_FALSE(Active("RequestObjs"));
  EXPECT_EQ(shareTab.graphic->color, shareTab.highlightedColor);
  EXPECT_TRUE(Active("Tabs/Share/Tips"));
  EXPECT_TRUE(Active("Tabs/Request/Tips"));
  EXPECT_EQ(At<engine::Text>("ShareObjs/ShareBtn/Label").text, "Share");
  EXPECT_EQ(At<engine::Text>("RequestObjs/Count").text, "Friends invited: 4/30");

  requestTab.Click();
  EXPECT_TRUE(requestTab.isOn);
  EXPECT_FALSE(shareTab.isOn);
  EXPECT_TRUE(Active("RequestObjs"));
  EXPECT_FALSE(Active("ShareObjs"));
  EXPECT_EQ(requestTab.graphic->color, requestTab.highlightedColor);
  EXPECT_EQ(shareTab.graphic->color, shareTab.normalColor);

  requestTab.Click();  // the open tab stays open
  EXPECT_TRUE(requestTab.isOn);
  EXPECT_TRUE(Active("RequestObjs"));

  // Leaving on the invite tab, a received share reward and no pending invites: the next
  // showing starts on the share tab again, without markers.
  QuorSDKData::Instance().LoadFBData(InfoReply({1}, "/pic.png", 1));
  // The new reply was loaded while the page was open and no Refresh is called, so Show alone has
  // to bring labels and markers up to date.
  manager->Hide();
  EXPECT_FALSE(manager->IsShown());
  manager->Show();
  EXPECT_TRUE(shareTab.isOn);
  EXPECT_FALSE(requestTab.isOn);
  EXPECT_TRUE(Active("ShareObjs"));
  EXPECT_FALSE(Active("RequestObjs"));
  EXPECT_FALSE(Active("Tabs/Share/Tips"));
  EXPECT_FALSE(Active("Tabs/Request/Tips"));
  EXPECT_EQ(At<engine::Text>("ShareObjs/ShareBtn/Label").text, "Claimed");
}

TEST_F(QuorFBManagerTest, ShareButtonSharesThePageInTheSdkLanguage)
{
  // The number in lang=2 follows this setting; the label wording comes from the table column
  // loaded in the fixture.
  QuorSDKData::Instance().tLanguageEnum = QuorSDK::SDKLanguageEnum::English;
  QuorSDKData::Instance().LoadFBData(InfoReply({}));
  manager->Show();
  At<engine::Button>("ShareObjs/ShareBtn").Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"FBShare http://127.0.0.1/share?lang=2 []"}));
}

TEST_F(QuorFBManagerTest, SharePictureCoversTheDownloadedTexture)
{
  QuorSDKData::Instance().LoadFBData(InfoReply({}));
  manager->Show();
  auto& picture = At<engine::Image>("ShareObjs/Picture");
  ASSERT_TRUE(RunUntil([&] { return picture.sprite != nullptr; }));
  EXPECT_EQ(picture.sprite->texture()->Width(), 3);
  EXPECT_EQ(picture.sprite->texture()->Height(), 2);
  EXPECT_EQ(picture.sprite->rect(), (engine::Rect{0, 0, 3, 2}));
  EXPECT_FLOAT_EQ(picture.sprite->pivot().x, 0);
  EXPECT_FLOAT_EQ(picture.sprite->pivot().y, 0);

  // A weak pointer does not keep the texture alive, so expired proves that Close dropped the last
  // owner. A shared pointer here would make that check fail.
  std::weak_ptr<engine::Texture2D> texture = picture.sprite->texture();
  manager->Close();
  EXPECT_FALSE(manager->IsShown());
  EXPECT_EQ(picture.sprite, nullptr);
  EXPECT_TRUE(texture.expired()) << "nothing else holds the picture";
}

// Covers two kinds of failure: /missing.png has no handler and is answered with 404, while
// /bad.png arrives whole but cannot be decoded.
TEST_F(QuorFBManagerTest, AFailedPictureIsLoggedAndLeavesNone)
{
  for (const char* path : {"/missing.png", "/bad.png"}) {
    // A good picture goes in first. Without it the sprite would be null from the start, and the
    // wait for null would succeed before the failing download had run.
    QuorSDKData::Instance().LoadFBData(InfoReply({}));
    manager->Show();
    auto& picture = At<engine::Image>("ShareObjs/Picture");
    ASSERT_TRUE(RunUntil([&] { return picture.sprite != nullptr; }));
    QuorSDKData::Instance().LoadFBData(InfoReply({}, path));
    manager->Refresh();
    ASSERT_TRUE(RunUntil([&] { return picture.sprite == nullptr; })) << path;
    EXPECT_TRUE(log.Contains("share picture " + server.Url(path))) << path;
    EXPECT_TRUE(manager->IsShown());
  }
}

TEST_F(QuorFBManagerTest, HidingStopsThePictureDownload)
{
  QuorSDKData::Instance().LoadFBData(InfoReply({}, "/slow.png"));
  manager->Show();
  manager->Hide();
  // Released only after Hide, so the download is unfinished when the page goes. No change is
  // expected and there is no condition to wait for; the fixed frames and the HTTP wait give a late
  // reply its chance to set the sprite.
  release = true;
  Frames(30);
  engine.Http().Wait(std::chrono::milliseconds(50));
  Frames(5);
  EXPECT_EQ(At<engine::Image>("ShareObjs/Picture").sprite, nullptr);
}

TEST_F(QuorFBManagerTest, WithoutFacebookDataThePageShowsNoInvitesAndNoPicture)
{
  manager->Show();
  Frames(3);
  EXPECT_TRUE(ShownRows().empty());
  EXPECT_EQ(At<engine::Image>("ShareObjs/Picture").sprite, nullptr);
  EXPECT_EQ(At<engine::Text>("RequestObjs/Count").text, "Friends invited: 0/0");
  // The streamed message is evaluated only when the check fails, so front is not called on an
  // empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
