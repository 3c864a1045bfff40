#pragma once
// The SDK's account window: guest login, login with a name and password, registration,
// binding a guest (name and password, or Facebook), Facebook login, password change, and
// the history of the last accounts for one-tap login. It also hosts the pay-method chooser
// and the Facebook page, and the window's layers (loading overlay, tips lines, confirm
// dialog).
//
// Ownership: Instance() builds the window once from its template (chosen by the package
// name, see TemplateName) as the object "QuorAccountManager", kept across scene loads for
// the whole run; Existing() never builds. Pointers returned are valid while that object
// lives (use a Ref across frames). A missing template variant is logged and the default
// template used; with no template at all Instance() logs and answers nullptr. The template's
// references are checked when used: a missing one logs an error and that step is skipped.
// The plugin's failures (package name, Facebook meta-data) propagate to the caller. While
// the window lives it is the SDK requests' loading overlay (QuorLoadingOverlay hooks).
//
// Results: every login success writes the history and sends the message
// OnQuorSDKLoginCallBack with the server's reply to the object "SdkBridge"; server refusals
// show the reply's errMsg in the tips line and leave the page as it is. A guest or account
// login that cannot reach the server is sent again every kLoginRetrySeconds, with the
// loading overlay up all the while, for as long as the window stays on its login page (the
// game tells the player that the server cannot be reached); an answer ends the retries.
// Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sdk/store/AccountInfo.h"
#include "game/sdk/window/UIState.h"

