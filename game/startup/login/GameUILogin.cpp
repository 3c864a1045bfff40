/*
 * Runs the login panel from its opening to the entry into the main city, with the visitor login
 * and the register form beside it. Requests go out through NetWorkManager and replies come back on
 * one shared event, so RegistReceive and LoginReceive are added just before a send and take
 * themselves off as their first step. SendLogin keeps its request in pendingLogin_ for retries.
 * LoginReceive turns an accepted reply into loginData, and EnterWithLoginData builds the player
 * from it. ButtonLogin then loads the tables, and OnLoadXMLSuccess completes the player before the
 * city opens.
 */
#include "game/startup/login/GameUILogin.h"

#include <ctime>
#include <algorithm>
#include <stdexcept>

#include "base/Log.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Binder.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTime.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Services.h"
#include "engine/device/DeviceInfo.h"
#include "game/content/DownloadData.h"
#include "game/content/DownloadManager.h"
#include "game/content/XmlManager.h"
#include "game/core/Debuger.h"
#include "game/core/GameControl.h"
#include "game/core/GameData.h"
#include "game/core/SaveManager.h"
#include "game/core/TimeManager.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/HttpReply.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/net/NetWorkManager.h"
#include "game/screens/GameUIMessageBox.h"
#include "game/screens/GameYTools.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/startup/ContentRollback.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/MainCityLink.h"
#include "game/startup/SDKManager.h"
#include "game/startup/login/RegisterData.h"

namespace {

// Characters as the player sees them: UTF-8 continuation bytes do not count.
std::size_t CharacterCount(const std::string& text)
{
  std::size_t count = 0;
  for (const char c : text) {
    // A continuation byte has 10 as its top two bits. "é" is the bytes C3 A9: C3 & C0 is C0 and
    // counts, A9 & C0 is 80 and does not, so the count is 1.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++count;
    }
  }
  return count;
}

std::string Trim(const std::string& text)
{
  const char* space = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) {
    return "";
  }
  // Some non-space character exists here, so the second search cannot fail. For "  ab " first is 2
  // and the last is 3, which gives a length of 3 - 2 + 1 = 2.
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool value)
{
  if (engine::GameObject* target = object.Get()) {
    target->SetActive(value);
  }
}

// A field that is not bound or is gone reads as empty text, which CheckRegister then refuses for
// its length.
std::string InputText(const engine::Ref<engine::UIInput>& input)
{
  const engine::UIInput* field = input.Get();
  return field != nullptr ? field->value : std::string();
}

void SetInputText(const engine::Ref<engine::UIInput>& input, const std::string& text)
{
  if (engine::UIInput* field = input.Get()) {
    field->value = text;
  }
}

// Compares ranges directly instead of calling std::isalnum, whose answer depends on the locale and
// which must not be given a negative char.
bool IsAsciiAlnum(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsLettersAndDigits(std::string_view text)
{
  // all_of is true for an empty range, so emptiness has to be refused separately.
  return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiAlnum);
}

// name@label.label.top: name of letters, digits and _ . -; labels of letters, digits and -;
// the top level part of two or more letters and digits. Written out rather than as a
// regular expression, whose recursive matcher could exhaust the stack on a long input
// (the form sets no upper length).
bool IsMailAddress(std::string_view text)
{
  // Splits at the first '@'. A second one lands in the domain and fails there, since neither a
  // label nor the top part may contain it.
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0) {
    return false;
  }
  const auto isNameChar = [](char c) { return IsAsciiAlnum(c) || c == '_' || c == '.' || c == '-'; };
  if (!std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), isNameChar)) {
    return false;
  }
  const std::string_view domain = text.substr(at + 1);
  const std::size_t lastDot = domain.rfind('.');
  if (lastDot == std::string_view::npos) {
    return false;
  }
  const std::string_view top = domain.substr(lastDot + 1);
  if (top.size() < 2 || !IsLettersAndDigits(top)) {
    return false;
  }
  std::string_view labels = domain.substr(0, lastDot + 1);
  while (!labels.empty()) {
    const std::size_t dot = labels.find('.');
    const std::string_view label = labels.substr(0, dot);
    const auto isLabelChar = [](char c) { return IsAsciiAlnum(c) || c == '-'; };
    if (label.empty() || !std::all_of(label.begin(), label.end(), isLabelChar)) {
      return false;
    }
    labels.remove_prefix(dot + 1);
  }
  return true;
}

