/*
 * Drives the desktop plugin through the calls a client uses: Class, CallStatic, Call and
 * CurrentActivity, which find the plugin that was made current. The first fixture installs it over
 * a temporary assets folder and parsed settings, so asset reads, version and meta-data answers can
 * be compared with known input. A table then makes the contract's calls one at a time and checks
 * the answer, the recorded call and the log line. The last fixture adds an engine that runs
 * frames, because Init is answered by a message in a later frame. Both fixtures clear the current
 * plugin at the end, so no installation carries over into another test.
 */
#include "engine/bridge/DesktopPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "base/LogCapture.h"
#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeError.h"
#include "engine/bridge/NativeObject.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TestSupport.h"

namespace engine::bridge {
namespace {

using lumo::test::TempDir;
using lumo::test::WriteFile;

// The version code is a JSON number and the other values are strings, matching the kinds the tests
// read back. A meta-data key is stored with the prefix "meta." but asked for without it:
// getMetaData with QuorSdkChanel finds meta.QuorSdkChanel and answers "3".
constexpr const char* kSettings = R"({
  "app.versionName": "2.3.4", "app.versionCode": 234, "app.packageName": "com.example.desk",
  "meta.QuorSdkChanel": "3"
})";

// The desktop plugin over a packaged assets folder of its own.
class DesktopPluginTest : public ::testing::Test {
protected:
  // Relies on the declaration order of the members: dir must exist before assets is built from it,
  // and assets before folders takes it.
  DesktopPluginTest() : assets(dir / "assets"), folders(assets, dir / "data", dir / "cache")
  {
    // Install also makes the plugin current, which is why the tests never hold it themselves.
    DesktopPlugin::Install(BuildSettings::Parse(kSettings), folders);
  }
  // The body runs before the members are destroyed, so the plugin is dropped while the temporary
  // folder it was installed over still exists.
  ~DesktopPluginTest() override { Plugin::SetCurrent(nullptr); }

  // Uses the untyped call so that the caller sees the Value itself. A typed call would refuse a
  // none answer instead of returning it.
  static Value ReadAsset(const std::string& path)
  {
    return Class("com.marlow.tools.ReadAsset").CallStatic("readAssetData", {path});
  }

  TempDir dir;
  std::filesystem::path assets;
  Folders folders;
  // Constructed before the constructor body runs, so lines logged by Install are captured too. The
  // version test's check for an empty log therefore covers the installation as well.
  base::LogCapture log;
};

// Copies by the string's length, so zero bytes inside the text are kept.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST_F(DesktopPluginTest, ReadAssetAnswersTheFileBytes)
{
  // The explicit length keeps what follows the embedded zero: 16 characters of JSON, then the
  // bytes 0, 0xff and newline, 19 in all. Without it the string would stop at 16, and a reader
  // that cuts at a zero byte would go unnoticed.
  const std::string binary("{\"isTest\":false}\0\xff\n", 19);
  WriteFile(assets / "Config.txt", binary);
  WriteFile(assets / "Texture/bg/home.png", "png");
  WriteFile(assets / "empty.txt", "");

  EXPECT_EQ(ReadAsset("Config.txt"), Value(BytesOf(binary)));
  // A leading "./" and a doubled slash still name the same asset.
  EXPECT_EQ(ReadAsset("./Texture//bg/home.png"), Value(BytesOf("png")));
  EXPECT_EQ(ReadAsset("empty.txt"), Value(Bytes{})) << "an empty file is empty bytes, not none";
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DesktopPluginTest, ReadAssetAnswersNoneForWhatIsNotAFile)
{
  WriteFile(assets / "Texture/bg/home.png", "png");
  // Three ways of not being a file: absent from the root, an existing folder, and absent from an
  // existing folder. They answer none quietly, unlike the refused paths of the next test, which
  // log an error.
  for (const char* path : {"Config.txt", "Texture", "Texture/bg/missing.png"}) {
    EXPECT_TRUE(ReadAsset(path).IsNone()) << path;
  }
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DesktopPluginTest, ReadAssetRefusesPathsLeavingThePackagedAssets)
{
  // The file really exists, so a none answer for it comes from the refusal and not from a failed
  // lookup.
  WriteFile(dir / "outside.txt", "not an asset");
  WriteFile(assets / "Config.txt", "{}");
  // "Texture/../../outside.txt" starts inside but ends one level above the assets, since the first
  // ".." only cancels Texture. An absolute path is refused even when it points at a packaged file,
  // and so is the empty path.
  for (const std::string& path :
       {std::string("../outside.txt"), std::string("Texture/../../outside.txt"),
        (dir / "outside.txt").string(), (assets / "Config.txt").string(), std::string()}) {
    // A fresh capture for each path, so that the count of one error belongs to this path alone.
    base::LogCapture capture;
    EXPECT_TRUE(ReadAsset(path).IsNone()) << path;
    ASSERT_EQ(capture.Errors().size(), 1u) << path;
    EXPECT_NE(capture.Errors()[0].find("readAssetData: refused"), std::string::npos) << capture.Errors()[0];
  }
}

