#include "game/sdk/window/QuorAccountManager.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/device/Screen.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/ui/LiveText.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "game/sdk/bridge/FBSdkBridge.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/facebook/QuorFBManager.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/sdk/net/QuorLoadingOverlay.h"
#include "game/sdk/pay/QuorMutiPay.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/QuorMutiLanguage.h"
#include "game/sdk/window/AlphaTween.h"
#include "game/sdk/window/QuorAccountList.h"
#include "game/sdk/window/QuorWindowTips.h"

namespace QuorSDK {

namespace {

// A tips line shows each tip anew, even one that repeats the last (a second wrong password).
void AnnounceAgain(const engine::Text& label)
{
  if (auto* live = label.gameObject().GetComponent<engine::LiveText>()) {
    live->Repeat();
  }
}

using nlohmann::json;

constexpr const char* kGuestPrefix = "GUEST";
constexpr const char* kFacebookPrefix = "fb";

// A reply member as text: strings as they are, numbers and booleans as JSON writes them,
// null or absent as empty.
std::string MemberText(const json& reply, const char* name)
{
  const auto it = reply.find(name);
  if (it == reply.end() || it->is_null()) {
    return {};
  }
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// The reply as read; none (logged) for text of another shape.
std::optional<QuorAccountManager::AccountReply> ParseReply(const std::string& reply, const char* handler)
{
  try {
    return QuorAccountManager::ReadAccountReply(reply);
  } catch (const std::invalid_argument& error) {
    SDKLog::LogError(std::string(handler) + ": " + error.what() + ": " + reply);
    return std::nullopt;
  }
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
  if (auto* target = object.Get()) {
    target->SetActive(shown);
  }
}

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown)
{
  if (auto* target = component.Get()) {
    target->gameObject().SetActive(shown);
  }
}

bool IsShownRef(const engine::Ref<engine::GameObject>& object)
{
  auto* target = object.Get();
  return target != nullptr && target->activeSelf();
}

template <class T>
bool IsShownRef(const engine::Ref<T>& component)
{
  auto* target = component.Get();
  return target != nullptr && target->gameObject().activeSelf();
}

// The template is made of "layouts/" + name.
std::shared_ptr<const engine::Template> LoadWindowTemplate(const std::string& name)
{
  return engine::Resources::LoadTemplate("layouts/" + name);
}

}  // namespace

// ---- Creation ----

QuorAccountManager::AccountReply QuorAccountManager::ReadAccountReply(const std::string& reply)
{
  const json parsed = json::parse(reply, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    throw std::invalid_argument("the reply is not a JSON object");
  }
  AccountReply read;
  read.errCode = MemberText(parsed, "errCode");
  read.errMsg = MemberText(parsed, "errMsg");
  read.accountId = MemberText(parsed, "tAccountId");
  read.session = MemberText(parsed, "session");
  read.facebookId = MemberText(parsed, "tFacebookId");
  read.isBind = MemberText(parsed, "tIsBind") == "1";
  read.isFacebookLogin = MemberText(parsed, "isFacebookLogin") == "1";
  return read;
}

std::string QuorAccountManager::TemplateName(const std::string& packageName)
{
  if (packageName == "com.tessel.kvios" || packageName == "com.tessel.kvandroid") {
    return "QuorAccountManagerNib";
  }
  if (packageName == "com.tessel.wenroandroid" || packageName == "com.tessel.wenroios") {
    return "QuorAccountManagerNib_lumo";
  }
  return kDefaultTemplate;
}

QuorAccountManager* QuorAccountManager::Instance()
{
  if (auto* existing = instance_.Get()) {
    return existing;
  }
  const std::string name = TemplateName(SdkBridge::GetPackageName());
  auto layout = LoadWindowTemplate(name);
  if (!layout && name != kDefaultTemplate) {
    SDKLog::LogError("QuorAccountManager: no window template " + name + ", using " + kDefaultTemplate);
    layout = LoadWindowTemplate(kDefaultTemplate);
  }
  if (!layout) {
    base::Log::Error(std::string("QuorAccountManager: no window template ") + kDefaultTemplate);
    return nullptr;
  }
  engine::GameObject* object = layout->Instantiate();
  object->SetName(kObjectName);
  auto* manager = object->GetComponent<QuorAccountManager>();
  if (manager == nullptr) {
    base::Log::Error("QuorAccountManager: the window template " + layout->SourceName() +
                       " has no QuorAccountManager component");
    engine::DestroyImmediate(object);
    return nullptr;
  }
  return manager;
}

QuorAccountManager* QuorAccountManager::Existing() { return instance_.Get(); }

void QuorAccountManager::Bind(engine::Binder& binder)
{
  binder.Reference("accountInput", accountInput);
  binder.Reference("pwdInput", pwdInput);
  binder.Reference("newPwdInput", newPwdInput);
  binder.Reference("gotoRegisterBtn", gotoRegisterBtn);
  binder.Reference("gotoRegisterBtn1", gotoRegisterBtn1);
  binder.Reference("loginBtn", loginBtn);
  binder.Reference("loginBtn1", loginBtn1);
  binder.Reference("guestBtn", guestBtn);
  binder.Reference("registerBtn", registerBtn);
  binder.Reference("gotoLoginBtn", gotoLoginBtn);
  binder.Reference("gotoLoginBtn1", gotoLoginBtn1);
  binder.Reference("fbLoginBtn", fbLoginBtn);
  binder.Reference("fbBindBtn", fbBindBtn);
  binder.Reference("webViewCloseBtn", webViewCloseBtn);
  binder.Reference("bindBtn", bindBtn);
  binder.Reference("changePwdBtn", changePwdBtn);
  binder.Reference("ensureChangePwdBtn", ensureChangePwdBtn);
  binder.Reference("cancelChangePwdBtn", cancelChangePwdBtn);
  binder.Reference("closeAccountListBtn", closeAccountListBtn);
  binder.Reference("showAccountListToggle", showAccountListToggle);
  binder.Reference("showPwdToggle", showPwdToggle);
  binder.Reference("firstLoginGroup", firstLoginGroup);
  binder.Reference("normalGroup", normalGroup);
  binder.Reference("login", loginPage);
  binder.Reference("register", registerPage);
  binder.Reference("bind", bindPage);
  binder.Reference("changePwd", changePwdPage);
  binder.Reference("pwdLock", pwdLock);
  binder.Reference("webViewBg", webViewBg);
  binder.Reference("loadingCanvas", loadingCanvas);
  binder.Reference("tipsCanvas", tipsCanvas);
  binder.Reference("tipsCanvasPayCall", tipsCanvasPayCall);
  binder.Reference("errorTips", errorTips);
  binder.Reference("errorTipsPayCall", errorTipsPayCall);
  binder.Reference("registerBtnText", registerBtnText);
  binder.Reference("historyAccountList", historyAccountList);
  binder.Reference("windowsTips", windowsTips);
  binder.Reference("quorFBManager", quorFBManager);
  binder.Reference("quorMutiPayManager", quorMutiPayManager);
  binder.Reference("mCanvas", mCanvas);
}

const engine::MethodTable& QuorAccountManager::Methods() const
{
  using M = QuorAccountManager;
  static const auto table = engine::MethodTable::Of<QuorAccountManager>(
      {{"Login", &M::Login},
       {"ChangeSize", &M::ChangeSize},
       {"GotoLoginBtn", &M::GotoLoginBtn},
       {"GotoRegisterBtn", &M::GotoRegisterBtn},
       {"OnCloseAccountListBtn", &M::OnCloseAccountListBtn},
       {"OnLoginBtn", &M::OnLoginBtn},
       {"GuestLoginBtn", &M::GuestLoginBtn},
       {"RetryLogin", &M::RetryLogin},
       {"OnRegisterBtn", &M::OnRegisterBtn},
       {"OnBindBtn", &M::OnBindBtn},
       {"OnFbLoginBtn", &M::OnFbLoginBtn},
       {"OnFBBindBtn", &M::OnFBBindBtn},
       {"OnChangePwdBtn", &M::OnChangePwdBtn},
       {"OnEnsureChangePwdBtn", &M::OnEnsureChangePwdBtn},
       {"OnCancelChangePwdBtn", &M::OnCancelChangePwdBtn},
       {"OnCloseWebViewBtn", &M::OnCloseWebViewBtn},
       {"CloseTop", &M::CloseTop},
       {"CloseLogin", &M::CloseLogin},
       {"HideQuorMutiPay", &M::HideQuorMutiPay},
       {"ShowFBShare", &M::ShowFBShare},
       {"HideFBShare", &M::HideFBShare}},
      {{"OnFBSdkLoginCallBack", &M::OnFBSdkLoginCallBack},
       {"OnInputAccount", &M::OnInputAccount},
       {"ShowTips", &M::ShowTips},
       {"ShowTipPayCallBack", &M::ShowTipPayCallBack}});
  return table;
}

void QuorAccountManager::Awake()
{
  instance_ = this;
  if (auto* field = pwdInput.Get()) {
    pwdPlaceholder_ = field->placeholder;
  }
  // The tips fades sit on the parents of the tips texts.
  if (auto* text = errorTips.Get(); text != nullptr && text->gameObject().Parent() != nullptr) {
    tipsTween = text->gameObject().Parent()->GetComponent<AlphaTween>();
  }
  if (auto* text = errorTipsPayCall.Get(); text != nullptr && text->gameObject().Parent() != nullptr) {
    tipsTweenPayCall = text->gameObject().Parent()->GetComponent<AlphaTween>();
  }
  HideLogin();
  SetShown(tipsCanvasPayCall, false);
  SetShown(webViewBg, false);
  if (auto* dialog = windowsTips.Get()) {
    dialog->Hide();
  }
  engine::DontDestroyOnLoad(&gameObject());
  // The SDK's requests show this window's loading overlay while they run.
  QuorLoadingOverlay::SetHooks(
      [] {
        if (auto* window = Existing()) {
          window->ShowLoading();
        }
      },
      [] {
        if (auto* window = Existing()) {
          window->CloseLoading();
        }
      });
}

void QuorAccountManager::OnDestroy()
{
  if (instance_.Get() == this) {
    instance_.Reset();
    QuorLoadingOverlay::SetHooks(nullptr, nullptr);
  }
}

void QuorAccountManager::Start()
{
  const engine::Ref<QuorAccountManager> self = this;
  const auto wire = [&self](const engine::Ref<engine::Button>& button, void (QuorAccountManager::*handler)()) {
    if (auto* target = button.Get()) {
      target->AddListener([self, handler] {
        if (self) {
          (self.Get()->*handler)();
        }
      });
    }
  };
  wire(gotoRegisterBtn, &QuorAccountManager::GotoRegisterBtn);
  wire(gotoRegisterBtn1, &QuorAccountManager::GotoRegisterBtn);
  wire(loginBtn, &QuorAccountManager::OnLoginBtn);
  wire(loginBtn1, &QuorAccountManager::OnLoginBtn);
  wire(guestBtn, &QuorAccountManager::GuestLoginBtn);
  wire(registerBtn, &QuorAccountManager::OnRegisterBtn);
  wire(gotoLoginBtn, &QuorAccountManager::GotoLoginBtn);
  wire(gotoLoginBtn1, &QuorAccountManager::GotoLoginBtn);
  wire(fbLoginBtn, &QuorAccountManager::OnFbLoginBtn);
  wire(fbBindBtn, &QuorAccountManager::OnFBBindBtn);
  wire(webViewCloseBtn, &QuorAccountManager::OnCloseWebViewBtn);
  wire(bindBtn, &QuorAccountManager::OnBindBtn);
  wire(changePwdBtn, &QuorAccountManager::OnChangePwdBtn);
  wire(ensureChangePwdBtn, &QuorAccountManager::OnEnsureChangePwdBtn);
  wire(cancelChangePwdBtn, &QuorAccountManager::OnCancelChangePwdBtn);
  wire(closeAccountListBtn, &QuorAccountManager::OnCloseAccountListBtn);
  if (auto* toggle = showAccountListToggle.Get()) {
    toggle->AddListener([self](bool isOn) {
      if (self) {
        self->OnShowAccountList(isOn);
      }
    });
  }
  if (auto* toggle = showPwdToggle.Get()) {
    toggle->AddListener([self](bool isOn) {
      if (self) {
        self->OnShowPwd(isOn);
      }
    });
  }
  if (auto* field = accountInput.Get()) {
    field->AddEndEditListener([self](const std::string& text) {
      if (self) {
        self->OnInputAccount(text);
      }
    });
  }
  if (FBSdkBridge::Instance()->IsUseFacebook()) {
    SetShown(fbLoginBtn, true);
  } else {
    SetShown(fbLoginBtn, false);
    if (auto* button = guestBtn.Get()) {
      button->transform().localPosition.x = 0;
    }
  }
}

// ---- Used by the SDK core ----

void QuorAccountManager::Init(IQuorSDKCallBack* callBack)
{
  callBack_ = callBack;
  engine::SendMessage(kLoginReceiver, "OnInitCallBack", "success");
}

void QuorAccountManager::Login()
{
  ChangeSize();
  GotoLoginBtn();
  ShowMask();
}

void QuorAccountManager::ChangeSize()
{
  auto* scaler = mCanvas.Get();
  if (scaler == nullptr) {
    SDKLog::LogError("QuorAccountManager: no mCanvas to size");
    return;
  }
  const engine::Vector2 screen = engine::Screen::Size();
  scaler->referenceResolution = screen.x < screen.y ? engine::Vector2{720, 1280} : engine::Vector2{1280, 720};
}

engine::GameObject* QuorAccountManager::RootObject() const
{
  auto* page = loginPage.Get();
  return page == nullptr ? nullptr : page->Parent();
}

bool QuorAccountManager::IsRootShown() const
{
  const auto* root = RootObject();
  return root != nullptr && root->activeSelf();
}

void QuorAccountManager::ChangeState(UIState state)
{
  if (auto* root = RootObject()) {
    root->SetActive(true);
  } else {
    SDKLog::LogError("QuorAccountManager: no window root (the parent of the login page)");
  }
  SetShown(loginPage, state == UIState::Login);
  SetShown(registerPage, state == UIState::Register);
  SetShown(bindPage, state == UIState::Bind);
  SetShown(changePwdPage, state == UIState::ChangePwd);
  state_ = state;
}

void QuorAccountManager::SetGotoRegisterLabel(const std::string& key)
{
  auto* button = gotoRegisterBtn1.Get();
  engine::GameObject* label = button == nullptr ? nullptr : button->gameObject().FindChild("Label");
  if (auto* text = label == nullptr ? nullptr : label->GetComponent<engine::Text>()) {
    text->text = QuorMutiLanguage::GetLang(key);
  } else {
    SDKLog::LogError("QuorAccountManager: gotoRegisterBtn1 has no Label text");
  }
}

void QuorAccountManager::SetPasswordMode()
{
  if (auto* field = pwdInput.Get()) {
    field->contentType = engine::InputField::ContentType::Password;
    field->ForceLabelUpdate();
  }
  if (auto* toggle = showPwdToggle.Get()) {
    toggle->SetIsOnWithoutNotify(false);
  }
}

void QuorAccountManager::GotoLoginBtn()
{
  ChangeState(UIState::Login);
  if (auto* toggle = showAccountListToggle.Get()) {
    toggle->SetIsOnWithoutNotify(false);
  }
  SetShown(historyAccountList, false);
  SetPasswordMode();

  const auto& history = QuorSDKData::Instance().mRecentAccountInfoList;
  if (history.empty()) {
    SetShown(firstLoginGroup, true);
    SetShown(normalGroup, false);
    SetAccountText("");
    SetPwdText("");
    LockPwd(false, false);
    return;
  }
  SetShown(normalGroup, true);
  SetShown(firstLoginGroup, false);
  const AccountInfo newest = history.front();
  SetAccountText(newest.accountName);
  if (newest.isFacebookLogin) {
    SetGotoRegisterLabel("Quor_RegisterBtn");
    LockPwd(true, false);
  } else if (newest.isBind) {
    SetPwdText(newest.pwd);
    SetGotoRegisterLabel("Quor_RegisterBtn");
    LockPwd(false, true);
  } else {
    SetGotoRegisterLabel("Quor_RegisterBindBtn");
    LockPwd(true, false);
  }
}

void QuorAccountManager::ShowMask()
{
  if (auto* bridge = SdkBridge::Existing()) {
    bridge->ShowMask();
  }
}

void QuorAccountManager::HideMask()
{
  if (!IsCanQuit()) {
    return;
  }
  if (auto* bridge = SdkBridge::Existing()) {
    bridge->HideMask();
  }
}

bool QuorAccountManager::IsCanQuit() const
{
  const bool fbShown = quorFBManager && quorFBManager->IsShown();
  const bool payShown = quorMutiPayManager && quorMutiPayManager->IsShown();
  const bool tipsShown = windowsTips && windowsTips->IsShown();
  return !(IsShownRef(loadingCanvas) || IsRootShown() || fbShown || tipsShown || payShown);
}

void QuorAccountManager::CloseTop()
{
  if (windowsTips && windowsTips->IsShown()) {
    windowsTips->OnQuitClick();
    return;
  }
  if (auto* root = RootObject()) {
    root->SetActive(false);
  }
  HideFBShare();
  HideQuorMutiPay();
  if (IsShownRef(webViewBg)) {
    OnCloseWebViewBtn();
  }
}

void QuorAccountManager::ShowTips(const std::string& text)
{
  SetShown(tipsCanvas, true);
  if (auto* tween = tipsTween.Get()) {
    tween->Begin();
  }
  if (auto* label = errorTips.Get()) {
    label->text = text;
    AnnounceAgain(*label);
  } else {
    SDKLog::LogError("QuorAccountManager: no errorTips for: " + text);
  }
}

void QuorAccountManager::ShowTipPayCallBack(const std::string& text)
{
  SetShown(tipsCanvasPayCall, true);
  if (auto* tween = tipsTweenPayCall.Get()) {
    tween->Begin();
  }
  if (auto* label = errorTipsPayCall.Get()) {
    label->text = text;
    AnnounceAgain(*label);
  } else {
    SDKLog::LogError("QuorAccountManager: no errorTipsPayCall for: " + text);
  }
}

void QuorAccountManager::ShowLoading() { SetShown(loadingCanvas, true); }

void QuorAccountManager::CloseLoading() { SetShown(loadingCanvas, false); }

void QuorAccountManager::HideLogin()
{
  if (auto* root = RootObject()) {
    root->SetActive(false);
  }
  state_ = UIState::None;
  SetShown(loadingCanvas, false);
  SetShown(tipsCanvas, false);
  HideMask();
}

void QuorAccountManager::CloseLogin()
{
  if (!IsRootShown()) {
    return;
  }
  RootObject()->SetActive(false);
  state_ = UIState::None;
  StopAllCoroutines();
}

void QuorAccountManager::ShowQuorMutiPay(int itemId, int amount, const std::string& userid,
                                         const std::string& userNickName, const std::string& serverId,
                                         const std::string& userLv, const std::string& callBackInfo,
                                         const std::string& extraData)
{
  if (auto* pay = quorMutiPayManager.Get()) {
    pay->Show(itemId, amount, userid, userNickName, serverId, userLv, callBackInfo, extraData);
  } else {
    SDKLog::LogError("QuorAccountManager: no pay chooser in the window");
  }
}

void QuorAccountManager::HideQuorMutiPay()
{
  if (auto* pay = quorMutiPayManager.Get()) {
    pay->Hide();
  }
}

void QuorAccountManager::ShowFBShare()
{
  if (auto* page = quorFBManager.Get()) {
    page->Show();
  } else {
    SDKLog::LogError("QuorAccountManager: no Facebook page in the window");
  }
}

void QuorAccountManager::HideFBShare()
{
  if (auto* page = quorFBManager.Get()) {
    page->Hide();
  }
}

void QuorAccountManager::ReFreshFB()
{
  if (auto* page = quorFBManager.Get(); page != nullptr && page->IsShown()) {
    page->Refresh();
  }
}

void QuorAccountManager::ShowFBGetRewardTips(int /*type*/)
{
  if (auto* dialog = windowsTips.Get()) {
    dialog->Show(QuorMutiLanguage::GetLang("Quor_FBShareGetRewardTips"), nullptr, nullptr);
  }
}

// ---- Fields ----

std::string QuorAccountManager::AccountText() const
{
  return accountInput ? accountInput->Text() : std::string();
}

std::string QuorAccountManager::PwdPlaceholder() const
{
  const auto* words = pwdInput ? pwdInput->gameObject().GetComponent<QuorMutiLanguage>() : nullptr;
  return words != nullptr ? words->Placeholder() : pwdPlaceholder_;
}

std::string QuorAccountManager::PwdText() const
{
  if (!pwdInput) {
    return {};
  }
  // A locked field shows its placeholder, and that is what the entry keeps.
  if (pwdLocked_ && pwdInput->Text().empty()) {
    return kLockedPlaceholder;
  }
  return pwdInput->Text();
}

void QuorAccountManager::SetAccountText(const std::string& text)
{
  if (auto* field = accountInput.Get()) {
    field->SetText(text);
  }
}

void QuorAccountManager::SetPwdText(const std::string& text)
{
  if (auto* field = pwdInput.Get()) {
    field->SetText(text);
  }
}

void QuorAccountManager::LockPwd(bool locked, bool showChangePwdBtn)
{
  pwdLocked_ = locked;
  if (auto* field = pwdInput.Get()) {
    field->placeholder = locked ? std::string(kLockedPlaceholder) : PwdPlaceholder();
    if (locked) {
      field->SetText("");
    }
    field->interactable = !locked;
    field->ForceLabelUpdate();
  }
  SetShown(showPwdToggle, !locked);
  SetShown(pwdLock, locked);
  SetShown(changePwdBtn, !locked && showChangePwdBtn);
}

const AccountInfo* QuorAccountManager::FindHistoryByName(const std::string& name) const
{
  for (const AccountInfo& entry : QuorSDKData::Instance().mRecentAccountInfoList) {
    if (entry.accountName == name) {
      return &entry;
    }
  }
  return nullptr;
}

const AccountInfo* QuorAccountManager::FindHistoryById(const std::string& accountId) const
{
  for (const AccountInfo& entry : QuorSDKData::Instance().mRecentAccountInfoList) {
    if (entry.accountId == accountId) {
      return &entry;
    }
  }
  return nullptr;
}

std::optional<QuorAccountManager::AccountReply> QuorAccountManager::AcceptedReply(const std::string& reply,
                                                                                  const char* handler)
{
  SDKLog::Log(std::string(handler) + " " + reply);
  auto parsed = ParseReply(reply, handler);
  if (parsed && !parsed->Accepted()) {
    ShowTips(parsed->errMsg);
    return std::nullopt;
  }
  return parsed;
}

// ---- Handlers ----

void QuorAccountManager::GotoRegisterBtn()
{
  SetAccountText("");
  SetPwdText("");
  pwdLocked_ = false;
  if (auto* field = pwdInput.Get()) {
    field->placeholder = PwdPlaceholder();
    field->interactable = true;
    field->ForceLabelUpdate();
  }
  SetShown(showPwdToggle, true);
  if (auto* toggle = showPwdToggle.Get()) {
    toggle->SetIsOn(false);
  }
  SetShown(pwdLock, false);
  const auto& history = QuorSDKData::Instance().mRecentAccountInfoList;
  if (history.empty() || history.front().isBind) {
    ChangeState(UIState::Register);
  } else {
    ChangeState(UIState::Bind);
  }
}

void QuorAccountManager::OnInputAccount(const std::string& text)
{
  const AccountInfo* entry = FindHistoryByName(text);
  const bool locked = entry != nullptr ? (!entry->isBind || entry->isFacebookLogin) : text.starts_with(kGuestPrefix);
  LockPwd(locked, true);
}

void QuorAccountManager::OnShowPwd(bool isShow)
{
  if (auto* field = pwdInput.Get()) {
    field->contentType = isShow ? engine::InputField::ContentType::Standard : engine::InputField::ContentType::Password;
    // Re-assigning its own text makes the field show it in the new mode.
    field->SetText(std::string(field->Text()));
    field->ForceLabelUpdate();
  }
}

void QuorAccountManager::OnShowAccountList(bool isShow)
{
  SetShown(historyAccountList, isShow);
  if (!isShow) {
    return;
  }
  const auto& history = QuorSDKData::Instance().mRecentAccountInfoList;
  if (history.empty()) {
    if (auto* toggle = showAccountListToggle.Get()) {
      toggle->SetIsOn(false);
    }
    SetShown(historyAccountList, false);
    return;
  }
  if (auto* list = historyAccountList.Get()) {
    list->Init(history);
  }
}

void QuorAccountManager::OnCloseAccountListBtn()
{
  if (auto* toggle = showAccountListToggle.Get()) {
    toggle->SetIsOn(false);
  }
}

std::function<void(const std::string&)> QuorAccountManager::Handler(void (QuorAccountManager::*method)(const std::string&))
{
  // The reply may come after the window is gone: then nothing happens.
  const engine::Ref<QuorAccountManager> self = this;
  return [self, method](const std::string& reply) {
    if (self) {
      (self.Get()->*method)(reply);
    }
  };
}

void QuorAccountManager::OnLoginBtn()
{
  const std::string account = AccountText();
  if (const AccountInfo* entry = FindHistoryByName(account)) {
    if (entry->isFacebookLogin) {
      OnFbLoginBtn();
      return;
    }
    if (!entry->isBind) {
      GuestLoginBtn();
      return;
    }
  }
  const std::string pwd = PwdText();
  if (account.empty() || pwd.empty()) {
    ShowTips(QuorMutiLanguage::GetLang("Quor_AccountOrPwdEmptyTips"));
    return;
  }
  retryLogin_ = [self = engine::Ref<QuorAccountManager>(this)] {
    if (self) {
      self->OnLoginBtn();
    }
  };
  QuorHttpRequest::QuorSDKLogin(QuorHttpRequest::kLoginAccount, account, pwd, "", "",
                                Handler(&QuorAccountManager::OnLoginSuccess),
                                Handler(&QuorAccountManager::OnLoginUnreached));
}

void QuorAccountManager::GuestLoginBtn()
{
  retryLogin_ = [self = engine::Ref<QuorAccountManager>(this)] {
    if (self) {
      self->GuestLoginBtn();
    }
  };
  QuorHttpRequest::QuorSDKQuickLogin(Handler(&QuorAccountManager::OnLoginSuccess),
                                     Handler(&QuorAccountManager::OnLoginUnreached));
}

bool QuorAccountManager::AwaitsLogin() const { return IsRootShown() && state_ == UIState::Login; }

void QuorAccountManager::OnLoginUnreached(const std::string& /*error*/)
{
  if (!retryLogin_ || !AwaitsLogin()) {
    retryLogin_ = nullptr;
    return;
  }
  // The overlay stays up between the tries: the window is still waiting for this login.
  QuorLoadingOverlay::Show();
  Invoke("RetryLogin", kLoginRetrySeconds);
}

void QuorAccountManager::RetryLogin()
{
  const std::function<void()> again = std::exchange(retryLogin_, nullptr);
  if (!again || !AwaitsLogin()) {
    QuorLoadingOverlay::Hide();
    return;
  }
  again();
}

void QuorAccountManager::OnRegisterBtn()
{
  const std::string account = AccountText();
  const std::string pwd = PwdText();
  if (account.empty() || pwd.empty()) {
    ShowTips(QuorMutiLanguage::GetLang("Quor_AccountOrPwdEmptyTips"));
    return;
  }
  QuorHttpRequest::QuorSDKLogin(QuorHttpRequest::kLoginRegister, account, pwd, "", "",
                                Handler(&QuorAccountManager::OnRegisterSuccess));
}

void QuorAccountManager::OnBindBtn()
{
  const std::string account = AccountText();
  const std::string pwd = PwdText();
  if (account.empty() || pwd.empty()) {
    ShowTips(QuorMutiLanguage::GetLang("Quor_AccountOrPwdEmptyTips"));
    return;
  }
  QuorHttpRequest::QuorSDKBind(account, pwd, "", Handler(&QuorAccountManager::OnRegisterSuccess), "", nullptr);
}

void QuorAccountManager::OnFbLoginBtn() { FBSdkBridge::Instance()->FBLogin(); }

void QuorAccountManager::OnFBBindBtn()
{
  isFbBind = true;
  FBSdkBridge::Instance()->FBLogin();
}

void QuorAccountManager::OnFBSdkLoginCallBack(const std::string& info)
{
  const bool bind = isFbBind;
  isFbBind = false;
  if (bind) {
    QuorHttpRequest::QuorSDKBind("", "", info, Handler(&QuorAccountManager::OnRegisterSuccess), "", nullptr);
    return;
  }
  try {
    QuorHttpRequest::QuorSDKLogin(QuorHttpRequest::kLoginFacebook, info, "", "", "",
                                  Handler(&QuorAccountManager::OnFBLoginSuccess));
  } catch (const std::invalid_argument& error) {
    // A user text without an id cannot log in; the player may try again.
    SDKLog::LogError(std::string("Facebook login refused: ") + error.what());
  }
}

void QuorAccountManager::OnRegisterSuccess(const std::string& reply) { OnLoginSuccess(reply); }

void QuorAccountManager::SendLoginResult(const std::string& reply)
{
  engine::SendMessage(kLoginReceiver, "OnQuorSDKLoginCallBack", reply);
}

void QuorAccountManager::OnLoginSuccess(const std::string& reply)
{
  retryLogin_ = nullptr;
  const auto parsed = AcceptedReply(reply, "OnLoginSuccess");
  if (!parsed) {
    return;
  }
  HideLogin();
  const bool isBind = parsed->isBind;
  const std::string accountId = parsed->accountId;
  const std::string facebookId = parsed->facebookId;

  QuorSDKData& data = QuorSDKData::Instance();
  data.quorSdkSession = parsed->session;
  data.chanelUserId = isBind ? AccountText() : accountId;
  data.mQuorAccountId = accountId;

  std::string name;
  if (!facebookId.empty()) {
    name = kFacebookPrefix + facebookId;
  } else if (isBind) {
    name = AccountText();
  } else {
    name = kGuestPrefix + accountId;
  }

  AccountInfo entry;
  if (const AccountInfo* existing = FindHistoryById(accountId)) {
    entry = *existing;
    entry.accountId = accountId;
    entry.isBind = isBind;
    entry.accountName = name;
    entry.pwd = PwdText();
    entry.isFacebookLogin = !facebookId.empty();
  } else {
    entry = AccountInfo(accountId, name, PwdText(), isBind, !facebookId.empty());
  }
  data.WriteHistory(entry);

  if (isBind || !entry.IsNeedBind()) {
    SendLoginResult(reply);
    return;
  }
  auto* dialog = windowsTips.Get();
  if (dialog == nullptr) {
    SDKLog::LogError("QuorAccountManager: no windowsTips for the bind reminder");
    SendLoginResult(reply);
    return;
  }
  const engine::Ref<QuorAccountManager> self = this;
  dialog->Show(
      QuorMutiLanguage::GetLang("Quor_GuestBindTips"),
      [self] {
        if (self) {
          self->GotoRegisterBtn();
        }
      },
      [self, reply] {
        if (self) {
          self->SendLoginResult(reply);
        }
      });
}

void QuorAccountManager::OnFBLoginSuccess(const std::string& reply)
{
  const auto parsed = AcceptedReply(reply, "OnFBLoginSuccess");
  if (!parsed) {
    return;
  }
  HideLogin();
  const bool isBind = parsed->isBind;
  const std::string accountId = parsed->accountId;
  const std::string facebookId = parsed->facebookId;
  const bool isFacebookLogin = parsed->isFacebookLogin;

  QuorSDKData& data = QuorSDKData::Instance();
  data.chanelUserId = facebookId;
  data.mQuorAccountId = accountId;
  data.quorSdkSession = parsed->session;

  AccountInfo entry;
  if (const AccountInfo* existing = FindHistoryById(accountId)) {
    entry = *existing;
    entry.accountId = accountId;
    entry.isBind = isBind;
    entry.accountName = kFacebookPrefix + facebookId;
    entry.isFacebookLogin = isFacebookLogin;
  } else {
    entry = AccountInfo(accountId, kFacebookPrefix + facebookId, PwdText(), isBind, isFacebookLogin);
  }
  data.WriteHistory(entry);
  SendLoginResult(reply);
}

void QuorAccountManager::OnChangePwdBtn()
{
  ChangeState(UIState::ChangePwd);
  SetShown(changePwdBtn, false);
  if (auto* field = newPwdInput.Get()) {
    field->SetText("");
  }
}

void QuorAccountManager::OnEnsureChangePwdBtn()
{
  const std::string newPwd = newPwdInput ? newPwdInput->Text() : std::string();
  if (newPwd.empty()) {
    ShowTips(QuorMutiLanguage::GetLang("Quor_AccountOrPwdEmptyTips"));
    return;
  }
  QuorHttpRequest::QuorSDKChangePwd(AccountText(), PwdText(), newPwd,
                                    Handler(&QuorAccountManager::OnChangePwdCallBack));
}

void QuorAccountManager::OnChangePwdCallBack(const std::string& reply)
{
  const auto parsed = AcceptedReply(reply, "OnChangePwdCallBack");
  if (!parsed) {
    return;
  }
  ShowTips(QuorMutiLanguage::GetLang("Quor_changepwdSuccessTips"));
  GotoLoginBtn();
}

void QuorAccountManager::OnCancelChangePwdBtn() { GotoLoginBtn(); }

void QuorAccountManager::OnCloseWebViewBtn()
{
  SetShown(webViewBg, false);
  if (auto* bridge = SdkBridge::Existing()) {
    bridge->CloseWebView();
  } else {
    SDKLog::LogError("QuorAccountManager: no SdkBridge to close the web view");
  }
}

// ---- History rows ----

void QuorAccountManager::LoginByHistory(const AccountInfo& info)
{
  SetAccountText(info.accountName);
  SetPwdText(info.pwd);
  // A Facebook entry goes through OnLoginBtn too, which sends it to the Facebook login.
  if (info.isBind || info.isFacebookLogin) {
    OnLoginBtn();
  } else {
    GuestLoginBtn();
  }
}

void QuorAccountManager::DeleteHistory(const AccountInfo& info)
{
  QuorSDKData& data = QuorSDKData::Instance();
  data.DeleteHistory(info);
  if (data.mRecentAccountInfoList.empty()) {
    if (auto* toggle = showAccountListToggle.Get()) {
      toggle->SetIsOn(false);
    }
    GotoLoginBtn();
    return;
  }
  if (auto* list = historyAccountList.Get()) {
    list->Init(data.mRecentAccountInfoList);
  }
}

}  // namespace QuorSDK
