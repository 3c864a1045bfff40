// The platform bridges' calls into the app's plugin: names, argument kinds and order, the
// answers read back, and failures of the native side reaching the caller.
#include "game/sdk/bridge/AndroidSdkBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/bridge/DesktopPlugin.h"
#include "engine/bridge/NativeError.h"
#include "engine/bridge/Plugin.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "game/sdk/bridge/IosSdkBridge.h"
#include "support/GameFixture.h"

namespace {

using engine::bridge::DesktopPlugin;
using QuorSDK::AndroidSdkBridge;

class AndroidSdkBridgeTest : public ::testing::Test, protected lumo::test::GameFixture {};

// Pairs each operation with the record it must leave. Texts are recorded in quotes and numbers
// bare, so the expected record fixes the kind of each argument as well as its place: in Pay the
// count 2 is a number, while in SetRoleData "12" is a text.
TEST_F(AndroidSdkBridgeTest, EveryOperationCallsTheActivityWithItsArgumentsInOrder)
{
  AndroidSdkBridge bridge;
  const struct {
    // Stored as a function and run inside the loop, after the earlier records have been cleared.
    std::function<void()> call;
    const char* record;
  } cases[] = {
      {[&] { bridge.Init(""); }, R"(Init(""))"},
      {[&] { bridge.Login(""); }, R"(Login(""))"},
      {[&] { bridge.Logout(""); }, R"(Logout(""))"},
      {[&] { bridge.Exit(""); }, R"(Exit(""))"},
      {[&] { bridge.Pay("r9", 4.99f, "Gems", 2, "cb", "http://127.0.0.1/pay", "x"); },
       R"(Pay("r9", 4.99, "Gems", 2, "cb", "http://127.0.0.1/pay", "x"))"},
      {[&] { bridge.SetRoleData("u7", "Kim", "12", "3", "s1", "Lake", "x"); },
       R"(SetRoleData("u7", "Kim", "12", "3", "s1", "Lake", "x"))"},
      {[&] { bridge.CreateRole("u7", "Kim", "1", "s1", "Lake", "x"); },
       R"(CreateRole("u7", "Kim", "1", "s1", "Lake", "x"))"},
      {[&] { bridge.UserLvUp("u7", "Kim", "13", "3", "s1", "Lake", "x"); },
       R"(UserLvUp("u7", "Kim", "13", "3", "s1", "Lake", "x"))"},
      {[&] { bridge.SetExtraData(R"({"a":1})"); }, R"(SetExtraData("{"a":1}"))"},
      {[&] { bridge.ShowUserCenter("me"); }, R"(ShowUserCenter("me"))"},
      {[&] { bridge.ShowWebView("http://127.0.0.1/w", 1.5f, 2.0f, 300.0f, 200.0f); },
       R"(ShowWebView("http://127.0.0.1/w", 1.5, 2, 300, 200))"},
      {[&] { bridge.CloseWebView(); }, "CloseWebView()"},
      {[&] { bridge.ShowFbShare(); }, "ShowFbShare()"},
      {[&] { bridge.ShowFbInvite("app", "img"); }, R"(ShowFbInvite("app", "img"))"},
      {[&] { bridge.CheckCrash("k", "p"); }, R"(CheckCrash("k", "p"))"},
      {[&] { bridge.AppsFlyerTracking("af_login", "{}"); }, R"(AppsFlyerTracking("af_login", "{}"))"},
  };
  const std::string prefix = std::string(AndroidSdkBridge::kActivityClass) + ".";
  for (const auto& c : cases) {
    // Without this the records of earlier cases would add up, and the check for exactly one call
    // would fail from the second case on.
    DesktopPlugin::ClearCalls();
    c.call();
    const auto calls = DesktopPlugin::Calls();
    ASSERT_EQ(calls.size(), 1u) << c.record;
    EXPECT_EQ(calls[0].Text(), prefix + c.record);
  }
}

// Checks the answers against a manifest with known values: version and package come from static
// calls, metadata and login state from the bridge object.
TEST_F(AndroidSdkBridgeTest, AnswersAreReadBackAndANoneTextIsEmpty)
{
  // Installing again replaces the fixture's plugin. The two login settings decide how the plugin
  // answers a later Login, here with success and the user u-17.
  DesktopPlugin::Install(engine::BuildSettings::Parse(R"({"app.versionName": "2.0.1", "app.versionCode": 201,
      "app.packageName": "com.marlow.pql", "meta.QuorSdkKey": "k", "plugin.login.state": 0,
      "plugin.login.userId": "u-17"})"),
                         engine::Services::GetFolders());
  AndroidSdkBridge bridge;
  EXPECT_EQ(AndroidSdkBridge::GetVersionName(), "2.0.1");
  EXPECT_EQ(AndroidSdkBridge::GetVersionCode(), 201);
  EXPECT_EQ(AndroidSdkBridge::GetPackageName(), "com.marlow.pql");
  EXPECT_EQ(bridge.GetMetaData("QuorSdkKey"), "k");
  // A key that the manifest lacks gives an empty text and no error, so a caller cannot tell it
  // from an empty value.
  EXPECT_EQ(bridge.GetMetaData("absent"), "");
  // Asked before Login as well, to show that the answers below come from the login and not from
  // the settings alone.
  EXPECT_FALSE(bridge.IsLogin(""));
  EXPECT_EQ(bridge.UserId(""), "");
  bridge.Login("");
  EXPECT_TRUE(bridge.IsLogin(""));
  EXPECT_EQ(bridge.UserId(""), "u-17");

  // A plugin answering the platform's null for a text.
  engine::bridge::Plugin::Current().AddInstance(
      AndroidSdkBridge::kActivityClass, "getMetaData", {engine::bridge::Value::Kind::String},
      [](const std::vector<engine::bridge::Value>&) { return engine::bridge::Value(); });
  // The same key gave "k" above. The empty text now comes from the null answer, which the bridge
  // turns into "" instead of failing.
  EXPECT_EQ(bridge.GetMetaData("QuorSdkKey"), "");
}

// Takes the failures in turn: arguments that do not fit, an answer of the wrong kind, an error
// thrown by the native code, and no plugin at all. Each must reach the caller as a NativeError.
TEST_F(AndroidSdkBridgeTest, NativeFailuresReachTheCaller)
{
  AndroidSdkBridge bridge;
  engine::bridge::Plugin::Current().AddInstance(AndroidSdkBridge::kActivityClass, "Pay", {},
                                                [](const std::vector<engine::bridge::Value>&) {
                                                  return engine::bridge::Value();
                                                });  // a plugin whose Pay takes other arguments
  EXPECT_THROW(bridge.Pay("r", 1.0f, "i", 1, "c", "u", "x"), engine::bridge::NativeError);
  // Here the argument fits and the call is made. It is reading the answer that fails, since "yes"
  // is not converted to true.
  engine::bridge::Plugin::Current().AddInstance(
      AndroidSdkBridge::kActivityClass, "IsLogin", {engine::bridge::Value::Kind::String},
      [](const std::vector<engine::bridge::Value>&) { return engine::bridge::Value("yes"); });
  EXPECT_THROW(bridge.IsLogin(""), engine::bridge::NativeError) << "a text is not a bool";
  engine::bridge::Plugin::Current().AddInstance(
      AndroidSdkBridge::kActivityClass, "ShowUserCenter", {engine::bridge::Value::Kind::String},
      [](const std::vector<engine::bridge::Value>&) -> engine::bridge::Value {
        throw engine::bridge::NativeError("java.lang.IllegalStateException: no user");
      });
  EXPECT_THROW(bridge.ShowUserCenter(""), engine::bridge::NativeError);

  // Has to come last, because the steps above register their handlers on the current plugin.
  // Object calls and static calls must both fail without one.
  engine::bridge::Plugin::SetCurrent(nullptr);
  EXPECT_THROW(bridge.Login(""), engine::bridge::NativeError);
  EXPECT_THROW(AndroidSdkBridge::GetVersionName(), engine::bridge::NativeError);
}

// With no plugin the Android bridge throws, whereas this one does nothing and answers with
// defaults: false, an empty text or 0. Callers can therefore use it without a plugin in place.
TEST(IosSdkBridgeTest, EveryOperationIsInertWithoutAnyPlugin)
{
  engine::bridge::Plugin::SetCurrent(nullptr);
  QuorSDK::IosSdkBridge bridge;
  bridge.Init("");
  bridge.Login("");
  bridge.Pay("r", 1.0f, "i", 1, "c", "u", "x");
  bridge.ShowWebView("http://127.0.0.1/", 0, 0, 1, 1);
  EXPECT_FALSE(bridge.IsLogin(""));
  EXPECT_EQ(bridge.UserId("u"), "");
  EXPECT_EQ(bridge.GetMetaData("QuorSdkKey"), "");
  EXPECT_EQ(bridge.GetInfoValue("CFBundleVersion"), "");
  EXPECT_EQ(QuorSDK::IosSdkBridge::GetVersionName(), "");
  EXPECT_EQ(QuorSDK::IosSdkBridge::GetVersionCode(), 0);
}

}  // namespace
