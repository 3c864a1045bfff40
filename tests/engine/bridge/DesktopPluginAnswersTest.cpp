// What the desktop plugin answers and keeps: the outside log-in channel, the web view,
// the Facebook wrapper, the AppsFlyer tracker's analytics log and the notification store.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "base/LogCapture.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/bridge/DesktopPlugin.h"
#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeError.h"
#include "engine/bridge/NativeObject.h"
#include "engine/core/Component.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TestSupport.h"

namespace engine::bridge {
namespace {

using lumo::test::ReadFile;
using lumo::test::TempDir;
using lumo::test::WriteFile;
using Message = std::pair<std::string, std::string>;

// Stands in for the client's object "SdkBridge": keeps every message in arrival order.
class Receiver : public Component {
public:
  // Each entry is a pair of method name and text, so a single comparison checks which callbacks
  // came, in what order and with what content.
  std::vector<Message> received;

// #name turns the method's name into the recorded text, so a message cannot be stored under
// another name than the method that received it.
#define LUMO_RECEIVE(name) \
  void name(const std::string& text) { received.emplace_back(#name, text); }
  LUMO_RECEIVE(OnLoginCallBack)
  LUMO_RECEIVE(OnLogoutCallBack)
  LUMO_RECEIVE(OnExitCallBack)
  LUMO_RECEIVE(OnWebViewClosed)
  LUMO_RECEIVE(FBLoginSuccessCallBack)
  LUMO_RECEIVE(FBShareSuccessCallBack)
  LUMO_RECEIVE(FBGameRequestCallBack)
#undef LUMO_RECEIVE

  const MethodTable& Methods() const override
  {
    // The table links message names to methods. A new callback needs a LUMO_RECEIVE line and an
    // entry here; the static table is built once and shared by all receivers.
    static const auto table =
        MethodTable::Of<Receiver>({}, {{"OnLoginCallBack", &Receiver::OnLoginCallBack},
                                       {"OnLogoutCallBack", &Receiver::OnLogoutCallBack},
                                       {"OnExitCallBack", &Receiver::OnExitCallBack},
                                       {"OnWebViewClosed", &Receiver::OnWebViewClosed},
                                       {"FBLoginSuccessCallBack", &Receiver::FBLoginSuccessCallBack},
                                       {"FBShareSuccessCallBack", &Receiver::FBShareSuccessCallBack},
                                       {"FBGameRequestCallBack", &Receiver::FBGameRequestCallBack}});
    return table;
  }
};

class DesktopPluginAnswersTest : public ::testing::Test, protected lumo::test::EngineFixture {
protected:
  // Members are initialised in the order they are declared, so dir must stay above folders, which
  // is built from its path. The engine fixture is a base class and is therefore ready before the
  // receiver's object is created.
  DesktopPluginAnswersTest()
      : folders(dir / "assets", dir / "data", dir / "cache"),
        receiver(GameObject::Create(std::string(DesktopPlugin::kMessageTarget))->AddComponent<Receiver>())
  {
  }
  ~DesktopPluginAnswersTest() override
  {
    // The plugin and the analytics client are static and may hold paths inside dir, so they are
    // released here, before the members and their temporary folder go.
    Plugin::SetCurrent(nullptr);
    AnalyticsClient::SetCurrent(nullptr);
  }

  // Can be called several times in one test; each call puts a plugin with other settings in place
  // while the receiver stays the same.
  void Install(const std::string& settingsJson)
  {
    DesktopPlugin::Install(BuildSettings::Parse(settingsJson), folders);
  }
  // Delivers the messages posted so far and hands them over.
  std::vector<Message> Delivered()
  {
    Frames(1);
    // exchange leaves an empty list behind, so the next call returns only what arrived after this
    // one.
    return std::exchange(receiver->received, {});
  }

  TempDir dir;
  Folders folders;
  // Not owned: the game object holds the component, and the pointer is valid as long as the
  // fixture's world is.
  Receiver* receiver;
};

TEST_F(DesktopPluginAnswersTest, LoginAnswersTheOutsideChannelFromTheSettings)
{
  // The three cases are a successful log-in, a refusal with its own state and a missing state
  // setting, which is answered as state 1.
  const struct {
    const char* settings;
    int state;
    bool loggedIn;
  } cases[] = {
      {R"({"plugin.login.state": 0, "plugin.login.userId": "u-17", "plugin.login.session": "sess-0042",
           "plugin.login.platformId": "p9"})",
       0, true},
      {R"({"plugin.login.state": 2, "plugin.login.userId": "u-17", "plugin.login.platformId": "p9"})", 2,
       false},
      {R"({"plugin.login.userId": "u-17"})", 1, false},  // no outside log-in set up: it fails
  };
  for (const auto& c : cases) {
    Install(c.settings);
    // Capturing starts before the log-in so that everything logged while the call is made and its
    // answer delivered is searched for the session.
    base::LogCapture capture;
    CurrentActivity().Call("Login", {""});
    const std::vector<Message> messages = Delivered();
    ASSERT_EQ(messages.size(), 1u) << c.settings;
    EXPECT_EQ(messages[0].first, "OnLoginCallBack");
    const nlohmann::json answer = nlohmann::json::parse(messages[0].second);
    EXPECT_EQ(answer["loginstate"], c.state) << c.settings;
    EXPECT_EQ(answer["userId"], "u-17");
    // The answer carries the user id even when the log-in fails, but the plugin remembers it only
    // for state 0: otherwise IsLogin is false and GetUserId is empty.
    EXPECT_EQ(CurrentActivity().Call<bool>("IsLogin", {""}), c.loggedIn) << c.settings;
    EXPECT_EQ(CurrentActivity().Call<std::string>("GetUserId", {""}), c.loggedIn ? "u-17" : "") << c.settings;
    EXPECT_FALSE(capture.Contains("sess-0042")) << "the session is a secret of the log";
  }
  // Logging out ends the log-in.
  Install(std::string(std::begin(cases)->settings));
  CurrentActivity().Call("Login", {""});
  CurrentActivity().Call("Logout", {""});
  // The answer is compared as text. That works because nlohmann's default object type writes its
  // keys in alphabetical order: loginstate, platformId, session, userId.
  EXPECT_EQ(Delivered(),
            (std::vector<Message>{{"OnLoginCallBack", R"({"loginstate":0,"platformId":"p9",)"
                                                      R"("session":"sess-0042","userId":"u-17"})"},
                                  {"OnLogoutCallBack", "success"}}));
  EXPECT_FALSE(CurrentActivity().Call<bool>("IsLogin", {""}));
}

TEST_F(DesktopPluginAnswersTest, ExitAndWebViewAnswerInALaterFrame)
{
  Install("{}");
  CurrentActivity().Call("CloseWebView");
  EXPECT_TRUE(Delivered().empty()) << "no web view was open";

  CurrentActivity().Call("ShowWebView", {"http://127.0.0.1/help", 0.0f, 0.0f, 100.0f, 50.0f});
  CurrentActivity().Call("Exit", {""});
  // No frame has run since the calls, so the list must still be empty. Client code can rely on no
  // callback arriving before its own call has returned.
  EXPECT_TRUE(receiver->received.empty()) << "answered within the call";
  CurrentActivity().Call("CloseWebView");
  // The first close already ended the web view, so this one has no effect, and only one
  // OnWebViewClosed is expected below.
  CurrentActivity().Call("CloseWebView");
  EXPECT_EQ(Delivered(),
            (std::vector<Message>{{"OnExitCallBack", "success"}, {"OnWebViewClosed", "closed"}}));
  // The first entry is the close made while no web view was open: a call is recorded even when it
  // does nothing. The arguments show how whole floats are written, 100.0f as 100.
  EXPECT_EQ(DesktopPlugin::Calls().front().Text(), R"(com.marlow.Sdk.SDKBridgeActivity.CloseWebView())");
  EXPECT_EQ(DesktopPlugin::Calls()[1].Text(),
            R"(com.marlow.Sdk.SDKBridgeActivity.ShowWebView("http://127.0.0.1/help", 0, 0, 100, 50))");
}

TEST_F(DesktopPluginAnswersTest, FacebookWrapperAnswersOnlyWithItsAppIdSaveShareAndRequest)
{
  // Runs the same four calls against each set of settings, so differences in the answers come from
  // the settings alone. FBInit never adds a message of its own.
  const auto useAll = [] {
    const NativeObject facebook =
        Class(std::string(DesktopPlugin::kFacebookClass)).GetStaticObject("getInstance");
    facebook.Call("FBInit");
    facebook.Call("FBLogin");
    facebook.Call("FBShare", {"http://127.0.0.1/share", ""});
    facebook.Call("FBGameRequest", {"come and play"});
  };

  Install(R"({"facebook.userId": "fb-5", "facebook.invitedFriends": "[\"f1\",\"f2\"]"})");
  useAll();
  // A user id is configured but the app id is missing, so the log-in stays unanswered. Sharing and
  // the game request do not depend on the app id, and the friends setting is passed on as the text
  // it holds.
  EXPECT_EQ(Delivered(), (std::vector<Message>{{"FBShareSuccessCallBack", "success"},
                                               {"FBGameRequestCallBack", R"(["f1","f2"])"}}));

  Install(R"({"meta.com.facebook.sdk.ApplicationId": "1234", "facebook.userId": "fb-5",
              "facebook.userName": "Pat", "facebook.accessToken": "tok-998877",
              "facebook.invitedFriends": "[\"f1\"]"})");
  // Started after Install, so it covers the calls and the delivery of their answers, where the
  // token is sent to the client but must not appear in the log.
  base::LogCapture capture;
  useAll();
  const std::vector<Message> messages = Delivered();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].first, "FBLoginSuccessCallBack");
  const nlohmann::json user = nlohmann::json::parse(messages[0].second);
  EXPECT_EQ(user["id"], "fb-5");
  EXPECT_EQ(user["name"], "Pat");
  EXPECT_EQ(user["token"], "tok-998877");
  EXPECT_EQ(messages[1], Message("FBShareSuccessCallBack", "success"));
  EXPECT_EQ(messages[2], Message("FBGameRequestCallBack", R"(["f1"])"));
  EXPECT_FALSE(capture.Contains("tok-998877"));

