#pragma once
// The SDK's side of the plugin's Facebook wrapper, a component on the kept object
// "SdkBridge" so the wrapper's messages reach its receivers. Facebook is in use when the
// manifest meta-data kAppIdMeta is not empty. Log-in, log-out and the event logs reach the
// wrapper only after FBInit() and while Facebook is in use; share and game request also on
// SDK channel 3, whose own platform carries them. A call that is not made writes an SDK log
// line. Native failures reach the caller as engine::bridge::NativeError.
//
// Receivers: FBLoginSuccessCallBack hands the user text to the account window;
// FBShareSuccessCallBack reports the share to the SDK server and FBGameRequestCallBack the
// invited friends; their replies (OnFBShareToServerCallBack, OnFBGameRequestToServerCallBack)
// update the SDK's Facebook data, refresh the account window's Facebook page, show the reward
// notice when the server asks for it, and tell the game the new reward count.
// Instance() returns a pointer owned by the object; main thread only.
#include <string>

#include "engine/core/Component.h"

namespace QuorSDK {

class FBSdkBridge : public engine::Component {
public:
  static constexpr const char* kWrapperClass = "com.marlow.quorfbsdk.QuorFbSDK";
  static constexpr const char* kAppIdMeta = "com.facebook.sdk.ApplicationId";
  static constexpr const char* kHostObject = "SdkBridge";
  // The channel whose platform handles share and invite without the wrapper's start.
  static constexpr int kShareChannel = 3;
  // Packages that never show the share reward notice.
  static constexpr const char* kNoShareNoticePackages[] = {"com.tessel.kvios", "com.tessel.kvandroid"};
  // The reward notice's text key.
  static constexpr const char* kShareRewardTipsKey = "Quor_FBShareGetRewardTips";

  // The component on "SdkBridge", adding it (and the kept object) on first use.
  static FBSdkBridge* Instance();

  bool IsUseFacebook() const;
  void FBInit();
  void FBLogin();
  void FBShare(const std::string& url, const std::string& content);
  void FBGameRequest(const std::string& content);
  void FBLogout();
  void FBLogPurchases(float price, const std::string& currency);
  void FBLogLogin(const std::string& quorAccountId, const std::string& userId);
  void FBLogLevelUp(int level);
  void FBLogger(const std::string& eventName, const std::string& parameters);

  // Message receivers.
  void FBLoginSuccessCallBack(const std::string& info);
  void FBShareSuccessCallBack(const std::string& info);
  void FBGameRequestCallBack(const std::string& info);
  // SDK server replies.
  void OnFBShareToServerCallBack(const std::string& reply);
  void OnFBGameRequestToServerCallBack(const std::string& reply);

  const engine::MethodTable& Methods() const override;

  bool isInit = false;

private:
  // Whether a log-in or event call may reach the wrapper; logs why not.
  bool CanCall(const char* what) const;
};

}  // namespace QuorSDK