std::string DeviceId() { return engine::DeviceInfo::Current().uniqueIdentifier; }

// Without a running engine the time is 0. Login then does nothing when saveTime is 0 too, because
// it needs a time strictly later than saveTime.
float RealTime()
{
  return engine::Engine::Current() != nullptr ? engine::Time::realtimeSinceStartup() : 0.0f;
}

}  // namespace

void GameUILogin::Bind(engine::Binder& binder)
{
  binder.Reference("versionLabel", versionLabel);
  binder.Reference("rootFun", rootFun);
  binder.Reference("rootEnter", rootEnter);
  binder.Reference("LUN", LUN);
  binder.Reference("LPW", LPW);
  binder.Reference("RUN", RUN);
  binder.Reference("RPW", RPW);
  binder.Reference("RPWS", RPWS);
}

void GameUILogin::Awake()
{
  SetInstance(this);
  // rootLogin is looked up by name because Bind does not fill it. When the child is missing the
  // panel still works, but IsLogin answers false.
  rootLogin = gameObject().FindChild(kRootLoginName);
  if (!rootLogin) {
    base::Log::Error("login panel: no child " + std::string(kRootLoginName));
  }
  // Hidden from its creation on (not from its first frame), so the login scene's
  // controller, which opens it right after, finds it waiting and its opening stands.
  gameObject().SetActive(false);
}

void GameUILogin::ButtonOpen()
{
  // The content got the player this far: an update is no longer in question.
  ContentRollback::Confirm();
  // The reference is kept in the member because ButtonClose switches this same camera on again.
  cameraMain = engine::GameObject::Find(kMainCameraName);
  SetActive(cameraMain, false);
  if (engine::UILabel* label = versionLabel.Get()) {
    label->text = GameYTools::GetLanguage(kVersionTextId, {GameData::version});
  }
  SetActive(rootLogin, true);
  // Clears the repeat limit left by an earlier opening, which could otherwise swallow the Login
  // call at the end of this method.
  saveTime = 0;
  RootShow(true);
  SetActive(rootFun, false);
  SetActive(rootLogin, true);
  SetActive(rootEnter, false);
  // After a visitor login the saved account is not put into the fields.
  if (!isVisitor) {
    if (SaveManager::ContainString("username")) {
      SetInputText(LUN, SaveManager::LoadString("username"));
    }
    if (SaveManager::ContainString("password")) {
      SetInputText(LPW, SaveManager::LoadString("password"));
    }
  }
  Login();
}

void GameUILogin::ButtonClose()
{
  SetActive(cameraMain, true);
  RootShow(false);
}

// Starts the SDK login at most once per kLoginRepeatSeconds, however often the button is pressed.
// ButtonOpen, the button itself and an accepted registration all come through here and share the
// limit in saveTime.
void GameUILogin::Login()
{
  const float now = RealTime();
  // saveTime holds the end of the blocked span. A login accepted at 10.0 sets it to 11.0, so a
  // press at 10.5 or at exactly 11.0 is ignored and one at 11.1 goes through.
  if (!(saveTime < now)) {
    return;
  }
  saveTime = now + kLoginRepeatSeconds;
  engine::AnalyticsClient::Current().OnEvent("clickLogin");
  if (SDKManager* sdk = SDKManager::instance()) {
    sdk->Login();
  }
}

// Returns to the login view and lifts the repeat limit, so the next login press counts at once.
void GameUILogin::ButtonBack()
{
  saveTime = 0;
  SetActive(rootLogin, true);
  SetActive(rootEnter, false);
}

