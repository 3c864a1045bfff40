#pragma once
// The game's only door into the account SDK: starts the SDK and the analytics client,
// opens the SDK login, turns the SDK's login answer into the game server's login request,
// starts real-money payments, passes role and nick-name data on and relays log-out and
// exit. It is also the SDK's call-back and click-mask receiver: SdkBridge keeps a pointer
// to this manager, which lives as long as the root object.
//
// Failures: a recharge row without a numeric "ProductID" makes PayPrepare throw
// std::runtime_error before anything is sent; PayPrepare and BugReport throw
// std::logic_error when no player is logged in. An SDK answer that is not a JSON object
// is logged and changes nothing. The login requests need a login panel to receive their
// reply (GameUILogin::SendLogin). Log lines mask every secret. Main thread only.
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/ManagerBase.h"
#include "game/sdk/core/IQuorSDKCallBack.h"
#include "game/sdk/core/IQuorSDKClickMask.h"

class SDKManager : public ManagerBase<SDKManager>,
                   public QuorSDK::IQuorSDKCallBack,
                   public QuorSDK::IQuorSDKClickMask {
public:
  // A pay order record; declared for pay orders, filled by no flow of this client.
  struct PayData {
    int Flag = 0;
    std::string TCIOrderId;
    std::string guid;
    std::string Ext1;
    std::string Ext2;
  };
  // Extra data members after "type", in order.
  using ExtraParams = std::vector<std::pair<std::string, std::string>>;

  static constexpr std::chrono::seconds kAnalyticsUploadInterval{30};
  // The SDK's debug switch as a build setting (true/false): when set it, not the configuration's
  // "isTest", is the SDK's debug flag; the client process shows its log on the terminal when it
  // is true.
  static constexpr const char* kDebugSetting = "sdk.debug";
  // The platform suffix the game server expects after the platform name ("Android_12").
  static constexpr const char* kCheckSuffix = "_12";

  bool isNeedShowFb = false;
  int fbTipsCount = 0;
  std::string tUpdateUrl;
  std::string tUpdateDesc;
  std::string tUpdateTitle;
  bool tIsForceUpdate = false;
  bool tIsNeedUpdate = false;
  static inline bool isInit = false;
  // The last login payload handed to the game server (a secret: never logged).
  std::string saveInfo;

  // Start-up, in this order.
  void Init() override;
  // "SetType <type>", then starts the analytics client on channel `type` ("1_Android").
  void SetType(const std::string& type);
  void AskType() {}
  void SetNotification() {}

  void Login();
  void LogOut();
  void Exit();
  // The token login of channels that hand the game a token (no channel of this build).
  void LoginSuccess(const std::string& token);
  // A forced return to the login scene, ignored while the login panel is up.
  void LogOff(const std::string& info);

  void PayPrepare(int bid, float price, const std::string& iname, int balance);
  void PaySuccessLog(int id, float price, const std::string& currency);
  void ChangeNickName(const std::string& nickName);
  void BugReport();
  void ShowFB();
  void OpenFiveStar();
  void OpenUpdateUrl();
  // One log line about the player; nothing else.
  void SendPlayer(int state);
  void ShowLog(const std::string& message);

  // The extra-data JSON text: "type" first, then every entry of `param` as a string.
  static std::string ExtraDataText(int type, const ExtraParams& param);
  // The decimal text of a price as the analytics and logs show it ("6.99", "30").
  static std::string PriceText(float price);

  // IQuorSDKCallBack
  void OnInitCallBack(const std::string& info) override;
  void OnLoginCallBack(const std::string& info) override;
  void OnLogoutCallBack(const std::string& info) override;
  void OnExitCallBack(const std::string& info) override;
  void OnFBShareInfoChangedCallBack(const std::string& info) override;
  void ShowUpdate(const std::string& tUpdateUrl, const std::string& tUpdateDesc, bool tIsForceUpdate,
                  bool tIsNeedUpdate, const std::string& tUpdateTitle) override;
  void OnFiveStarInfoChangedCallBack(const std::string& info) override;

  // IQuorSDKClickMask
  void ShowClickMask() override;
  void HideClickMask() override;

private:
  void SetExtraData(int type, const ExtraParams& param);
};