  // Without a user or invited friends the player has cancelled: no answer.
  Install(R"({"meta.com.facebook.sdk.ApplicationId": "1234"})");
  useAll();
  // This time the app id is present, so the missing log-in answer is due to the missing user.
  // Sharing needs neither setting.
  EXPECT_EQ(Delivered(), (std::vector<Message>{{"FBShareSuccessCallBack", "success"}}));
}

TEST_F(DesktopPluginAnswersTest, AppsFlyerCallsGoToTheAnalyticsLogWithTheDevKeyMasked)
{
  const std::filesystem::path file = dir / "analytics.jsonl";
  AnalyticsClient::SetCurrent(std::make_unique<AnalyticsClient>(file));
  Install("{}");
  const std::string devKey = "af-dev-key-5f3a9";
  const NativeObject tracker =
      Class(std::string(DesktopPlugin::kAppsFlyerClass)).GetStaticObject("getInstance");
  base::LogCapture capture;
  // The key is handed over as the second argument, here and in the next call, so both places where
  // it could reach the file are covered.
  tracker.Call("trackAppLaunch", {std::string(DesktopPlugin::kActivityClass), devKey});
  tracker.Call("startTracking", {std::string(DesktopPlugin::kApplicationClass), devKey});
  tracker.Call("setDebugLog", {true});
  tracker.Call("trackEvent", {std::string(DesktopPlugin::kActivityClass), "af_purchase",
                              R"({"af_revenue":"0.99","af_currency":"USD","af_content_id":"7"})"});
  // With empty settings the default identifier is returned. The query is also logged like the
  // other calls, which makes it the fifth line.
  EXPECT_EQ(tracker.Call<std::string>("getAppsFlyerUID", {std::string(DesktopPlugin::kActivityClass)}),
            DesktopPlugin::kDefaultAppsFlyerUid);

  // The client is still current and open at this point, so its lines must reach the file as they
  // are written, not when it is closed.
  const std::string text = ReadFile(file);
  EXPECT_EQ(text.find(devKey), std::string::npos) << text;
  EXPECT_FALSE(capture.Contains(devKey));
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(nlohmann::json::parse(line));
  }
  ASSERT_EQ(lines.size(), 5u);
  std::vector<std::string> methods;
  for (const nlohmann::json& line : lines) {
    EXPECT_EQ(line["name"], DesktopPlugin::kAppsFlyerEvent);
    methods.push_back(line["attrs"]["method"]);
  }
  EXPECT_EQ(methods, (std::vector<std::string>{"trackAppLaunch", "startTracking", "setDebugLog", "trackEvent",
                                               "getAppsFlyerUID"}));
  // Arguments are logged as arg0, arg1 and so on. The key is the whole of arg1, so the value is
  // exactly the mask.
  EXPECT_EQ(lines[0]["attrs"]["arg1"], base::Log::kMask);
  // Arguments are stored as text whatever their type, so the boolean appears as the string "true".
  EXPECT_EQ(lines[2]["attrs"]["arg0"], "true");
  // The map text is kept as given, so its order survives.
  EXPECT_EQ(lines[3]["attrs"]["arg2"], R"({"af_revenue":"0.99","af_currency":"USD","af_content_id":"7"})");
}