// Registering and binding share one form and its three input fields; bind only chooses which of
// the two child groups is visible. The fields are emptied so that nothing typed for one purpose
// carries over to the other.
void GameUILogin::OpenRegist(bool bind)
{
  SetChildActive("Login", false);
  SetChildActive("Register", true);
  SetChildActive("Register/Bind", bind);
  SetChildActive("Register/Reg", !bind);
  SetInputText(RUN, "");
  SetInputText(RPW, "");
  SetInputText(RPWS, "");
}

void GameUILogin::CloseRegist()
{
  SetChildActive("Login", true);
  SetChildActive("Register", false);
}

std::optional<int> GameUILogin::CheckRegister(const std::string& name, const std::string& password,
                                              const std::string& repeated)
{
  // The order decides which tip the player sees when several checks fail. The mismatch comes
  // first, since Regist empties both password fields for that tip alone.
  if (password != repeated) {
    return kTipPasswordsDiffer;
  }
  if (CharacterCount(password) < kMinPassword || CharacterCount(password) > kMaxPassword ||
      CharacterCount(name) < kMinName) {
    return kTipLength;
  }
  if (!IsMailAddress(Trim(name)) || !IsLettersAndDigits(Trim(password))) {
    return kTipFormat;
  }
  return std::nullopt;
}

// name selects the request and is not the user name: "Bind" attaches an account to this device's
// visitor, anything else registers a new one. The form is checked locally first, and a failed
// check shows its tip and sends nothing.
void GameUILogin::Regist(const std::string& name)
{
  const std::string user = InputText(RUN);
  const std::string password = InputText(RPW);
  if (const std::optional<int> tip = CheckRegister(user, password, InputText(RPWS))) {
    if (*tip == kTipPasswordsDiffer) {
      SetInputText(RPW, "");
      SetInputText(RPWS, "");
    }
    GameYTools::ShowHead(*tip, false, std::nullopt);
    return;
  }
  NetWorkManager* network = NetWorkManager::instance();
  // Added before the send, so that the reply cannot arrive while nobody listens. RegistReceive
  // removes it by building an equal handler from the same object and method.
  network->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, eventHandler::Bind(this, &GameUILogin::RegistReceive));
  if (name == "Bind") {
    // The device id alone proves nothing (every request of the device carries it): the
    // visitor's own password shows that the bind comes from the visitor.
    network->SendHttp(NetData::basicUrl + NetPath::kBindUser, {{"usr", user},
                                                               {"pwd", password},
                                                               {"uniqueId", DeviceId()},
                                                               {"visitorPwd", VisitorPassword()}});
  } else {
    network->SendHttp(NetData::basicUrl + NetPath::kRegisterStore, {{"usr", user}, {"pwd", password}});
  }
  if (ConnectPanel* wait = ConnectPanel::instance()) {
    wait->ButtonOpen();
  }
}

void GameUILogin::RegistReceive(const EventArgs& objs)
{
  // The event is shared with the login replies. Left in place, this handler would also read the
  // next login reply as a register reply.
  NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE,
                                          eventHandler::Bind(this, &GameUILogin::RegistReceive));
  // Closed first, so a body that does not read never leaves the wait panel up.
  if (ConnectPanel* wait = ConnectPanel::instance()) {
    wait->ButtonClose();
  }
  const std::optional<std::string> body = HttpReply::Body(objs);
  // Without a body there is no answer to interpret: the form stays open with its text, and the
  // player can send it again.
  if (!body) {
    return;
  }
  const RegisterData reply = RegisterData::Parse(*body);
  switch (reply.id) {
    case 2:
      GameYTools::ShowHead(kTipRefusedForm, false, std::nullopt);
      break;
    case 1:
      GameYTools::ShowHead(kTipRefusedName, false, std::nullopt);
      break;
    case 0:
      GameYTools::ShowHead(kTipRegistered, false, std::nullopt);
      // The accepted name and password move to the login fields before the form closes and the
      // login starts.
      SetInputText(LUN, InputText(RUN));
      SetInputText(LPW, InputText(RPW));
      CloseRegist();
      Login();
      break;
    default:
      // Not decided, e.g. the server was busy or asks to wait after failed attempts: its own
      // words, so that the player knows to try again (nothing when it gave none).
      if (!reply.errMsg.empty()) {
        GameYTools::ShowHead(reply.errMsg, false);
      }
      break;
  }
}

