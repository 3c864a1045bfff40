#pragma once
// What the SDK reports to the game. The game's facade implements it and hands it to
// SdkBridge::Init; the SDK keeps the pointer (never owns it) and calls it on the main
// thread, from plugin messages and from SDK server replies in later frames. The object
// must outlive the SDK's use of it.
#include <string>

namespace QuorSDK {

class IQuorSDKCallBack {
public:
  virtual ~IQuorSDKCallBack() = default;

  // The SDK's start finished (info: the Init.php reply text, whatever it said).
  virtual void OnInitCallBack(const std::string& info) = 0;
  // A login result: the SDK server's login reply, or an "sdk login error" JSON text.
  virtual void OnLoginCallBack(const std::string& info) = 0;
  virtual void OnLogoutCallBack(const std::string& info) = 0;
  // An exit answer other than "success" (which quits the application).
  virtual void OnExitCallBack(const std::string& info) = 0;
  // {"isNeedShow":n,"tipsNum":n} after the Facebook data changed.
  virtual void OnFBShareInfoChangedCallBack(const std::string& info) = 0;
  virtual void ShowUpdate(const std::string& tUpdateUrl, const std::string& tUpdateDesc, bool tIsForceUpdate,
                          bool tIsNeedUpdate, const std::string& tUpdateTitle) = 0;
  // The rating page's reply when it says errCode 0.
  virtual void OnFiveStarInfoChangedCallBack(const std::string& info) = 0;
};

}  // namespace QuorSDK
