/*
 * Drives the SDK's start, login, payment and reporting, between the game's call-back object, the
 * SDK server and the native plugin. Init leads to OnInitCallBack, which fetches the login address,
 * then runs the Init.php request, and only then is the game told that the start finished. Each
 * user action first picks a route by GetSDKChanel: the SDK's own account window for channel 1, the
 * plugin otherwise. Plugin messages arrive by name through Methods(), server replies through
 * handlers made by Bound. Account, role and update facts are shared through QuorSDKData, so
 * replies must be stored before later steps read them.
 */
#include "game/sdk/core/SdkBridge.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeObject.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/PreferenceStore.h"
#include "engine/net/WWWForm.h"
#include "game/sdk/bridge/AFSdkBridge.h"
#include "game/sdk/bridge/AndroidSdkBridge.h"
#include "game/sdk/bridge/AppsFlyerEventName.h"
#include "game/sdk/bridge/FBSdkBridge.h"
#include "game/sdk/bridge/IosSdkBridge.h"
#include "game/sdk/bridge/QuorNotification.h"
#include "game/sdk/core/IQuorSDKCallBack.h"
#include "game/sdk/core/IQuorSDKClickMask.h"
#include "game/sdk/core/SDKConfig.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/sdk/net/QuorLoadingOverlay.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/QuorMutiLanguage.h"
#include "game/sdk/text/SdkLanguage.h"
#include "game/sdk/window/QuorAccountManager.h"