// The notification store, read back from its file.
class DesktopPluginNotificationTest : public DesktopPluginAnswersTest {
protected:
  // Runs after the base constructor, so folders is ready. The plugin has to be installed before
  // any test makes a class handle.
  DesktopPluginNotificationTest() { Install("{}"); }

  std::filesystem::path StoreFile() const
  {
    return dir / "data" / std::string(DesktopPlugin::kNotificationsFile);
  }
  // Reads the file anew each time, so the tests see what was really saved and not a copy the
  // plugin keeps in memory. The plugin's own parser also checks the form of the file.
  nlohmann::json Stored() const { return DesktopPlugin::ParseNotificationStore(ReadFile(StoreFile())); }
  std::vector<int> StoredIds() const
  {
    std::vector<int> ids;
    for (const nlohmann::json& entry : Stored()) {
      ids.push_back(entry["id"]);
    }
    return ids;
  }
  static void Add(int id, const std::string& time, int repeatType)
  {
    Notifications().CallStatic("addLocalNotification", {id, "Title", "Come back", time, repeatType, 0});
  }
  // Gives the form the store uses, such as "2030-01-01 08:00:00". It carries no time zone, so the
  // moment must be converted to local time. The text needs 19 characters and a terminator, well
  // within the 32 provided.
  static std::string LocalText(std::chrono::system_clock::time_point moment)
  {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
  }