TEST_F(DesktopPluginTest, VersionAndPackageComeFromTheBuildSettings)
{
  // This handle is used again after the plugin is replaced below, and must then answer from the
  // new plugin.
  const NativeClass activity = Class("com.marlow.Sdk.SDKBridgeActivity");
  EXPECT_EQ(activity.CallStatic<std::string>("GetVersionName"), "2.3.4");
  EXPECT_EQ(activity.CallStatic<int>("GetVersionCode"), 234);
  EXPECT_EQ(activity.CallStatic<std::string>("GetPackageName"), "com.example.desk");
  EXPECT_TRUE(log.Lines().empty());

  // Replaces the installed plugin with one that has no settings. The getters must still answer,
  // with the default of their kind, and log the name of each missing setting.
  Plugin::SetCurrent(DesktopPlugin::Create(BuildSettings::Parse("{}"), folders));
  EXPECT_EQ(activity.CallStatic<std::string>("GetVersionName"), "");
  EXPECT_EQ(activity.CallStatic<int>("GetVersionCode"), 0);
  EXPECT_EQ(activity.CallStatic<std::string>("GetPackageName"), "");
  for (const char* name : {"app.versionName", "app.versionCode", "app.packageName"}) {
    EXPECT_TRUE(log.Contains(std::string("the build setting ") + name + " is not set")) << name;
  }
}

TEST_F(DesktopPluginTest, MetaDataComesFromTheBuildSettingsAndIsEmptyWhenAbsent)
{
  const NativeObject activity = CurrentActivity();
  EXPECT_EQ(activity.ClassName(), DesktopPlugin::kActivityClass);
  EXPECT_EQ(activity.Call<std::string>("getMetaData", {"QuorSdkChanel"}), "3");
  // An absent key is an ordinary answer, not a NativeError.
  EXPECT_EQ(activity.Call<std::string>("getMetaData", {"com.facebook.sdk.ApplicationId"}), "");
  EXPECT_EQ(activity.Call<std::string>("getMetaData", {""}), "");
}

TEST_F(DesktopPluginTest, MistakenCallsAreNativeErrors)
{
  const NativeObject activity = CurrentActivity();
  // An unknown class already fails in Class, before a method is named. The next three get as far
  // as the call and fail on the method name, the argument's kind and the argument count.
  EXPECT_THROW(Class("com.marlow.tools.ReadAssets"), NativeError);
  EXPECT_THROW(Class("com.marlow.tools.ReadAsset").CallStatic("readAsset", {"Config.txt"}), NativeError);
  EXPECT_THROW(Class("com.marlow.tools.ReadAsset").CallStatic("readAssetData", {7}), NativeError);
  EXPECT_THROW(Class("com.marlow.tools.ReadAsset").CallStatic("readAssetData"), NativeError);
  // The activity's version getters are static, its meta-data getter is not.
  EXPECT_THROW(activity.Call("GetVersionName"), NativeError);
  EXPECT_THROW(Class("com.marlow.Sdk.SDKBridgeActivity").CallStatic("getMetaData", {"QuorSdkKey"}),
               NativeError);
  // An int price where the contract boxes a float.
  EXPECT_THROW(activity.Call("Pay", {"r1", 6, "Diamonds", 1, "", "", ""}), NativeError);
  EXPECT_THROW(activity.Call("FBInit"), NativeError) << "the Facebook wrapper is its own object";
}