namespace QuorSDK {

namespace {

using nlohmann::json;

const char* const kActivity = "com.marlow.Sdk.SDKBridgeActivity";
constexpr const char* kLoginErrorFormatHead = "{ \"errCode\":1,\"errMsg\":\"sdk login error : ";
constexpr const char* kLoginErrorFormatTail = "\"}";

// A member that may come as a string or a number: its text ("0" for both 0 and "0").
std::string AsText(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// A member the flow cannot go on without: a string or a number, as text.
std::string RequiredText(const json& reply, const char* name)
{
  // A member that is present but null, a bool, an array or an object is refused just like an
  // absent one, so the caller never stores text such as "null" as an address or an id.
  const auto found = reply.find(name);
  if (found == reply.end() || !(found->is_string() || found->is_number())) {
    throw std::invalid_argument(std::string("the reply has no text member \"") + name + "\"");
  }
  return AsText(*found);
}

// A member given as a string or a number, as text; none when absent or of another kind.
std::optional<std::string> OptionalText(const json& reply, const char* name)
{
  const auto found = reply.find(name);
  if (found == reply.end() || !(found->is_string() || found->is_number())) {
    return std::nullopt;
  }
  return AsText(*found);
}

// What the flow cannot go on without.
const std::string& Required(const std::optional<std::string>& value, const char* name)
{
  if (!value) {
    throw std::invalid_argument(std::string("the login result has no \"") + name + "\"");
  }
  return *value;
}

// Parses `info` as a JSON object; std::invalid_argument naming the fault otherwise.
json ParseObject(const std::string& info)
{
  // With exceptions switched off, broken JSON comes back as a discarded value instead of a throw,
  // so bad syntax and a valid non-object such as [1] end in the same error below.
  json parsed = json::parse(info, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    throw std::invalid_argument("not a JSON object");
  }
  return parsed;
}

// A number member of a reply (a JSON number or a numeric text).
double NumberMember(const json& reply, const char* name)
{
  // Takes 6 and "6" alike. A text must be used up to its last character, so "4.99" gives 4.99
  // while "4.99 USD" and an empty text are refused; "inf" and "nan" do parse, and are stopped by
  // the isfinite check.
  const auto found = reply.find(name);
  if (found != reply.end() && found->is_number() && std::isfinite(found->get<double>())) {
    return found->get<double>();
  }
  if (found != reply.end() && found->is_string()) {
    const std::string& text = found->get_ref<const std::string&>();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size() && std::isfinite(value)) {
      return value;
    }
  }
  throw std::invalid_argument(std::string("the reply's \"") + name + "\" is not a number");
}

// The channel's login failure as the game receives it. The argument goes inside a JSON
// string, so it is escaped: a raw reply or exception text would break the JSON (bytes that
// are not UTF-8 become U+FFFD).
std::string LoginError(const std::string& argument)
{
  // Dumping the argument as a JSON string does the escaping, and the substr drops the two outer
  // quotes because the head and tail already supply them. For the argument a"b the dump is "a\"b",
  // and a\"b is what goes between head and tail.
  const std::string quoted = json(argument).dump(-1, ' ', false, json::error_handler_t::replace);
  return kLoginErrorFormatHead + quoted.substr(1, quoted.size() - 2) + kLoginErrorFormatTail;
}

// The shortest text that reads back as the same float ("4.99", "10").
std::string FloatText(float value)
{
  // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
  // 32 characters are more than the shortest text of any float needs.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The one list behind OpenUrl, OpenedUrls and ClearOpenedUrls. It belongs to the process, not to
// the component, so it outlives a removed SdkBridge.
std::vector<std::string>& OpenedUrlList()
{
  static std::vector<std::string> urls;
  return urls;
}

// The account window for a step that needs it; nullptr (logged) when it cannot be made.
QuorAccountManager* Window(const char* step)
{
  QuorAccountManager* window = QuorAccountManager::Instance();
  if (window == nullptr) {
    SDKLog::LogError(std::string("QuorSDK: no account window for ") + step);
  }
  return window;
}

}  // namespace

std::string SdkBridge::GetVersionName()
{
  return engine::bridge::Class(kActivity).CallStatic("GetVersionName").AsString();
}

std::string SdkBridge::GetVersionCode()
{
  return std::to_string(engine::bridge::Class(kActivity).CallStatic("GetVersionCode").AsInt());
}

std::string SdkBridge::GetPackageName()
{
  return engine::bridge::Class(kActivity).CallStatic("GetPackageName").AsString();
}

// The package's meta-data wins over the build settings: only a missing or empty QuorSdkChanel
// falls back to SDKConfig. A text that is not a number throws NativeError instead of falling back,
// so callers such as Init, Login and Pay can throw before they have chosen a route.
int SdkBridge::GetSDKChanel()
{
  SDKLog::Log("QuorSDK Call GetSDKChanel!");
  const engine::bridge::Value answer =
      engine::bridge::CurrentActivity().Call("getMetaData", {engine::bridge::Value("QuorSdkChanel")});
  if (answer.IsNone() || answer.AsString().empty()) {
    return static_cast<int>(SDKConfig::Instance().sdkChanel);
  }
  const std::string& text = answer.AsString();
  const std::optional<int> chanel = base::ParseDecimal<int>(text);
  if (!chanel) {
    throw engine::bridge::NativeError("the meta-data QuorSdkChanel is not a number: \"" + text + "\"");
  }
  return *chanel;
}

// Looks in three places and takes the first key that is not empty: the meta-data, the
// configuration as it was read, then the live settings. If none has one, the error is logged and
// an empty text is returned, so a caller must not take a returned key for granted.
std::string SdkBridge::GetSDKKey()
{
  const engine::bridge::Value answer =
      engine::bridge::CurrentActivity().Call("getMetaData", {engine::bridge::Value("QuorSdkKey")});
  std::string key = answer.IsNone() ? std::string() : answer.AsString();
  if (key.empty()) {
    key = SDKConfig::Instance().key;
  }
  // A key set after the configuration was read (a --set of a running tool, a test).
  if (key.empty() && engine::Services::Installed()) {
    key = engine::Services::Settings().GetString(kSdkKeySetting);
  }
  if (key.empty()) {
    SDKLog::LogError("QuorSDK: no SDK key (meta-data QuorSdkKey or setting sdk.key)");
  }
  base::Log::AddSecret(key);
  return key;
}

// SystemDefault is never returned as the player's choice: it is resolved to the system language at
// each call, so the result can change between calls while no language has been chosen.
int SdkBridge::GetLanguage()
{
  SDKLog::Log("QuorSDK Call GetLanguage!");
  const SDKLanguageEnum chosen = QuorSDKData::Instance().tLanguageEnum;
  return static_cast<int>(chosen != SDKLanguageEnum::SystemDefault ? chosen
                                                                   : SdkLanguage::GetSystemLanguage());
}

std::string SdkBridge::GetDeviceUniqueIdentifier()
{
  engine::PreferenceStore& preferences = engine::Services::Preferences();
  // The device's own identifier is only the default for the first call. Writing the result back
  // pins it, so later calls return the stored id even if the device starts to report another one.
  std::string id = preferences.GetString(kDeviceIdPreference, engine::DeviceInfo::Current().uniqueIdentifier);
  preferences.SetString(kDeviceIdPreference, id);
  return id;
}

// Turns the build's rule into the number sent with a pay request. Default gives 1; DiffByPlat
// gives a number per login channel, so channel 2 becomes 2 * 1000 + 1 = 2001; the other rules are
// sent as their own number, 6 for AliPay. Pay handles AliPayAndWeChat before it gets here.
int SdkBridge::GetPaySDKChanel()
{
  const PaySDKChanelEnum rule = SDKConfig::Instance().paySDKChanelEnum;
  switch (rule) {
    case PaySDKChanelEnum::Default:
      return 1;
    case PaySDKChanelEnum::DiffByPlat:
      return GetSDKChanel() * 1000 + 1;
    default:
      return static_cast<int>(rule);
  }
}

// Goes through a temporary AndroidSdkBridge, not the component's own, so it does not depend on
// Instance() having been called.
std::string SdkBridge::GetMetaData(const std::string& p) { return AndroidSdkBridge().GetMetaData(p); }

std::string SdkBridge::QuorAccountID() { return QuorSDKData::Instance().mQuorAccountId; }

std::string SdkBridge::SDKUserID() { return QuorSDKData::Instance().chanelUserId; }

// The address is masked for the log but kept whole in the list, so whatever reads OpenedUrls sees
// every parameter.
void SdkBridge::OpenUrl(const std::string& url)
{
  base::Log::Info("OpenUrl (system browser): " + base::Log::Mask(url));
  OpenedUrlList().push_back(url);
}

// Returns the live list, not a copy: a later OpenUrl or ClearOpenedUrls changes what the caller is
// holding and invalidates its iterators.
const std::vector<std::string>& SdkBridge::OpenedUrls() { return OpenedUrlList(); }

void SdkBridge::ClearOpenedUrls() { OpenedUrlList().clear(); }

// ---- The component ----

SdkBridge* SdkBridge::Instance()
{
  // The handle is tested at each call, so a component that has gone is made again, on the existing
  // host object if there is one. A host created here is kept across scene loads; one that was
  // found keeps whatever lifetime it already had.
  if (!instance_) {
    engine::GameObject* host = engine::GameObject::Find(kObjectName);
    if (host == nullptr) {
      host = engine::GameObject::Create(kObjectName);
      engine::DontDestroyOnLoad(host);
    }
    instance_ = host->AddComponent<SdkBridge>();
  }
  return instance_.Get();
}

// Unlike Instance(), makes nothing and may return nullptr.
SdkBridge* SdkBridge::Existing() { return instance_.Get(); }

SdkBridge::SdkBridge()
    : androidSdkBridge_(std::make_unique<AndroidSdkBridge>()), iosSdkBridge_(std::make_unique<IosSdkBridge>())
{
}

// Defined here, where both bridge types are complete, because unique_ptr needs the full type to
// delete what it owns.
SdkBridge::~SdkBridge() = default;

// Wraps a member function as a reply handler that holds a checked handle instead of a bare this. A
// reply that comes after the component has gone is dropped without a call.
SdkBridge::Handler SdkBridge::Bound(void (SdkBridge::*method)(const std::string&))
{
  // The request tasks end with the object "SdkBridge"; the checked handle also covers a
  // component removed from an object that stays.
  return [self = engine::Ref<SdkBridge>(this), method](const std::string& info) {
    if (SdkBridge* bridge = self.Get()) {
      (bridge->*method)(info);
    }
  };
}

// Callers must test the result: nullptr means that no object was given, and the event is then
// logged and not delivered. The object belongs to the game and is never deleted here.
IQuorSDKCallBack* SdkBridge::CallBack(const char* what) const
{
  if (callBack_ == nullptr) {
    SDKLog::LogError(std::string("QuorSDK: no call-back object for ") + what + " (Init not called)");
  }
  return callBack_;
}

void SdkBridge::Init(IQuorSDKCallBack* callBack, bool isDebug, SDKLanguageEnum language,
                     IQuorSDKClickMask* sdkClickMask)
{
  // The pointers are stored before anything is started, because the window or the plugin may
  // answer, and those answers look up callBack_.
  callBack_ = callBack;
  isDebug_ = isDebug;
  sdkClickMask_ = sdkClickMask;
  if (sdkClickMask_ == nullptr) {
    base::Log::Warning("QuorSDK: the game must implement IQuorSDKClickMask and give it to Init");
  }
  // Set before the first SDKLog line, so that the debug flag already decides whether this start is
  // logged.
  SDKLog::isLog = isDebug;
  SDKLog::Log("QuorSDK Init isDebug = " + std::string(isDebug ? "true" : "false") +
              " language = " + std::to_string(static_cast<int>(language)));
  // Stored before LoadLanguage, since GetLanguage answers from this field.
  QuorSDKData::Instance().tLanguageEnum = language;
  QuorMutiLanguage::LoadLanguage();
  if (QuorNotification* notification = QuorNotification::Instance()) {
    notification->Init();
  }
  if (GetSDKChanel() == static_cast<int>(SDKChanelEnum::QuorSDK)) {
    // The window's Init answers with the message OnInitCallBack, as a channel SDK would.
    if (QuorAccountManager* window = Window("Init")) {
      window->Init(callBack_);
    }
  } else {
    androidSdkBridge_->Init("");
  }
}

// Reached from the plugin or the account window once the channel is ready. Success and failure
// share one handler: an error text is not a JSON object, so GetLoginURLCallBack throws on it
// internally and ends in its retry branch.
void SdkBridge::OnInitCallBack(const std::string& info)
{
  SDKLog::Log("渠道SDK Init Callback !" + info);
  QuorHttpRequest::QuorSDKGetLoginURL(Bound(&SdkBridge::GetLoginURLCallBack),
                                      Bound(&SdkBridge::GetLoginURLCallBack));
}

// The timer's target, found by its name in Methods(). It repeats the request of OnInitCallBack
// without going through the channel's start again.
void SdkBridge::WaitGetLoginUrl()
{
  QuorHttpRequest::QuorSDKGetLoginURL(Bound(&SdkBridge::GetLoginURLCallBack),
                                      Bound(&SdkBridge::GetLoginURLCallBack));
}

void SdkBridge::ScheduleLoginUrlRetry()
{
  // Removing a waiting call first keeps at most one retry pending, however many replies fail.
  CancelInvoke("WaitGetLoginUrl");
  Invoke("WaitGetLoginUrl", kLoginUrlRetrySeconds);
}

void SdkBridge::GetLoginURLCallBack(const std::string& info)
{
  SDKLog::Log("GetLoginURLCallBack" + info);
  try {
    const json reply = ParseObject(info);
    // A reply without errCode yields the text "null", which is not "0", so it counts as a refusal.
    // Both 0 and "0" mean success.
    if (AsText(reply.value("errCode", json())) != "0") {
      if (QuorAccountManager* window = Window("the base-URL tips")) {
        const auto message = reply.find("errMsg");
        window->ShowTips(message != reply.end() && message->is_string() ? message->get<std::string>() : "");
      }
      ScheduleLoginUrlRetry();
      return;
    }
    // The address is stored before QuorSDKInit is sent, as this step supplies the server address
    // for what follows. A reply that says errCode 0 but has no url throws here and is retried like
    // a network error.
    QuorSDKData::SetLoginUrl(RequiredText(reply, "url"));
    QuorHttpRequest::QuorSDKInit(Bound(&SdkBridge::OnQuorSDKInitCallBack),
                                 Bound(&SdkBridge::OnQuorSDKInitError));
  } catch (const std::exception& failure) {
    // A network error text, a page that is not the base-URL page: ask again later. The
    // overlay stays up until then, rather than flickering with every try; the game tells the
    // player why start-up waits.
    SDKLog::LogError(std::string("GetLoginURLCallBack failed: ") + failure.what());
    QuorLoadingOverlay::Show();
    ScheduleLoginUrlRetry();
  }
}

void SdkBridge::OnQuorSDKInitCallBack(const std::string& info)
{
  SDKLog::Log("OnQuorSDKCallBack" + info);
  QuorSDKData& data = QuorSDKData::Instance();
  // Must come first: the update fields passed to ShowUpdate and the AppsFlyer switch and key below
  // are read from this data.
  data.OnInit(info);
  // A refusal is not retried, but the player should see why start-up waits.
  const json reply = json::parse(info, nullptr, false);
  if (reply.is_object() && AsText(reply.value("errCode", json())) != "0") {
    const auto message = reply.find("errMsg");
    if (message != reply.end() && message->is_string()) {
      if (QuorAccountManager* window = Window("the Init.php tips")) {
        window->ShowTips(message->get<std::string>());
      }
    }
  }
  // The game is told for a refusal as well, with the reply text unchanged, so it has to read
  // errCode itself before it takes the start as successful.
  if (IQuorSDKCallBack* callBack = CallBack("OnInitCallBack")) {
    callBack->OnInitCallBack(info);
    callBack->ShowUpdate(data.tUpdateUrl, data.tUpdateDesc, data.tIsForceUpdate, data.tIsNeedUpdate,
                         data.tUpdateTitle);
  }
  if (FBSdkBridge* facebook = FBSdkBridge::Instance()) {
    facebook->FBInit();
  }
  if (data.IsUseAppsFlyer()) {
    AFSdkBridge::setIsDebug(isDebug_);
    AFSdkBridge::setAppsFlyerKey(data.appsflyerKey);
  }
}

// The failed Init.php request. Only a JSON object with a text errMsg reaches the player; an empty,
// broken or other reply is just logged. No retry is scheduled here and the game gets no call.
void SdkBridge::OnQuorSDKInitError(const std::string& info)
{
  SDKLog::LogError("OnQuorSDKInitError " + info);
  if (info.empty()) {
    return;
  }
  const json reply = json::parse(info, nullptr, false);
  if (!reply.is_object()) {
    return;
  }
  const auto message = reply.find("errMsg");
  if (message != reply.end() && message->is_string()) {
    if (QuorAccountManager* window = Window("the Init.php tips")) {
      window->ShowTips(message->get<std::string>());
    }
  }
}

// An outside channel shows its own login and answers later with the message OnLoginCallBack. For
// channel 1 the account window is sized and sent to its login page, and the click mask goes up.
void SdkBridge::Login()
{
  SDKLog::Log("QuorSDK Call Login!");
  if (GetSDKChanel() != static_cast<int>(SDKChanelEnum::QuorSDK)) {
    androidSdkBridge_->Login("");
    return;
  }
  if (QuorAccountManager* window = Window("Login")) {
    window->ChangeSize();
    window->GotoLoginBtn();
  }
  ShowMask();
}

void SdkBridge::OnLoginCallBack(const std::string& info)
{
  // The channel's session must not reach the log, whatever shape the text has.
  const json raw = json::parse(info, nullptr, false);
  if (raw.is_object()) {
    if (const auto session = OptionalText(raw, "session")) {
      base::Log::AddSecret(*session);
    }
  }
  SDKLog::Log("渠道SDK Login Callback !" + info);
  LoginCheck(info);
}

// Only loginstate is compulsory, as 2 or "2". The other members stay optional because which of
// them are needed depends on the state, and LoginCheck demands them case by case through Required.
SdkBridge::ChannelLogin SdkBridge::ReadChannelLogin(const std::string& info)
{
  const json result = ParseObject(info);
  ChannelLogin login;
  const std::optional<std::string> state = OptionalText(result, "loginstate");
  const std::optional<int> number = state ? base::ParseDecimal<int>(*state) : std::nullopt;
  if (!number) {
    throw std::invalid_argument("loginstate is not a whole number");
  }
  login.loginState = *number;
  login.userId = OptionalText(result, "userId");
  login.session = OptionalText(result, "session");
  login.platformId = OptionalText(result, "platformId");
  return login;
}

void SdkBridge::LoginCheck(const std::string& info)
{
  IQuorSDKCallBack* callBack = CallBack("OnLoginCallBack");
  // An empty answer returns before state_ and lastLoginInfo_ are touched, so the record of the
  // previous login stays as it was.
  if (info.empty()) {
    if (callBack != nullptr) {
      callBack->OnLoginCallBack("{ \"errCode\":1,\"errMsg\":\"sdk login error : result is empty\"}");
    }
    return;
  }
  QuorSDKData& data = QuorSDKData::Instance();
  try {
    SDKLog::Log("LoginCheck " + info);
    lastLoginInfo_ = info;
    // Failure is assumed until the text has been read: if ReadChannelLogin throws, state_ is left
    // at Filed and not at the result of an earlier login.
    state_ = LoginStat::Filed;
    const ChannelLogin result = ReadChannelLogin(info);
    state_ = static_cast<LoginStat>(result.loginState);
    switch (state_) {
      // The channel's session has still to be checked, so isLogin_ stays false and the session
      // goes to the SDK server along with the user id. The game hears the outcome from
      // OnQuorSDKLoginCallBack.
      case LoginStat::NeedCheckSesson:
        isLogin_ = false;
        data.chanelUserId = Required(result.userId, "userId");
        LoginNotifyServer(data.chanelUserId, Required(result.session, "session"));
        break;
      case LoginStat::Filed:
        isLogin_ = false;
        data.chanelUserId.clear();
        if (callBack != nullptr) {
          callBack->OnLoginCallBack(LoginError(""));
        }
        break;
      case LoginStat::Success: {
        const std::string& userId = Required(result.userId, "userId");
        // A repeated success for the same user only asks the server again; the stored ids are left
        // alone. Another user, or the first success after a logout, takes the full path below.
        if (isLogin_ && userId == data.chanelUserId) {
          LoginNotifyServer(userId, "");
          break;
        }
        isLogin_ = true;
        data.chanelUserId = userId;
        const int chanel = GetSDKChanel();
        // These two channels must also name a platformId, which becomes the sub-channel. Without
        // it Required throws, and the game gets a login error in place of a server login.
        if (chanel == static_cast<int>(SDKChanelEnum::Heitao) ||
            chanel == static_cast<int>(SDKChanelEnum::Sohagame)) {
          data.subChannelId = Required(result.platformId, "platformId");
        }
        LoginNotifyServer(userId, "");
        break;
      }
      default:
        break;
    }
  } catch (const std::exception& failure) {
    SDKLog::LogError(std::string("Login failed :") + failure.what());
    if (callBack != nullptr) {
      callBack->OnLoginCallBack(LoginError(info + "exception :" + failure.what()));
    }
  }
}

// The last step of a channel login: the SDK server confirms the user, and its reply goes to
// OnQuorSDKLoginCallBack. The session is empty when the channel already reported success.
void SdkBridge::LoginNotifyServer(const std::string& userId, const std::string& session)
{
  QuorHttpRequest::QuorSDKLogin(QuorHttpRequest::kLoginAccount, userId, "", "", session,
                                Bound(&SdkBridge::OnQuorSDKLoginCallBack));
}

void SdkBridge::OnQuorSDKLoginCallBack(const std::string& info)
{
  const json reply = json::parse(info, nullptr, false);
  // Each branch falls through to the call-back at the end, so the game gets the server's text even
  // when it is broken or a refusal. Stored values change only on errCode 0.
  if (!reply.is_object()) {
    SDKLog::LogError("OnQuorSDKLoginCallBack: the reply is not a JSON object");
  } else if (AsText(reply.value("errCode", json())) == "0") {
    const auto account = reply.find("tAccountId");
    if (account != reply.end() && (account->is_string() || account->is_number())) {
      QuorSDKData::Instance().mQuorAccountId = AsText(*account);
    } else {
      SDKLog::LogError("OnQuorSDKLoginCallBack: the reply has no tAccountId");
    }
    // The account window keeps the session itself, but an outside channel's login is
    // confirmed here only; without this the game server would be sent an empty session.
    const auto session = reply.find("session");
    // An empty session is ignored so that it cannot overwrite one already stored. The value is
    // made a secret of the log before it is kept.
    if (session != reply.end() && session->is_string() && !session->get<std::string>().empty()) {
      base::Log::AddSecret(session->get<std::string>());
      QuorSDKData::Instance().quorSdkSession = session->get<std::string>();
    }
  }
  if (IQuorSDKCallBack* callBack = CallBack("OnLoginCallBack")) {
    callBack->OnLoginCallBack(info);
  }
}

// With the SDK's own window no plugin message will follow, so OnLogoutCallBack is called directly.
// An outside channel sends that message itself, and the login state is not cleared until it
// arrives.
void SdkBridge::Logout()
{
  SDKLog::Log("QuorSDK Call Logout!");
  if (GetSDKChanel() != static_cast<int>(SDKChanelEnum::QuorSDK)) {
    androidSdkBridge_->Logout("");
    return;
  }
  if (QuorSDKData::Instance().IsFBLogin()) {
    if (FBSdkBridge* facebook = FBSdkBridge::Instance()) {
      facebook->FBLogout();
    }
  }
  OnLogoutCallBack("");
}

void SdkBridge::OnLogoutCallBack(const std::string& info)
{
  SDKLog::Log("渠道SDK Logout Callback !" + info);
  // With isLogin_ cleared, the next success is handled as a new login even if the same user comes
  // back.
  isLogin_ = false;
  lastLoginInfo_.clear();
  if (IQuorSDKCallBack* callBack = CallBack("OnLogoutCallBack")) {
    callBack->OnLogoutCallBack(info);
  }
}

void SdkBridge::Exit()
{
  SDKLog::Log("QuorSDK Call Exit!");
  // A window that was never made has nothing open.
  if (QuorAccountManager* window = QuorAccountManager::Existing();
      window != nullptr && !window->IsCanQuit()) {
    // An open window takes the exit request for itself: it closes one layer and nothing else
    // happens, so the player has to ask again to leave the game.
    window->CloseTop();
    return;
  }
  if (GetSDKChanel() == static_cast<int>(SDKChanelEnum::QuorSDK)) {
    // The empty text is not "success", so the game is asked through its own OnExitCallBack and the
    // application is not quit from here.
    OnExitCallBack("");
  } else {
    androidSdkBridge_->Exit("");
  }
}

void SdkBridge::OnExitCallBack(const std::string& info)
{
  SDKLog::Log("SDK Exit Callback !" + info);
  // Only this exact text quits. Anything else, an empty text included, is handed to the game to
  // decide.
  if (info == "success") {
    engine::Engine::Require().Quit();
    return;
  }
  if (IQuorSDKCallBack* callBack = CallBack("OnExitCallBack")) {
    callBack->OnExitCallBack(info);
  }
}

void SdkBridge::Pay(int itemId, int amount, const std::string& userid, const std::string& userNickName,
                    const std::string& serverId, const std::string& userLv, const std::string& callBackInfo,
                    const std::string& extraData)
{
  // Tested before any request, because here the player chooses the wallet: the chooser gets the
  // whole order and no pay request is sent from this method. With any other rule the channel
  // number is fixed and the server is asked at once.
  if (SDKConfig::Instance().paySDKChanelEnum == PaySDKChanelEnum::AliPayAndWeChat) {
    if (QuorAccountManager* window = Window("the pay chooser")) {
      window->ShowQuorMutiPay(itemId, amount, userid, userNickName, serverId, userLv, callBackInfo,
                              extraData);
    }
    return;
  }
  QuorHttpRequest::QuorPayReq(
      GetPaySDKChanel(), QuorSDKData::Instance().mQuorAccountId, std::to_string(itemId), userid, userNickName,
      serverId, userLv, callBackInfo,
      Bound(static_cast<void (SdkBridge::*)(const std::string&)>(&SdkBridge::OnQuorPayReqCallBack)));
}

void SdkBridge::OnQuorPayReqCallBack(const std::string& info) { OnQuorPayReqCallBack(info, ""); }

// Turns the server's answer into an order. A refusal is a normal result, with accepted left unset
// and the message filled; a malformed answer throws. For an accepted order extra, tCallBackUrl and
// tChannelConfig are compulsory, while price and tName may be absent and then keep the defaults of
// PayReply.
SdkBridge::PayReply SdkBridge::ReadPayReply(const std::string& info)
{
  const json reply = ParseObject(info);
  PayReply order;
  // Compared as a number, so 0, 0.0 and "0" all accept the order. A missing errCode throws and is
  // never taken for acceptance.
  if (NumberMember(reply, "errCode") != 0) {
    const auto message = reply.find("errMsg");
    order.errMsg = message != reply.end() && message->is_string() ? message->get<std::string>() : "";
    return order;
  }
  order.accepted = true;
  if (reply.contains("price")) {
    const double price = NumberMember(reply, "price");
    // Converting a double beyond the float range is undefined in C++, so a price such as 1e39 is
    // refused before the cast; the largest float is about 3.4e38.
    if (std::fabs(price) > std::numeric_limits<float>::max()) {
      throw std::invalid_argument("the reply's \"price\" is out of range");
    }
    order.price = static_cast<float>(price);
  }
  order.callBackInfo = RequiredText(reply, "extra");
  order.callBackUrl = RequiredText(reply, "tCallBackUrl");
  order.rechargeId = RequiredText(reply, "tChannelConfig");
  if (reply.contains("tName")) {
    order.itemName = RequiredText(reply, "tName");
  }
  return order;
}

// A refusal shows the server's message and stops. The plugin's payment starts only once the whole
// order has been read, so a reply that lacks a member is logged and never starts a payment with
// half an order.
void SdkBridge::OnQuorPayReqCallBack(const std::string& info, const std::string& extraStr)
{
  SDKLog::Log("OnQuorPayReqCallBack " + info);
  SDKLog::Log("OnQuorPayReqCallBack extraStr = " + extraStr);
  try {
    const PayReply order = ReadPayReply(info);
    if (!order.accepted) {
      if (QuorAccountManager* window = Window("the pay tips")) {
        window->ShowTipPayCallBack(order.errMsg);
      }
      return;
    }
    androidSdkBridge_->Pay(order.rechargeId, order.price, order.itemName, 1, order.callBackInfo,
                           order.callBackUrl, extraStr);
  } catch (const std::exception& failure) {
    SDKLog::LogError(std::string("OnQuorPayReqCallBack failed: ") + failure.what());
  }
}

void SdkBridge::SetRoleData(const std::string& userid, const std::string& userNickName,
                            const std::string& userLv, const std::string& vipLv, const std::string& serverId,
                            const std::string& serverName, const std::string& extraData)
{
  QuorSDKData& data = QuorSDKData::Instance();
  // Kept first, because later calls take the role from here: OpenFiveStar sends gameUserId and
  // serverId without asking the game for them again.
  data.gameUserId = userid;
  data.userNickName = userNickName;
  data.serverId = serverId;
  data.serverName = serverName;
  const std::string accountId = data.mQuorAccountId;
  QuorHttpRequest::QuorFBInit(accountId, userid, serverId, Bound(&SdkBridge::OnQuorFBInitCallBack));
  QuorHttpRequest::QuorFiveStarInfo(accountId, userid, serverId,
                                    Bound(&SdkBridge::OnQuorFiveStarInfoInitCallBack));
  QuorHttpRequest::QuorSDKRoleEnter(accountId, serverId, userNickName, userLv, userid);
  if (FBSdkBridge* facebook = FBSdkBridge::Instance()) {
    facebook->FBLogLogin(accountId, userid);
  }
  if (data.IsUseAppsFlyer()) {
    // The user id is set before the login event is tracked. It joins both accounts, so account 12
    // and role 345 give "12_345".
    AFSdkBridge::setCustomerUserID(accountId + "_" + userid);
    AFSdkBridge::trackRichEvent(AppsFlyerEventName::stringAFEventLogin, {});
  }
  androidSdkBridge_->SetRoleData(userid, userNickName, userLv, vipLv, serverId, serverName, extraData);
}

void SdkBridge::CreateRole(const std::string& userid, const std::string& userNickName,
                           const std::string& userLv, const std::string& serverId,
                           const std::string& serverName, const std::string& extraData)
{
  androidSdkBridge_->CreateRole(userid, userNickName, userLv, serverId, serverName, extraData);
}

void SdkBridge::UserLvUp(const std::string& userid, const std::string& userNickName,
                         const std::string& userLv, const std::string& vipLv, const std::string& serverId,
                         const std::string& serverName, const std::string& extraData)
{
  // Facebook and AppsFlyer hear of every tenth level only: 20 is reported, 21 is not, and a text
  // that is not a number is skipped. The SDK server and the plugin are told of each call, whatever
  // the level text is.
  if (const std::optional<int> level = base::ParseDecimal<int>(userLv); level && *level % 10 == 0) {
    if (FBSdkBridge* facebook = FBSdkBridge::Instance()) {
      facebook->FBLogLevelUp(*level);
    }
    if (QuorSDKData::Instance().IsUseAppsFlyer()) {
      AFSdkBridge::trackRichEvent(AppsFlyerEventName::AFEventLevelAchieved,
                                  {{AppsFlyerEventName::stringAFEventParamLevel, userLv}});
    }
  }
  QuorHttpRequest::QuorSDKRoleLvUp(userLv, userid);
  androidSdkBridge_->UserLvUp(userid, userNickName, userLv, vipLv, serverId, serverName, extraData);
}

// Builds the address of the bug report page with the player, build and device facts as its query,
// then hands it to OpenUrl. An error from the native calls among them reaches the caller, and no
// address is opened.
void SdkBridge::QuorSDKBugReport(const std::string& tUserId, const std::string& tServerId,
                                 const std::string& tNickName)
{
  const engine::DeviceInfo& device = engine::DeviceInfo::Current();
  const QuorSDKData& data = QuorSDKData::Instance();
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"tAccountId", data.mQuorAccountId},
      {"tUserId", tUserId},
      {"tServerId", tServerId},
      {"tNickName", tNickName},
      {"tKey", GetSDKKey()},
      {"tLanguageEnum", std::to_string(GetLanguage())},
      {"tChannel", std::to_string(GetSDKChanel())},
      {"tDeviceId", GetDeviceUniqueIdentifier()},
      {"tVersionId", GetVersionName()},
      {"tPacketName", GetPackageName()},
      {"tDeviceMode", device.model},
      {"tOperatingSystem", device.operatingSystem},
      {"tGraphicsDeviceName", device.graphicsDeviceName},
  };
  std::string url = data.bugReportUrl + "?";
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Names and values are escaped separately, so an & or = inside a nickname cannot split the
    // query. The first pair follows the "?", and later ones get an "&" in front.
    url += (i == 0 ? "" : "&") + engine::WWWForm::Escape(pairs[i].first) + "=" +
           engine::WWWForm::Escape(pairs[i].second);
  }
  OpenUrl(url);
}

