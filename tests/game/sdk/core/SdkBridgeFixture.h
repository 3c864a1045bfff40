#pragma once
// A client process state for the SDK core: a plugin that records the calls the SDK makes
// (the activity, the Facebook wrapper and the AppsFlyer tracker) and answers getMetaData
// from `meta`, an SDK server stand-in on loopback that records every post and answers each
// page from a queue of replies, and a game call-back and click mask that record what the
// SDK tells the game.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/DesktopPlugin.h"
#include "engine/bridge/Plugin.h"
#include "engine/bridge/Value.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "engine/io/Folders.h"
#include "engine/net/HttpClient.h"
#include "game/sdk/core/IQuorSDKCallBack.h"
#include "game/sdk/core/IQuorSDKClickMask.h"
#include "game/sdk/core/SDKConfig.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/QuorMutiLanguage.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"

namespace lumo::test {

class RecordingCallBack : public QuorSDK::IQuorSDKCallBack {
public:
  void OnInitCallBack(const std::string& info) override { calls.push_back("OnInitCallBack " + info); }
  void OnLoginCallBack(const std::string& info) override { calls.push_back("OnLoginCallBack " + info); }
  void OnLogoutCallBack(const std::string& info) override { calls.push_back("OnLogoutCallBack " + info); }
  void OnExitCallBack(const std::string& info) override { calls.push_back("OnExitCallBack " + info); }
  void OnFBShareInfoChangedCallBack(const std::string& info) override
  {
    calls.push_back("OnFBShareInfoChangedCallBack " + info);
  }
  void ShowUpdate(const std::string& tUpdateUrl, const std::string& tUpdateDesc, bool tIsForceUpdate,
                  bool tIsNeedUpdate, const std::string& tUpdateTitle) override
  {
    calls.push_back("ShowUpdate " + tUpdateUrl + "|" + tUpdateDesc + "|" + (tIsForceUpdate ? "1" : "0") +
                    "|" + (tIsNeedUpdate ? "1" : "0") + "|" + tUpdateTitle);
  }
  void OnFiveStarInfoChangedCallBack(const std::string& info) override
  {
    calls.push_back("OnFiveStarInfoChangedCallBack " + info);
  }

  std::vector<std::string> calls;
};

class RecordingMask : public QuorSDK::IQuorSDKClickMask {
public:
  void ShowClickMask() override { ++shown; }
  void HideClickMask() override { ++hidden; }
  int shown = 0;
  int hidden = 0;
};

class SdkBridgeFixture : public ::testing::Test, public GameFixture {
protected:
  using Fields = std::vector<std::pair<std::string, std::string>>;
  struct Post {
    std::string path;
    Fields fields;
  };
  struct Reply {
    int status = 200;
    std::string body;
  };

  static constexpr const char* kActivity = "com.marlow.Sdk.SDKBridgeActivity";
  static constexpr const char* kFacebook = "com.marlow.quorfbsdk.QuorFbSDK";
  static constexpr const char* kTracker = "com.appsflyer.AppsFlyerLib";

  SdkBridgeFixture();
  ~SdkBridgeFixture() override;

  // Replies `page` ("Init.php", "GetSdkBaseUrl.php") gives, in turn; the last one stays.
  void Answer(const std::string& page, std::vector<Reply> replies);
  std::vector<Post> Posts(const std::string& page) const;
  std::vector<Post> AllPosts() const;
  // Runs frames at the current virtual time until `done`; fails the test after ~10 s.
  void PumpUntil(const std::function<bool()>& done, const std::string& what);
  // Runs frames until no request is in flight... approximated by `count` posts to `page`
  // and one more frame for the handler.
  void PumpUntilPosts(const std::string& page, std::size_t count);

  // Plugin calls as "Class.method(arg|arg)" with the class shortened to its last name.
  std::vector<std::string> PluginCalls(const std::string& prefix) const;

  // The bridge started for the game's call-back with the plugin's channel `chanel`.
  QuorSDK::SdkBridge& StartBridge(int chanel);

  static std::string FieldValue(const Fields& fields, const std::string& name);
  static std::vector<std::string> FieldNames(const Fields& fields);

  std::string BaseUrlReply() const;
  // Fresh SDK data and configuration, with the SDK server's address already known.
  void ResetSdkData();

  RecordingCallBack callBack;
  RecordingMask mask;
  std::map<std::string, std::string> meta;
  // Whether the activity's Init answers with the message OnInitCallBack, as the phone does.
  bool answerInit = false;
  std::vector<std::string> pluginCalls;
  std::string key;
  LoopbackHttpServer server;

private:
  void Record(const std::string& className, const std::string& method,
              engine::bridge::Plugin::Parameters kinds, engine::bridge::Value answer = {});

  mutable std::mutex mutex_;
  std::vector<Post> posts_;
  std::map<std::string, std::deque<Reply>> replies_;
  engine::bridge::Plugin* plugin_ = nullptr;
};

}  // namespace lumo::test
