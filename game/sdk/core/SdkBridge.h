#pragma once
// The SDK's core. The static queries give the package facts that the native plugin's
// activity class reports, the SDK channel, key and pay channel of the build. The
// component (one instance, on the kept object "SdkBridge") runs the SDK's start, log-in,
// log-out and exit, keeps the channel login state, reports role data to the SDK server,
// the Facebook wrapper and AppsFlyer, and hands every result to the game's
// IQuorSDKCallBack. It is also the receiver of the plugin's messages and of the account
// window's login result (the names in Methods()).
//
// Lifetime: Instance() makes the object on first use and keeps it across scene loads; the
// pointers it returns read as gone (Existing() == nullptr) once the object or its engine
// is destroyed. The call-back and click-mask objects are the game's; they must outlive
// their use here. Failures of the plugin propagate to the caller of an operation; replies
// of the SDK server that do not parse are logged (SDK log), never thrown. Log lines mask
// the SDK's secrets (SDKLog). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sdk/core/SDKEnums.h"
#include "game/sdk/text/SDKLanguageEnum.h"

namespace QuorSDK {

class AndroidSdkBridge;
class IosSdkBridge;
class IQuorSDKCallBack;
class IQuorSDKClickMask;

// A screen rectangle of the plugin's web view, in pixels.
struct WebRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

class SdkBridge : public engine::Component {
public:
  static constexpr const char* kObjectName = "SdkBridge";

  // ---- Static queries ----
  static std::string GetVersionName();
  static std::string GetVersionCode();
  static std::string GetPackageName();

  // The channel number from the manifest meta-data "QuorSdkChanel"; SDKConfig::sdkChanel
  // (kDefaultSdkChanel unless the build says otherwise) when it is absent or empty. Throws
  // NativeError when the value is not a number.
  static int GetSDKChanel();
  static constexpr int kDefaultSdkChanel = 1;

  // The SDK application key: the manifest meta-data "QuorSdkKey", else the build setting
  // kSdkKeySetting (SDKConfig::key); empty (with an error line) when neither is set. The
  // value becomes a secret of the process log.
  static std::string GetSDKKey();
  static constexpr const char* kSdkKeySetting = "sdk.key";

  // The SDK language number: the one given to the SDK's start (QuorSDKData::tLanguageEnum)
  // unless that is 0, else the device's (SdkLanguage).
  static int GetLanguage();

  // The preference kDeviceIdPreference, first set from the engine's device identifier, so
  // the first value seen stays for the life of the installation. Needs the preference store.
  static std::string GetDeviceUniqueIdentifier();
  static constexpr const char* kDeviceIdPreference = "DeviceUniqueIdentifier";

  // The platform number the SDK server is told: this build answers Android (2).
  static int RuntimePlatform() { return kRuntimePlatformAndroid; }
  static constexpr int kRuntimePlatformAndroid = 2;

  // The pay channel number the SDK server is sent: Default → 1, DiffByPlat → channel × 1000
  // + 1, any other rule its own number (6, 7, 999).
  static int GetPaySDKChanel();
  // The manifest meta-data `p` through the plugin (empty when the plugin answers null).
  static std::string GetMetaData(const std::string& p);
  // QuorSDKData::mQuorAccountId / QuorSDKData::chanelUserId.
  static std::string QuorAccountID();
  static std::string SDKUserID();

  // Opens `url` in the system browser. A desktop build has none to hand it to: it logs
  // the address and records it (OpenedUrls), and never runs a shell.
  static void OpenUrl(const std::string& url);
  static const std::vector<std::string>& OpenedUrls();
  static void ClearOpenedUrls();

  // What a PayReq.php reply says. Throws std::invalid_argument naming the fault when the
  // text is not a JSON object or its errCode is not a number, and when an accepted order
  // lacks extra, tCallBackUrl or tChannelConfig or gives a price that is not a number.
  struct PayReply {
    bool accepted = false;
    std::string errMsg;        // a refusal's text for the player
    float price = 0;           // 0 when the reply gives none
    std::string callBackInfo;  // extra
    std::string callBackUrl;   // tCallBackUrl
    std::string rechargeId;    // tChannelConfig
    std::string itemName;      // tName, empty when the reply gives none
  };
  static PayReply ReadPayReply(const std::string& info);

  // A channel SDK's login result. Members given as numbers are taken as their text.
  // Throws std::invalid_argument when it is not a JSON object or loginstate is not a whole
  // number.
  struct ChannelLogin {
    int loginState = static_cast<int>(LoginStat::Filed);
    std::optional<std::string> userId;
    std::optional<std::string> session;
    std::optional<std::string> platformId;
  };
  static ChannelLogin ReadChannelLogin(const std::string& info);