void SdkBridge::OpenFiveStar()
{
  const QuorSDKData& data = QuorSDKData::Instance();
  OpenUrl(data.tUpdateUrl);
  // The reply takes the same path as the rating query of SetRoleData, so one handler tells the
  // game of both.
  QuorHttpRequest::QuorFiveStarOpen(data.mQuorAccountId, data.gameUserId, data.serverId,
                                    Bound(&SdkBridge::OnQuorFiveStarInfoInitCallBack));
}

void SdkBridge::OnQuorFiveStarInfoInitCallBack(const std::string& info) { OnFiveStarInfoChanged(info); }

// The game hears of errCode 0 only. A broken reply, a refusal or a missing errCode ends in the
// log.
void SdkBridge::OnFiveStarInfoChanged(const std::string& info)
{
  const json reply = json::parse(info, nullptr, false);
  if (!reply.is_object()) {
    SDKLog::LogError("OnFiveStarInfoChanged: not a JSON object: " + info);
    return;
  }
  if (AsText(reply.value("errCode", json())) != "0") {
    SDKLog::LogError("OnFiveStarInfoChanged error :" + info);
    return;
  }
  if (IQuorSDKCallBack* callBack = CallBack("OnFiveStarInfoChangedCallBack")) {
    callBack->OnFiveStarInfoChangedCallBack(info);
  }
}

