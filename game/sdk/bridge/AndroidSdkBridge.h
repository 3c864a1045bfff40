#pragma once
// The SDK's calls into the app's native plugin: each operation calls the instance method
// of the same meaning on the engine's current player activity, by name, with the
// arguments boxed in order (price as float, amount as int); the package facts are static
// methods of the activity's class. No state. A failure of the native side (an unknown
// method, a body that throws) reaches the caller as engine::bridge::NativeError.
// Main thread only.
#include <string>

namespace QuorSDK {

class AndroidSdkBridge {
public:
  static constexpr const char* kActivityClass = "com.marlow.Sdk.SDKBridgeActivity";

  void Init(const std::string& info);
  void Login(const std::string& info);
  void Logout(const std::string& info);
  void Exit(const std::string& info);
  void Pay(const std::string& rechargeId, float price, const std::string& itemName, int amount,
           const std::string& callBackInfo, const std::string& callBackUrl, const std::string& extraData);
  void SetRoleData(const std::string& userid, const std::string& userNickName, const std::string& userLv,
                   const std::string& vipLv, const std::string& serverId, const std::string& serverName,
                   const std::string& extraData);
  void CreateRole(const std::string& userid, const std::string& userNickName, const std::string& userLv,
                  const std::string& serverId, const std::string& serverName, const std::string& extraData);
  void UserLvUp(const std::string& userid, const std::string& userNickName, const std::string& userLv,
                const std::string& vipLv, const std::string& serverId, const std::string& serverName,
                const std::string& extraData);
  void SetExtraData(const std::string& info);
  void ShowUserCenter(const std::string& info);
  void ShowWebView(const std::string& url, float x, float y, float w, float h);
  void CloseWebView();
  void ShowFbShare();
  void ShowFbInvite(const std::string& appUrl, const std::string& imgUrl);
  void CheckCrash(const std::string& appkey, const std::string& p);
  void AppsFlyerTracking(const std::string& eventName, const std::string& data);
  bool IsLogin(const std::string& info);
  // The plugin's GetUserId.
  std::string UserId(const std::string& userId);
  // The manifest meta-data value; empty when the plugin answers none.
  std::string GetMetaData(const std::string& metaName);

  static std::string GetVersionName();
  static std::string GetPackageName();
  static int GetVersionCode();
};

}  // namespace QuorSDK
