#pragma once
// The SDK's shared state: the SDK server's address and page addresses, what the SDK's
// start (Init.php) answered, the logged-in account and role, and the history of the last
// kMaxHistory accounts used on this device, newest first, kept in the preference store.
// One instance, made on first use and never freed (ResetInstance() is for tests).
//
// The history's passwords are protected at rest: each is sealed with QuorSecretBox
// before the history is written and opened when it is read; a plain value from an older
// entry is accepted as it is and sealed at the next save. The history is read entry by
// entry: an entry that cannot be read is skipped (logged) and written back unchanged at
// every save, sealed password and all, until a login or a deletion of its account
// replaces it. A stored text that is no JSON array gives an empty list in memory (logged,
// the text left as it is) until the next save overwrites it. Failures are logged as SDK
// errors, never thrown, except the preference store's own (EngineError). Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/sdk/facebook/QuorFBData.h"
#include "game/sdk/pay/RechargeInfo.h"
#include "game/sdk/store/AccountInfo.h"
#include "game/sdk/text/SDKLanguageEnum.h"

namespace QuorSDK {

class QuorSDKData {
public:
  static constexpr std::size_t kMaxHistory = 5;
  // The build setting of the base-URL page, where the SDK asks for its server's address.
  static constexpr const char* kSdkBaseUrlSetting = "sdk.baseUrlPage";

  static constexpr std::string_view kLogin = "Login.php";
  static constexpr std::string_view kRegister = "Login.php";
  static constexpr std::string_view kBind = "Bind.php";
  static constexpr std::string_view kQuickLogin = "QuickLogin.php";
  static constexpr std::string_view kInit = "Init.php";
  static constexpr std::string_view kFbInit = "FBInfo.php";
  static constexpr std::string_view kFbShare = "FBShare.php";
  static constexpr std::string_view kFbInvite = "FBInvite.php";
  static constexpr std::string_view kPayReq = "PayReq.php";
  static constexpr std::string_view kRoleEnter = "RoleEnter.php";
  static constexpr std::string_view kRoleLvUp = "RoleLvUp.php";
  static constexpr std::string_view kChangePwd = "ChangePwd.php";
  static constexpr std::string_view kFiveStarInfo = "FiveStarInfo.php";
  static constexpr std::string_view kFiveStarOpen = "FiveStarOpen.php";
  static constexpr std::string_view kSdkBaseUrl = "GetSdkBaseUrl.php";

  static QuorSDKData& Instance();
  static void ResetInstance();

  // The SDK server's address, as the base-URL page gave it (it ends with "/"); every page
  // address is this text followed directly by the page name.
  static inline std::string loginUrl;
  static void SetLoginUrl(std::string url) { loginUrl = std::move(url); }
  static std::string GetLoginURL() { return loginUrl + std::string(kLogin); }
  static std::string GetRegisterURL() { return loginUrl + std::string(kRegister); }
  static std::string GetBindURL() { return loginUrl + std::string(kBind); }
  static std::string GetQuickLoginURL() { return loginUrl + std::string(kQuickLogin); }
  static std::string GetInitURL() { return loginUrl + std::string(kInit); }
  static std::string GetFBInitURL() { return loginUrl + std::string(kFbInit); }
  static std::string GetFBShareURL() { return loginUrl + std::string(kFbShare); }
  static std::string GetFBInviteURL() { return loginUrl + std::string(kFbInvite); }
  static std::string GetQuorPayReqURL() { return loginUrl + std::string(kPayReq); }
  static std::string GetQuorRoleEnterURL() { return loginUrl + std::string(kRoleEnter); }
  static std::string GetQuorRoleLvUpURL() { return loginUrl + std::string(kRoleLvUp); }
  static std::string GetChangePwdURL() { return loginUrl + std::string(kChangePwd); }
  static std::string GetFiveStarInfoURL() { return loginUrl + std::string(kFiveStarInfo); }
  static std::string GetFiveStarOpenURL() { return loginUrl + std::string(kFiveStarOpen); }

  // The full address of the base-URL page: SDKConfig::sdkBaseUrl (the build setting
  // kSdkBaseUrlSetting) when the data is made.
  std::string sdkBaseUrl;

  bool isNeedTipsGetReward = false;
  bool isShowFbReward = false;
  std::string quorSdkSession;
  SDKLanguageEnum tLanguageEnum = SDKLanguageEnum::ChineseSimplified;
  std::vector<AccountInfo> mRecentAccountInfoList;
  std::string bugReportUrl;
  std::string chanelUserId;
  std::string mQuorAccountId;
  std::string gameUserId;
  std::string serverId;
  std::string serverName;
  std::string userNickName;
  std::string appsflyerKey;
  std::string appsflyerId;
  std::string subChannelId = "0";
  std::string tUpdateUrl;
  std::string tUpdateDesc;
  std::string tUpdateTitle;
  bool tIsForceUpdate = false;
  bool tIsNeedUpdate = false;
  std::string tPacketInfo;
  // The Facebook reward data: replaced by every FBInfo.php reply that succeeds, updated in
  // place by the share and invite replies.
  QuorFBData mQuorFBData;
  // Recharge stages by stage number; declared for the store path, nothing fills it.
  std::map<int, RechargeInfo> rechargeInfos;

  // Takes the Init.php reply; whatever it holds, then reads the stored history.
  void OnInit(std::string_view info);

  void ReadHistory(std::string_view info);
  // Moves `info` to the front (replacing any entry of its account), keeps the newest five, saves.
  void WriteHistory(const AccountInfo& info);
  // Removes the entries of `info`'s account and saves; with none, logs and saves nothing.
  void DeleteHistory(const AccountInfo& info);

  // The Facebook replies. Each throws std::invalid_argument naming the fault when the text
  // is not JSON or lacks a member it needs. LoadFBData (FBInfo.php) replaces mQuorFBData
  // only when the whole reply was read and errCode is 0, so a failure keeps the old data.
  // RefreshFBShareData (FBShare.php) updates the share counts and the reward reminders.
  // RereshFBInviteData (FBInvite.php) empties the invite list first and refills it only
  // when errCode is 0; a reply without fbInviteData.invateNum throws with the list empty.
  void LoadFBData(std::string_view json);
  void RefreshFBShareData(std::string_view json);
  void RereshFBInviteData(std::string_view json);

  bool IsUseAppsFlyer() const { return !appsflyerKey.empty(); }
  bool IsFBLogin() const
  {
    return !mRecentAccountInfoList.empty() && mRecentAccountInfoList.front().isFacebookLogin;
  }

private:
  QuorSDKData();
  void SaveHistory();
  // Removes the entries of `accountId`, read or not; how many went.
  std::size_t EraseAccount(const std::string& accountId);

  // The stored entries this client could not read, as their JSON text.
  std::vector<std::string> unreadHistory_;

  static std::unique_ptr<QuorSDKData>& Slot();
};

}  // namespace QuorSDK