void SdkBridge::OnQuorFBInitCallBack(const std::string& info)
{
  SDKLog::Log("OnQuorFBInitCallBack " + info);
  try {
    // If the data cannot be loaded, neither the window nor the game is told of a change.
    QuorSDKData::Instance().LoadFBData(info);
  } catch (const std::exception& failure) {
    SDKLog::LogError(std::string("OnQuorFBInitCallBack: ") + failure.what());
    return;
  }
  // Existing() is used so that a background reply refreshes an open window but never creates one.
  if (QuorAccountManager* window = QuorAccountManager::Existing()) {
    window->ReFreshFB();
  }
  OnFBShareInfoChanged();
}

// Sends the game a summary built from the stored Facebook data, not the server's reply, so that
// data has to be up to date before the call.
void SdkBridge::OnFBShareInfoChanged()
{
  const QuorFBData& facebook = QuorSDKData::Instance().mQuorFBData;
  json info = json::object();
  info["isNeedShow"] = facebook.tIsNeedShow;
  info["tipsNum"] = facebook.GetTipsNum();
  if (IQuorSDKCallBack* callBack = CallBack("OnFBShareInfoChangedCallBack")) {
    callBack->OnFBShareInfoChangedCallBack(info.dump());
  }
}

void SdkBridge::ShowFB()
{
  if (QuorAccountManager* window = Window("ShowFB")) {
    window->ShowFBShare();
  }
}