// Day 7 gives "VisitorTip7". The key holds only the day, so there are at most 31 such flags in the
// save data.
std::string GameUILogin::VisitorTipKey(int dayOfMonth) { return "VisitorTip" + std::to_string(dayOfMonth); }

int GameUILogin::LocalDayOfMonth()
{
  const std::time_t now = static_cast<std::time_t>(TimeManager::GetEpoch());
  std::tm local{};
  // localtime_r fills the caller's own struct, so no static buffer is shared with other users of
  // the time functions.
  localtime_r(&now, &local);
  return local.tm_mday;
}

// The first press on a day shows the visitor notice, whose "yes" leads to the bind form and whose
// "no" goes on with the visitor login. While the day's flag is set, a press goes straight to the
// visitor login.
void GameUILogin::LoginAuto()
{
  const std::string key = VisitorTipKey(LocalDayOfMonth());
  engine::AnalyticsClient::Current().OnEvent("clickLogin");
  if (SaveManager::LoadBool(key)) {
    LoginAutoJudge(false);
    return;
  }
  // Saved before the answer is known, so the notice counts as shown even if the player leaves the
  // box unanswered.
  SaveManager::Save(key, true);
  GameUIMessageBox* box = GameUIMessageBox::instance();
  if (box == nullptr) {
    base::Log::Error("login panel: no yes/no box for the visitor notice");
    return;
  }
  box->ShowYesNoBox(GameYTools::GetLanguage(kVisitorTitleId), GameYTools::GetLanguage(kVisitorNoticeId),
                    [self = engine::Ref<GameUILogin>(this)](bool yes) {
                      if (GameUILogin* panel = self.Get()) {
                        panel->LoginAutoJudge(yes);
                      }
                    });
}

std::string GameUILogin::VisitorPassword()
{
  const std::string password = engine::Services::Settings().GetString(kVisitorPasswordSetting);
  if (password.empty()) {
    base::Log::Error("the build has no visitor password (setting " + std::string(kVisitorPasswordSetting) +
                       ")");
    return password;
  }
  // Registered with the log before the callers get it, so it is already known as a secret when
  // they put it into a request.
  base::Log::AddSecret(password);
  return password;
}

// b is the answer to the notice: true opens the bind form and sends nothing, false logs in as a
// visitor. The device id serves as the visitor's user name, so the same device reaches the same
// visitor account.
void GameUILogin::LoginAutoJudge(bool b)
{
  if (b) {
    OpenRegist(true);
    return;
  }
  const std::string password = VisitorPassword();
  if (password.empty()) {
    return;  // the server would refuse it; the error line names the missing setting
  }
  NetData::username = DeviceId();
  NetData::password = password;
  isVisitor = true;
  SendLogin(NetData::basicUrl + NetPath::kLogin,
            {{"usr", NetData::username},
             {"pwd", password},
             {"visitor", "1"},
             {"device", DeviceId()},
             {"versionName", QuorSDK::SdkBridge::GetVersionName()},
             {"check", std::string(DownloadData::PlatformName()) + SDKManager::kCheckSuffix}});
}

// Static, so that other code can send a login without holding the panel. A new request replaces
// the pending one, and only the latest is retried.
void GameUILogin::SendLogin(const std::string& url, NetWorkManager::Parameters fields)
{
  GameUILogin* panel = instance();
  if (panel == nullptr) {
    throw std::logic_error("no login panel to receive the login reply");
  }
  // A retry scheduled for the earlier request would otherwise fire after the replacement and send
  // the new request a second time.
  panel->CancelInvoke("RetryLogin");
  panel->pendingLogin_ = PendingLogin{url, std::move(fields)};
  panel->SendPendingLogin();
}