// Every call of the contract is present with its signature, answers its kind's default when
// nothing was set up, and is recorded once with its arguments, secrets of the log masked.
TEST_F(DesktopPluginTest, EveryCallOfTheContractIsRecordedWithSecretsMasked)
{
  Engine engine(std::make_unique<VirtualClock>());  // some calls answer by message
  // Passed wherever the contract takes a string. It is registered as a secret before the first
  // call, so finding it later in a record or log line means that masking was missed.
  const std::string a = "arg-marker-secret";
  base::Log::AddSecret(a);
  const NativeObject activity = CurrentActivity();
  const NativeObject facebook = Class("com.marlow.quorfbsdk.QuorFbSDK").GetStaticObject("getInstance");
  const NativeClass notification = Class("com.marlow.Sdk.Notification.LocalNotification");
  const struct {
    std::string method;
    // Held back as a function so that the loop can clear the records and start a capture before
    // the call is made.
    std::function<Value()> call;
    // Written as {} for a call that answers nothing, which gives a none Value.
    Value answer;
  } cases[] = {
      {"Login", [&] { return activity.Call("Login", {a}); }, {}},
      {"Logout", [&] { return activity.Call("Logout", {a}); }, {}},
      {"Exit", [&] { return activity.Call("Exit", {a}); }, {}},
      {"Pay",
       [&] {
         return activity.Call("Pay", {a, 6.0f, a, 1, a, a, a});
       },
       {}},
      {"SetRoleData",
       [&] {
         return activity.Call("SetRoleData", {a, a, a, a, a, a, a});
       },
       {}},
      {"CreateRole",
       [&] {
         return activity.Call("CreateRole", {a, a, a, a, a, a});
       },
       {}},
      {"UserLvUp",
       [&] {
         return activity.Call("UserLvUp", {a, a, a, a, a, a, a});
       },
       {}},
      {"SetExtraData", [&] { return activity.Call("SetExtraData", {a}); }, {}},
      {"ShowUserCenter", [&] { return activity.Call("ShowUserCenter", {a}); }, {}},
      {"ShowWebView",
       [&] {
         return activity.Call("ShowWebView", {a, 0.0f, 0.0f, 1.0f, 1.0f});
       },
       {}},
      {"CloseWebView", [&] { return activity.Call("CloseWebView"); }, {}},
      {"IsLogin", [&] { return activity.Call("IsLogin", {a}); }, Value(false)},
      {"GetUserId", [&] { return activity.Call("GetUserId", {a}); }, Value("")},
      {"ShowFbShare", [&] { return activity.Call("ShowFbShare"); }, {}},
      {"ShowFbInvite",
       [&] {
         return activity.Call("ShowFbInvite", {a, a});
       },
       {}},
      {"CheckCrash",
       [&] {
         return activity.Call("CheckCrash", {a, a});
       },
       {}},
      {"AppsFlyerTracking",
       [&] {
         return activity.Call("AppsFlyerTracking", {a, a});
       },
       {}},
      {"addLocalNotification",
       [&] {
         return notification.CallStatic("addLocalNotification", {1, a, a, a, 4, 0});
       },
       {}},
      {"removeLocalNotifications", [&] { return notification.CallStatic("removeLocalNotifications"); }, {}},
      {"clearLocalNotification", [&] { return notification.CallStatic("clearLocalNotification"); }, {}},
      {"FBInit", [&] { return facebook.Call("FBInit"); }, {}},
      {"FBLogin", [&] { return facebook.Call("FBLogin"); }, {}},
      {"FBShare",
       [&] {
         return facebook.Call("FBShare", {a, a});
       },
       {}},
      {"FBGameRequest", [&] { return facebook.Call("FBGameRequest", {a}); }, {}},
      {"FBLogout", [&] { return facebook.Call("FBLogout"); }, {}},
      {"FBLogPurchases",
       [&] {
         return facebook.Call("FBLogPurchases", {0.99f, a});
       },
       {}},
      {"FBLogLogin",
       [&] {
         return facebook.Call("FBLogLogin", {a, a});
       },
       {}},
      {"FBLogLevelUp", [&] { return facebook.Call("FBLogLevelUp", {3}); }, {}},
      {"FBLogger",
       [&] {
         return facebook.Call("FBLogger", {a, a});
       },
       {}},
  };
  for (const auto& c : cases) {
    base::LogCapture capture;
    // The records are shared by the whole plugin class, so they are emptied first. Otherwise the
    // count below would include earlier rows.
    DesktopPlugin::ClearCalls();
    EXPECT_EQ(c.call(), c.answer) << c.method;
    const std::vector<DesktopPlugin::CallRecord> calls = DesktopPlugin::Calls();
    // Stops the test here on a wrong count, because the next lines read calls[0].
    ASSERT_EQ(calls.size(), 1u) << c.method;
    EXPECT_EQ(calls[0].method, c.method);
    for (const std::string& arg : calls[0].args) {
      EXPECT_EQ(arg.find(a), std::string::npos) << calls[0].Text();
    }
    // The dot and the bracket pin the whole method name: ".Login(" is not found in a line for
    // FBLogin or IsLogin.
    EXPECT_TRUE(capture.Contains("." + c.method + "(")) << c.method;
    for (const std::string& line : capture.Lines()) {
      EXPECT_EQ(line.find(a), std::string::npos) << line;
    }
  }
}