void SdkBridge::PaySuccessLog(float price, const std::string& currency)
{
  // FloatText gives AppsFlyer the short form "4.99", where std::to_string would give "4.990000".
  // Facebook receives the float itself.
  if (FBSdkBridge* facebook = FBSdkBridge::Instance()) {
    facebook->FBLogPurchases(price, currency);
  }
  // Unlike the role and level events, the purchase goes to AppsFlyer in every build.
  AFSdkBridge::trackRichEvent(AppsFlyerEventName::stringAFEventPurchase,
                              {{AppsFlyerEventName::stringAFEventParamRevenue, FloatText(price)},
                               {AppsFlyerEventName::stringAFEventParamCurrency, currency}});
}

void SdkBridge::OpenUpdateUrl() { OpenUrl(QuorSDKData::Instance().tUpdateUrl); }

void SdkBridge::ShowUserCenter(const std::string& info) { androidSdkBridge_->ShowUserCenter(info); }

void SdkBridge::SetExtraData(const std::string& info) { androidSdkBridge_->SetExtraData(info); }

void SdkBridge::ShowWebView(const std::string& url, WebRect point, std::function<void()> onViewClosed)
{
  // Stored before the view is opened, so that a prompt close message finds it. Opening another
  // view replaces a waiting action without running it.
  onWebViewClosed_ = std::move(onViewClosed);
  androidSdkBridge_->ShowWebView(url, point.x, point.y, point.width, point.height);
}