// Makes one try of the stored request; pendingLogin_ must be set. LoginReceive takes its handler
// off with each reply, so each try has to add it again.
void GameUILogin::SendPendingLogin()
{
  NetWorkManager* network = NetWorkManager::instance();
  network->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, eventHandler::Bind(this, &GameUILogin::LoginReceive));
  // Opened again for each try: its time-out counts from the try, not from the first one.
  if (ConnectPanel* wait = ConnectPanel::instance()) {
    wait->ButtonOpen();
  }
  // The fields are passed on and not moved, because a retry needs them intact.
  network->SendHttp(pendingLogin_->url, pendingLogin_->fields);
}

// Called by name through Invoke. The check covers a timer that fires after the request was settled
// and cleared.
void GameUILogin::RetryLogin()
{
  if (pendingLogin_) {
    SendPendingLogin();
  }
}

bool GameUILogin::IsLogin()
{
  const GameUILogin* panel = instance();
  if (panel == nullptr) {
    return false;
  }
  // Active in the scene: the login view counts as up only while the panel shows it.
  const engine::GameObject* view = panel->rootLogin.Get();
  return view != nullptr && view->activeInHierarchy();
}

// Ends one try of a login. A reply without a body schedules another try while a request is
// pending; a reply with one settles the request, and only an accepted one leads on into the game.
void GameUILogin::LoginReceive(const EventArgs& objs)
{
  NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE,
                                          eventHandler::Bind(this, &GameUILogin::LoginReceive));
  // pendingLogin_ can be empty when the handler was obtained through LoginReceiveHandler. There is
  // then nothing to send again, so the wait panel is closed instead.
  if (!HttpReply::Body(objs) && pendingLogin_) {
    // The server was not reached: the same login again in a moment, the wait panel up meanwhile.
    Invoke("RetryLogin", kLoginRetrySeconds);
    return;
  }
  // From here on the server has answered. Clearing the request also drops the password it carries
  // and leaves RetryLogin nothing to send.
  pendingLogin_.reset();
  if (ConnectPanel* wait = ConnectPanel::instance()) {
    wait->ButtonClose();
  }
  std::optional<LoginData> reply = HttpReply::Read<LoginData>(objs, "LoginData");
  if (!reply || reply->errCode != 0) {
    return;  // no reply or a refusal: the panel stays open and silent
  }
  // Replaced only after acceptance, so a refused login leaves the previous snapshot in place.
  loginData = std::make_shared<LoginData>(std::move(*reply));
  EnterWithLoginData(false);
}

// Shared by a fresh login and by ReLoadData. loginData and its account must be set, as both are
// dereferenced without a check.
void GameUILogin::EnterWithLoginData(bool resetPanels)
{
  // Only the part that needs no tables is built here; OnLoadXMLSuccess completes the model with
  // InitAfterTable once they are loaded.
  NetData::playerData = PlayerData::FromLogin(*loginData);
  if (!isVisitor) {
    SaveManager::Save("username", NetData::username);
    SaveManager::Save("password", "");
    SaveManager::Flush();
  }
  if (resetPanels) {
    if (UIManager* ui = UIManager::instance()) {
      ui->RefreshUI(GameState::Main);
    }
  }
  ButtonLogin();
  // From here on NetData::username is the id the server gave, no longer the name or device id the
  // login was sent with. The analytics login below reports this id.
  NetData::username = loginData->userID;
  // Reported before each login, so that on a reload the analytics client sees the old session end
  // before the next one starts.
  engine::AnalyticsClient::Current().OnLogout();
  engine::AnalyticsClient::Current().OnLogin(NetData::username);
  const AccountData& account = *loginData->account;
  QuorSDK::SdkBridge::Instance()->SetRoleData(account.id, account.name, "1", "0", "1", "no", "");
}

// Swaps the login view for the logo panel and starts the table load. It returns without waiting;
// the way into the city continues in OnLoadXMLSuccess.
void GameUILogin::ButtonLogin()
{
  ButtonClose();
  if (LogoPanel* logo = LogoPanel::instance()) {
    logo->ButtonOpen();
    logo->ShowVersion(true);
  }
  XmlManager* tables = XmlManager::instance();
  // Added before Init, so that a load which finishes inside the call is heard as well.
  tables->AddEvent(XmlManager::EVENT_XML_DONE, eventHandler::Bind(this, &GameUILogin::OnLoadXMLSuccess));
  tables->Init();
}

