/*
 * Passes Facebook calls from the game to the Java wrapper and brings the wrapper's messages back
 * into the SDK. Outgoing calls go through CanCall, which depends on isInit and the manifest's app
 * id, and then through JavaCall; share and game request may skip the gate on one channel. Incoming
 * messages arrive by name through Methods(). A share or invite message starts a server request,
 * whose reply updates QuorSDKData and ends in AfterRewardReply. The file-level `instance` is
 * shared by Instance() and the reply lambdas, which use it to find out whether the component still
 * exists.
 */
#include "game/sdk/bridge/FBSdkBridge.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeObject.h"
#include "engine/bridge/Value.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/sdk/bridge/AndroidSdkBridge.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/window/QuorAccountManager.h"

namespace QuorSDK {

namespace {

using engine::bridge::Value;

// Tested before each use because the component can be gone while a server request is still
// running; the reply lambdas then find it empty.
engine::Ref<FBSdkBridge> instance;

// The notice kinds of the account window's reward tips.
constexpr int kShareNotice = 1;
constexpr int kInviteNotice = 2;

// The wrapper's instance is looked up at each call: the handle is dropped right after it.
void JavaCall(std::string_view method, const std::vector<Value>& args = {})
{
  engine::bridge::Class(FBSdkBridge::kWrapperClass).GetStaticObject("getInstance").Call(method, args);
}

// Compares whole names, so a package that merely starts with a listed name still shows the notice.
bool IsNoShareNoticePackage(const std::string& packageName)
{
  for (const char* package : FBSdkBridge::kNoShareNoticePackages) {
    if (packageName == package) {
      return true;
    }
  }
  return false;
}

// Refreshes the account window's Facebook page, shows the reward notice when the reply asked
// for it (and `notice` allows), and tells the game the new count.
void AfterRewardReply(bool notice, int noticeType)
{
  // RefreshFBShareData or RereshFBInviteData must have run before this point, because the page
  // refresh and the notice flag both rely on the data of the current reply.
  QuorSDKData& data = QuorSDKData::Instance();
  QuorAccountManager* window = QuorAccountManager::Existing();
  if (window != nullptr) {
    window->ReFreshFB();
  }
  if (data.isNeedTipsGetReward) {
    if (notice) {
      if (QuorAccountManager* tips = QuorAccountManager::Instance()) {
        tips->ShowFBGetRewardTips(noticeType);
      } else {
        SDKLog::LogError("FBSdkBridge: no account window to show the reward notice");
      }
    }
    // Cleared even when `notice` is false or no window could be had. Otherwise a share notice held
    // back for a listed package would still be pending at the next invite reply and appear there
    // as an invite reward.
    data.isNeedTipsGetReward = false;
  }
  // Told last and whatever happened to the notice, so the game hears of each reply that was
  // accepted, even with no account window.
  if (SdkBridge* bridge = SdkBridge::Instance()) {
    bridge->OnFBShareInfoChanged();
  }
}

}  // namespace

FBSdkBridge* FBSdkBridge::Instance()
{
  if (!instance) {
    engine::GameObject* host = engine::GameObject::Find(kHostObject);
    if (host == nullptr) {
      host = engine::GameObject::Create(kHostObject);
      engine::DontDestroyOnLoad(host);
    }
    // The host object may already carry the component, for example when other code created
    // "SdkBridge" first; reusing it avoids a second receiver for the same messages.
    FBSdkBridge* existing = host->GetComponent<FBSdkBridge>();
    instance = existing != nullptr ? existing : host->AddComponent<FBSdkBridge>();
  }
  return instance.Get();
}

// Asks the plugin on each call and caches nothing, so a native failure in the lookup can come out
// of any method that gets as far as this check.
bool FBSdkBridge::IsUseFacebook() const { return !AndroidSdkBridge().GetMetaData(kAppIdMeta).empty(); }

bool FBSdkBridge::CanCall(const char* what) const
{
  // Tested first, so a call made before FBInit() costs no native meta-data lookup and is logged as
  // an ordering mistake, not as a missing app id.
  if (!isInit) {
    SDKLog::LogWarning(std::string("FBSdkBridge: ") + what + " before FBInit is not passed on");
    return false;
  }
  if (!IsUseFacebook()) {
    SDKLog::Log(std::string("FBSdkBridge: ") + what + " skipped, this build has no Facebook app id");
    return false;
  }
  return true;
}

void FBSdkBridge::FBInit()
{
  if (IsUseFacebook()) {
    JavaCall("FBInit");
  } else {
    SDKLog::Log("FBSdkBridge: this build has no Facebook app id, the wrapper is not started");
  }
  // Set even when there is no app id, so later calls are logged as skipped for that reason and not
  // as made too early. If JavaCall throws, this line is not reached and later calls stay blocked
  // until FBInit() succeeds.
  isInit = true;
}

void FBSdkBridge::FBLogin()
{
  if (CanCall("FBLogin")) {
    JavaCall("FBLogin");
  }
}

void FBSdkBridge::FBShare(const std::string& url, const std::string& content)
{
  // The channel test comes first and short-circuits: on kShareChannel neither isInit nor the app
  // id is looked at, and CanCall writes no log line.
  if (SdkBridge::GetSDKChanel() == kShareChannel || CanCall("FBShare")) {
    JavaCall("FBShare", {url, content});
  }
}

void FBSdkBridge::FBGameRequest(const std::string& content)
{
  if (SdkBridge::GetSDKChanel() == kShareChannel || CanCall("FBGameRequest")) {
    JavaCall("FBGameRequest", {content});
  }
}

void FBSdkBridge::FBLogout()
{
  if (CanCall("FBLogout")) {
    JavaCall("FBLogout");
  }
}

void FBSdkBridge::FBLogPurchases(float price, const std::string& currency)
{
  if (CanCall("FBLogPurchases")) {
    JavaCall("FBLogPurchases", {price, currency});
  }
}

void FBSdkBridge::FBLogLogin(const std::string& quorAccountId, const std::string& userId)
{
  if (CanCall("FBLogLogin")) {
    JavaCall("FBLogLogin", {quorAccountId, userId});
  }
}

void FBSdkBridge::FBLogLevelUp(int level)
{
  if (CanCall("FBLogLevelUp")) {
    JavaCall("FBLogLevelUp", {level});
  }
}

void FBSdkBridge::FBLogger(const std::string& eventName, const std::string& parameters)
{
  if (CanCall("FBLogger")) {
    JavaCall("FBLogger", {eventName, parameters});
  }
}

void FBSdkBridge::FBLoginSuccessCallBack(const std::string& info)
{
  // SDKLog masks the user text: it carries the access token.
  SDKLog::Log("FBLoginSuccessCallBack: " + info);
  if (QuorAccountManager* window = QuorAccountManager::Instance()) {
    window->OnFBSdkLoginCallBack(info);
  } else {
    SDKLog::LogError("FBSdkBridge: no account window to take the Facebook log-in");
  }
}

void FBSdkBridge::FBShareSuccessCallBack(const std::string& info)
{
  SDKLog::Log("FBShareSuccessCallBack: " + info);
  // The share request carries nothing from `info`, which is only logged. The lambda captures no
  // `this` and reads `instance` when the reply arrives; calling Instance() there would create a
  // new component just to take a late reply.
  QuorHttpRequest::QuorFBShare([](const std::string& reply) {
    if (FBSdkBridge* self = instance.Get()) {
      self->OnFBShareToServerCallBack(reply);
    } else {
      SDKLog::LogWarning("FBSdkBridge is gone: the share reply is dropped");
    }
  });
}

void FBSdkBridge::FBGameRequestCallBack(const std::string& info)
{
  SDKLog::Log("FBGameRequestCallBack: " + info);
  // Unlike the share message, `info` is sent on to the server. The reply goes through the same
  // late lookup as in FBShareSuccessCallBack.
  QuorHttpRequest::QuorFBInvite(info, [](const std::string& reply) {
    if (FBSdkBridge* self = instance.Get()) {
      self->OnFBGameRequestToServerCallBack(reply);
    } else {
      SDKLog::LogWarning("FBSdkBridge is gone: the invite reply is dropped");
    }
  });
}

void FBSdkBridge::OnFBShareToServerCallBack(const std::string& reply)
{
  SDKLog::Log("OnFBShareToServerCallBack: " + reply);
  // Only std::invalid_argument is treated as an unusable reply. It ends the handling here: no page
  // refresh, no notice and no message to the game. Other exceptions pass to the caller.
  try {
    QuorSDKData::Instance().RefreshFBShareData(reply);
  } catch (const std::invalid_argument& error) {
    SDKLog::LogError(std::string("FBShare reply not used: ") + error.what());
    return;
  }
  AfterRewardReply(!IsNoShareNoticePackage(SdkBridge::GetPackageName()), kShareNotice);
}

void FBSdkBridge::OnFBGameRequestToServerCallBack(const std::string& reply)
{
  SDKLog::Log("OnFBGameRequestToServerCallBack: " + reply);
  try {
    QuorSDKData::Instance().RereshFBInviteData(reply);
  } catch (const std::invalid_argument& error) {
    SDKLog::LogError(std::string("FBInvite reply not used: ") + error.what());
    return;
  }
  // The package list applies to shares only, so an invite reward may show its notice in every
  // package.
  AfterRewardReply(true, kInviteNotice);
}

const engine::MethodTable& FBSdkBridge::Methods() const
{
  // Built once, on the first call. The quoted names are what messages are matched by, so renaming
  // a C++ method must leave its string as it is unless the sender changes too.
  static const auto table = engine::MethodTable::Of<FBSdkBridge>(
      {}, {{"FBLoginSuccessCallBack", &FBSdkBridge::FBLoginSuccessCallBack},
           {"FBShareSuccessCallBack", &FBSdkBridge::FBShareSuccessCallBack},
           {"FBGameRequestCallBack", &FBSdkBridge::FBGameRequestCallBack},
           {"OnFBShareToServerCallBack", &FBSdkBridge::OnFBShareToServerCallBack},
           {"OnFBGameRequestToServerCallBack", &FBSdkBridge::OnFBGameRequestToServerCallBack}});
  return table;
}

}  // namespace QuorSDK