void SdkBridge::CloseWebView() { androidSdkBridge_->CloseWebView(); }

void SdkBridge::OnWebViewClosed(const std::string& info)
{
  SDKLog::Log("OnWebViewClosed " + info);
  // Cleared before it runs: the action may open the next web view.
  std::function<void()> action = std::move(onWebViewClosed_);
  // A moved-from std::function is in an unspecified state, so it is emptied explicitly; otherwise
  // a second close message might run something again.
  onWebViewClosed_ = nullptr;
  if (action) {
    action();
  }
}

// ShowMask and HideMask do nothing when Init was given no mask, which Init has already warned
// about.
void SdkBridge::ShowMask()
{
  if (sdkClickMask_ != nullptr) {
    sdkClickMask_->ShowClickMask();
  }
}

void SdkBridge::HideMask()
{
  if (sdkClickMask_ != nullptr) {
    sdkClickMask_->HideClickMask();
  }
}

// Listed in Methods(), so the message is accepted and has no effect.
void SdkBridge::OnCommonCallBack(const std::string& /*info*/) {}

void SdkBridge::DebugerTest(const std::string& info) { base::Log::Info(info); }

const engine::MethodTable& SdkBridge::Methods() const
{
  // The texts are the interface: the timer and the plugin's messages find methods by them, so
  // renaming a method must leave its text alone or change the sender too. "WaitGetLoginUrl" must
  // match the text in ScheduleLoginUrlRetry. The first list takes no argument, the second takes
  // the message text. The table is built once and shared by all instances.
  static const auto table =
      engine::MethodTable::Of<SdkBridge>({{"WaitGetLoginUrl", &SdkBridge::WaitGetLoginUrl}},
                                         {{"OnInitCallBack", &SdkBridge::OnInitCallBack},
                                          {"OnLoginCallBack", &SdkBridge::OnLoginCallBack},
                                          {"OnLogoutCallBack", &SdkBridge::OnLogoutCallBack},
                                          {"OnExitCallBack", &SdkBridge::OnExitCallBack},
                                          {"OnWebViewClosed", &SdkBridge::OnWebViewClosed},
                                          {"OnCommonCallBack", &SdkBridge::OnCommonCallBack},
                                          {"DebugerTest", &SdkBridge::DebugerTest},
                                          {"OnQuorSDKLoginCallBack", &SdkBridge::OnQuorSDKLoginCallBack}});
  return table;
}

}  // namespace QuorSDK