  // ---- The component ----
  static constexpr float kLoginUrlRetrySeconds = 3.0f;

  // Makes the kept object kObjectName with this component on first use.
  static SdkBridge* Instance();
  // The live component, or nullptr; never creates.
  static SdkBridge* Existing();

  SdkBridge();
  ~SdkBridge() override;

  void Init(IQuorSDKCallBack* callBack, bool isDebug, SDKLanguageEnum language,
            IQuorSDKClickMask* sdkClickMask);
  void Login();
  void Logout();
  void Exit();

  void Pay(int itemId, int amount, const std::string& userid, const std::string& userNickName,
           const std::string& serverId, const std::string& userLv, const std::string& callBackInfo,
           const std::string& extraData);
  // A PayReq.php reply: on errCode 0 hands the order to the plugin's Pay with `extraStr`
  // as its extra data; a refusal shows errMsg in the window's pay tips line.
  void OnQuorPayReqCallBack(const std::string& info);
  void OnQuorPayReqCallBack(const std::string& info, const std::string& extraStr);

  void SetRoleData(const std::string& userid, const std::string& userNickName, const std::string& userLv,
                   const std::string& vipLv, const std::string& serverId, const std::string& serverName,
                   const std::string& extraData);
  void CreateRole(const std::string& userid, const std::string& userNickName, const std::string& userLv,
                  const std::string& serverId, const std::string& serverName, const std::string& extraData);
  void UserLvUp(const std::string& userid, const std::string& userNickName, const std::string& userLv,
                const std::string& vipLv, const std::string& serverId, const std::string& serverName,
                const std::string& extraData);

  void QuorSDKBugReport(const std::string& tUserId, const std::string& tServerId,
                        const std::string& tNickName);
  void OpenFiveStar();
  void ShowFB();
  void PaySuccessLog(float price, const std::string& currency);
  void OpenUpdateUrl();

  bool IsLogin() const { return isLogin_; }
  LoginStat State() const { return state_; }
  const std::string& LastLoginInfo() const { return lastLoginInfo_; }
  bool IsDebug() const { return isDebug_; }

  void ShowUserCenter(const std::string& info);
  void SetExtraData(const std::string& info);
  // Keeps `onViewClosed` until the plugin reports that the view closed (OnWebViewClosed).
  void ShowWebView(const std::string& url, WebRect point, std::function<void()> onViewClosed);
  void CloseWebView();

  void ShowMask();
  void HideMask();
  // Tells the game how many Facebook rewards wait: {"isNeedShow":n,"tipsNum":n}.
  void OnFBShareInfoChanged();

  // ---- Message receivers ----
  void OnInitCallBack(const std::string& info);
  void OnLoginCallBack(const std::string& info);
  void OnLogoutCallBack(const std::string& info);
  void OnExitCallBack(const std::string& info);
  void OnWebViewClosed(const std::string& info);
  void OnCommonCallBack(const std::string& info);
  void DebugerTest(const std::string& info);
  // The SDK server's login reply (from the account window or the channel confirmation).
  void OnQuorSDKLoginCallBack(const std::string& info);

  // The timed retry of the base-URL request; the loading overlay stays up until it is sent.
  void WaitGetLoginUrl();

  const engine::MethodTable& Methods() const override;

private:
  using Handler = std::function<void(const std::string&)>;

  // A reply handler that calls `method` while this component lives.
  Handler Bound(void (SdkBridge::*method)(const std::string&));
  // The game's call-back object, or nullptr with an error line naming `what`.
  IQuorSDKCallBack* CallBack(const char* what) const;
  void GetLoginURLCallBack(const std::string& info);
  void OnQuorSDKInitCallBack(const std::string& info);
  void OnQuorSDKInitError(const std::string& info);
  void LoginCheck(const std::string& info);
  void LoginNotifyServer(const std::string& userId, const std::string& session);
  void OnQuorFBInitCallBack(const std::string& info);
  void OnQuorFiveStarInfoInitCallBack(const std::string& info);
  void OnFiveStarInfoChanged(const std::string& info);
  void ScheduleLoginUrlRetry();

  static inline engine::Ref<SdkBridge> instance_;

  std::function<void()> onWebViewClosed_;
  std::unique_ptr<AndroidSdkBridge> androidSdkBridge_;
  // Kept for an iOS build; this build never calls it.
  std::unique_ptr<IosSdkBridge> iosSdkBridge_;
  IQuorSDKCallBack* callBack_ = nullptr;
  IQuorSDKClickMask* sdkClickMask_ = nullptr;
  LoginStat state_ = LoginStat::Success;
  bool isLogin_ = false;
  std::string lastLoginInfo_;
  bool isDebug_ = true;
};

}  // namespace QuorSDK