void GameUILogin::OnLoadXMLSuccess(const EventArgs& /*objs*/)
{
  // Taken off first, since any later table load raises the same event and would open the city
  // again.
  XmlManager::instance()->RemoveEvent(XmlManager::EVENT_XML_DONE,
                                      eventHandler::Bind(this, &GameUILogin::OnLoadXMLSuccess));
  if (LogoPanel* logo = LogoPanel::instance()) {
    logo->ButtonClose();
  }
  // Must come before the city opens, so that the city finds a player model already completed from
  // the tables.
  if (NetData::playerData && loginData) {
    NetData::playerData->InitAfterTable(*loginData);
  }
  MainCityLink::Open();
  if (SDKManager* sdk = SDKManager::instance()) {
    sdk->SetNotification();
  }
}

// Enters the game again from the kept snapshot, without a new login request. The state is
// therefore as old as the last reply stored in loginData.
void GameUILogin::ReLoadData()
{
  if (!loginData) {
    base::Log::Error("login panel: no login data to reload");
    return;
  }
  EnterWithLoginData(true);
}

void GameUILogin::ButtonInGame()
{
  if (GameControl::instance) {
    GameControl::instance->LoadScene("", {"Main"});
  }
}

void GameUILogin::ButtonVersion()
{
  if (DownloadManager* downloads = DownloadManager::instance()) {
    downloads->Clear(std::nullopt, true);
  }
  if (GameControl::instance) {
    GameControl::instance->LoadScene("Version", {});
  }
}

// For callers that send a login themselves. Such a request is not stored in pendingLogin_, so the
// panel cannot repeat it.
eventHandler GameUILogin::LoginReceiveHandler()
{
  GameUILogin* panel = instance();
  if (panel == nullptr) {
    throw std::logic_error("no login panel to receive the login reply");
  }
  return eventHandler::Bind(panel, &GameUILogin::LoginReceive);
}

// Resets only the two static members; a request pending in a live panel is not cancelled.
void GameUILogin::ResetSession()
{
  loginData.reset();
  isVisitor = false;
}

// path may lead through several levels, such as "Register/Bind". A missing child is logged and
// skipped, so the remaining steps of a form change still run.
void GameUILogin::SetChildActive(const char* path, bool value)
{
  if (engine::GameObject* child = gameObject().FindChild(path)) {
    child->SetActive(value);
  } else {
    base::Log::Error("login panel: no child " + std::string(path));
  }
}

// Maps names to methods for callers that know only the name, such as Invoke("RetryLogin"). A
// method renamed here must be renamed in those callers too. Entries take no arguments, hence forms
// like OpenRegister. The table is built on the first call and shared by all panels.
const engine::MethodTable& GameUILogin::Methods() const
{
  static const auto table = engine::MethodTable::Of<GameUILogin>({
      {"ButtonOpen", &GameUILogin::ButtonOpen},
      {"ButtonClose", &GameUILogin::ButtonClose},
      {"Login", &GameUILogin::Login},
      {"ButtonBack", &GameUILogin::ButtonBack},
      {"OpenRegister", &GameUILogin::OpenRegister},
      {"CloseRegist", &GameUILogin::CloseRegist},
      {"RegistReg", &GameUILogin::RegistReg},
      {"RegistBind", &GameUILogin::RegistBind},
      {"LoginAuto", &GameUILogin::LoginAuto},
      {"ReLoadData", &GameUILogin::ReLoadData},
      {"ButtonInGame", &GameUILogin::ButtonInGame},
      {"ButtonVersion", &GameUILogin::ButtonVersion},
      {"OpenNotice", &GameUILogin::OpenNotice},
      {"SendPlayerInfo", &GameUILogin::SendPlayerInfo},
      {"RetryLogin", &GameUILogin::RetryLogin},
  });
  return table;
}