// Stands in for the client's receiver of the plugin's messages.
class SdkBridgeReceiver : public Component {
public:
  // Keeps the messages in order of arrival, so a test can check their number as well as their
  // text.
  std::vector<std::string> received;
  void OnInitCallBack(const std::string& info) { received.push_back(info); }
  // Messages name their method by text, and this table ties "OnInitCallBack" to the member
  // function. It is built on first use and then shared by all instances.
  const MethodTable& Methods() const override
  {
    static const auto table =
        MethodTable::Of<SdkBridgeReceiver>({}, {{"OnInitCallBack", &SdkBridgeReceiver::OnInitCallBack}});
    return table;
  }
};

// The plugin with an engine running frames, to deliver its messages.
class DesktopPluginInitTest : public ::testing::Test, protected lumo::test::EngineFixture {
protected:
  // The engine fixture is a base class, so it is ready before the plugin is installed and is still
  // there when the destructor body clears it. Default folders are enough because no asset is read.
  DesktopPluginInitTest() { DesktopPlugin::Install(BuildSettings::Parse("{}"), Folders()); }
  ~DesktopPluginInitTest() override { Plugin::SetCurrent(nullptr); }
};

TEST_F(DesktopPluginInitTest, InitAnswersOnInitCallBackToSdkBridgeInALaterFrame)
{
  // The object must carry the plugin's target name, since the message is addressed by that name.
  auto* receiver =
      GameObject::Create(std::string(DesktopPlugin::kMessageTarget))->AddComponent<SdkBridgeReceiver>();
  EXPECT_EQ(CurrentActivity().Call("Init", {""}), Value());
  EXPECT_TRUE(receiver->received.empty()) << "answered within the call";
  engine.Advance(1.0 / 45);
  EXPECT_EQ(receiver->received, (std::vector<std::string>{"success"}));
  // A second step shows that the message was delivered once and is not sent again.
  engine.Advance(1.0 / 45);
  EXPECT_EQ(receiver->received.size(), 1u);
}

}  // namespace
}  // namespace engine::bridge