namespace engine {
class Button;
class Canvas;
class CanvasScaler;
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace QuorSDK {

class AlphaTween;
class IQuorSDKCallBack;
class QuorAccountList;
class QuorFBManager;
class QuorMutiPay;
class QuorWindowTips;

class QuorAccountManager : public engine::Component {
public:
  static constexpr const char* kObjectName = "QuorAccountManager";
  static constexpr const char* kDefaultTemplate = "QuorAccountManager";
  static constexpr const char* kLoginReceiver = "SdkBridge";
  // What a locked password field shows (and what guest and Facebook entries store).
  static constexpr const char* kLockedPlaceholder = "0000";
  static constexpr float kLoginRetrySeconds = 2;

  static QuorAccountManager* Instance();
  static QuorAccountManager* Existing();

  // What the window reads of an account reply (Login.php, QuickLogin.php, Bind.php,
  // ChangePwd.php). Members are read as text whatever their JSON kind (absent or null:
  // empty); isBind and isFacebookLogin are the texts "1".
  struct AccountReply {
    std::string errCode;
    std::string errMsg;
    std::string accountId;
    std::string session;
    std::string facebookId;
    bool isBind = false;
    bool isFacebookLogin = false;
    bool Accepted() const { return errCode == "0"; }
  };
  // Throws std::invalid_argument when `reply` is not a JSON object.
  static AccountReply ReadAccountReply(const std::string& reply);
  // The window template for an app package name (without the "layouts/" folder).
  static std::string TemplateName(const std::string& packageName);

  // Template references.
  engine::Ref<engine::InputField> accountInput, pwdInput, newPwdInput;
  engine::Ref<engine::Button> gotoRegisterBtn, gotoRegisterBtn1;
  engine::Ref<engine::Button> loginBtn, loginBtn1, guestBtn, registerBtn;
  engine::Ref<engine::Button> gotoLoginBtn, gotoLoginBtn1;
  engine::Ref<engine::Button> fbLoginBtn, fbBindBtn, webViewCloseBtn, bindBtn;
  engine::Ref<engine::Button> changePwdBtn, ensureChangePwdBtn, cancelChangePwdBtn, closeAccountListBtn;
  engine::Ref<engine::Toggle> showAccountListToggle, showPwdToggle;
  engine::Ref<engine::GameObject> firstLoginGroup, normalGroup;
  // The four pages (template refs "login", "register", "bind", "changePwd"); the parent of
  // loginPage is the window root.
  engine::Ref<engine::GameObject> loginPage, registerPage, bindPage, changePwdPage;
  engine::Ref<engine::GameObject> pwdLock, webViewBg;
  engine::Ref<engine::Canvas> loadingCanvas, tipsCanvas, tipsCanvasPayCall;
  engine::Ref<engine::Text> errorTips, errorTipsPayCall, registerBtnText;
  engine::Ref<AlphaTween> tipsTween, tipsTweenPayCall;
  engine::Ref<QuorAccountList> historyAccountList;
  engine::Ref<QuorWindowTips> windowsTips;
  engine::Ref<QuorFBManager> quorFBManager;
  engine::Ref<QuorMutiPay> quorMutiPayManager;
  engine::Ref<engine::CanvasScaler> mCanvas;
  bool isFbBind = false;

  // Used by the SDK core.
  void Init(IQuorSDKCallBack* callBack);
  void Login();
  void ChangeSize();
  void GotoLoginBtn();
  void ShowMask();
  void HideMask();
  bool IsCanQuit() const;
  void CloseTop();
  void ShowTips(const std::string& text);
  void ShowTipPayCallBack(const std::string& text);
  void ShowLoading();
  void CloseLoading();
  void ShowQuorMutiPay(int itemId, int amount, const std::string& userid, const std::string& userNickName,
                       const std::string& serverId, const std::string& userLv, const std::string& callBackInfo,
                       const std::string& extraData);
  void HideQuorMutiPay();
  void ShowFBShare();
  void HideFBShare();
  void ReFreshFB();
  void ShowFBGetRewardTips(int type);
  void OnFBSdkLoginCallBack(const std::string& info);
  void CloseLogin();

  // Used by the history rows.
  void LoginByHistory(const AccountInfo& info);
  void DeleteHistory(const AccountInfo& info);

  // Button, toggle and field handlers.
  void GotoRegisterBtn();
  void OnInputAccount(const std::string& text);
  void OnShowPwd(bool isShow);
  void OnShowAccountList(bool isShow);
  void OnCloseAccountListBtn();
  void OnLoginBtn();
  void GuestLoginBtn();
  void OnRegisterBtn();
  void OnBindBtn();
  void OnFbLoginBtn();
  void OnFBBindBtn();
  void OnChangePwdBtn();
  void OnEnsureChangePwdBtn();
  void OnCancelChangePwdBtn();
  void OnCloseWebViewBtn();

  // Reply handlers.
  void OnLoginSuccess(const std::string& reply);
  // A login request that did not reach the server: tried again while the window waits for it.
  void OnLoginUnreached(const std::string& error);
  void RetryLogin();
  void OnRegisterSuccess(const std::string& reply);
  void OnFBLoginSuccess(const std::string& reply);
  void OnChangePwdCallBack(const std::string& reply);

  void ChangeState(UIState state);
  void HideLogin();
  UIState State() const { return state_; }
  // Whether the window root is shown.
  bool IsRootShown() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Bind(engine::Binder& binder) override;
  const engine::MethodTable& Methods() const override;

  // Whether the password field is locked (placeholder kLockedPlaceholder, no input).
  bool IsPwdLocked() const { return pwdLocked_; }
  // The password field's text; kLockedPlaceholder for a locked empty field (what it shows).
  std::string PwdText() const;
  std::string AccountText() const;

private:
  // Whether the window still waits for the login it sent: shown, on its login page.
  bool AwaitsLogin() const;
  void LockPwd(bool locked, bool showChangePwdBtn);
  void SendLoginResult(const std::string& reply);
  const AccountInfo* FindHistoryByName(const std::string& name) const;
  const AccountInfo* FindHistoryById(const std::string& accountId) const;
  // Logs the reply and reads it; none when it is not an account reply (logged) or when the
  // server refused (its errMsg shown in the tips line).
  std::optional<AccountReply> AcceptedReply(const std::string& reply, const char* handler);
  engine::GameObject* RootObject() const;
  void SetGotoRegisterLabel(const std::string& key);
  void SetPasswordMode();
  void SetAccountText(const std::string& text);
  void SetPwdText(const std::string& text);
  // The password field's own placeholder, in the player's language where the SDK's table has it.
  std::string PwdPlaceholder() const;
  std::function<void(const std::string&)> Handler(void (QuorAccountManager::*method)(const std::string&));

  IQuorSDKCallBack* callBack_ = nullptr;
  UIState state_ = UIState::None;
  bool pwdLocked_ = false;
  std::string pwdPlaceholder_;
  static inline engine::Ref<QuorAccountManager> instance_;
  // The login to send again while the server cannot be reached; empty once it answered.
  std::function<void()> retryLogin_;
};

}  // namespace QuorSDK
