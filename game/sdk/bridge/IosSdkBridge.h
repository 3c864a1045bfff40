/*
 * Declares the same operations as AndroidSdkBridge, with the same parameter lists, so calling code
 * can be written alike for both platforms. The two classes share no base class, so the compiler
 * does not check that they match: an operation added or changed in one has to be carried over to
 * the other by hand.
 */
#pragma once
// The iOS counterpart of AndroidSdkBridge. This build has no iOS plugin, so every
// operation does nothing and answers false or an empty text; it never throws.
#include <string>

namespace QuorSDK {

// Has no data members, so a temporary made for one call behaves the same as an object that is
// kept.
class IosSdkBridge {
public:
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
  std::string UserId(const std::string& userId);
  std::string GetMetaData(const std::string& metaName);
  // Has no counterpart in AndroidSdkBridge, so shared code cannot call it on both.
  std::string GetInfoValue(const std::string& key);

  // Static, as in AndroidSdkBridge, so the package facts can be asked for without an object.
  static std::string GetVersionName();
  static std::string GetPackageName();
  static int GetVersionCode();
};

}  // namespace QuorSDK