  // Made at each use: making a class handle needs the installed plugin.
  static NativeClass Notifications() { return Class(std::string(DesktopPlugin::kNotificationClass)); }
};

TEST_F(DesktopPluginNotificationTest, AddReplacesTheSameIdAndRemoveEmptiesTheStore)
{
  Add(1, "2030-01-01 08:00:00", 4);
  Add(2, "2030-01-01 09:00:00", 4);
  Add(1, "2030-01-02 10:30:00", 6);
  // The replaced entry moves to the end instead of keeping its place, which is why id 1 is looked
  // up at index 1 below.
  EXPECT_EQ(StoredIds(), (std::vector<int>{2, 1}));
  EXPECT_EQ(Stored()[1]["time"], "2030-01-02 10:30:00");
  EXPECT_EQ(Stored()[1]["repeatType"], 6);
  EXPECT_FALSE(std::filesystem::exists(StoreFile().string() + ".tmp"))
      << "the temporary file is renamed away";

  Notifications().CallStatic("removeLocalNotifications");
  EXPECT_TRUE(StoredIds().empty());
}

TEST_F(DesktopPluginNotificationTest, ClearDropsOnlyOneShotNotificationsThatAreDue)
{
  const auto now = std::chrono::system_clock::now();
  // Two hours either way keeps the test independent of its running time and leaves a margin over a
  // one-hour clock change.
  const std::string past = LocalText(now - std::chrono::hours(2));
  const std::string future = LocalText(now + std::chrono::hours(2));
  Add(1, past, DesktopPlugin::kNoRepeat);    // shown: cleared
  Add(2, future, DesktopPlugin::kNoRepeat);  // not yet due
  Add(3, past, 4);                           // repeats daily: stays scheduled
  // A time that cannot be read says nothing about whether the notification is due, so the entry is
  // kept and a warning logged.
  Add(4, "not a time", DesktopPlugin::kNoRepeat);
  base::LogCapture capture;
  Notifications().CallStatic("clearLocalNotification");
  EXPECT_EQ(StoredIds(), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(capture.Contains("not a local date and time"));
}

TEST_F(DesktopPluginNotificationTest, ACorruptStoreIsSetAsideAndStartsEmpty)
{
  // The four texts fail at different depths: not JSON at all, a list that is an object, an entry
  // whose id is text, and a root that is an array. A file may be valid JSON and still be rejected.
  for (const char* bad :
       {"{not json", R"({"notifications": {}})", R"({"notifications": [{"id": "1"}]})", "[]"}) {
    WriteFile(StoreFile(), bad);
    base::LogCapture capture;
    Add(9, "2030-01-01 08:00:00", 4);
    EXPECT_EQ(StoredIds(), (std::vector<int>{9})) << bad;
    // The rejected file is kept byte for byte under the suffix. Each round finds its own text
    // there, so a newer rejected file replaces the one set aside before.
    EXPECT_EQ(ReadFile(StoreFile().string() + std::string(DesktopPlugin::kCorruptSuffix)), bad);
    EXPECT_TRUE(capture.Contains("set aside")) << bad;
  }
}

TEST_F(DesktopPluginNotificationTest, AStoreThatCannotBeWrittenIsANativeError)
{
  // A file where the persistent data folder should be: nothing can be written under it.
  std::filesystem::remove_all(dir / "data");
  WriteFile(dir / "data", "not a folder");
  // The write failure must reach the caller as the bridge's own error type; a filesystem exception
  // passing straight through would not satisfy this check.
  EXPECT_THROW(Add(1, "2030-01-01 08:00:00", 4), NativeError);
}

}  // namespace
}  // namespace engine::bridge
