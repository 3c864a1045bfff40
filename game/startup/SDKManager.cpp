/*
 * Passes the game's requests to the SDK bridge and takes its answers back through the call-backs.
 * A login leaves through Login, returns in OnLoginCallBack and goes on to the game server as a
 * GameUILogin request. Two answers feed the start-up gate: OnInitCallBack raises Logo's SDK flag,
 * and ShowUpdate either raises the update flag or hands the decision to LogoPanel. Payments and
 * role data go out through the bridge as well, with analytics events beside them.
 */
#include "game/startup/SDKManager.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "engine/device/DeviceInfo.h"
#include "game/content/DownloadData.h"
#include "game/content/XmlManager.h"
#include "game/core/Config.h"
#include "game/core/Debuger.h"
#include "game/core/GameData.h"
#include "game/startup/Logo.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/SDKMaskManager.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/net/NetWorkManager.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/startup/MainCityLink.h"
#include "game/startup/login/GameUILogin.h"

namespace {

// A member as text, the way the SDK's replies are compared: a string as it is, any other
// value in its JSON form; empty when absent.
std::string MemberText(const nlohmann::json& object, const char* name)
{
  // The reply may carry a number or a string: both 0 and "0" come out as the text 0, so callers
  // compare against one form. A JSON null counts as absent.
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) {
    return "";
  }
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// The JSON object of an SDK answer; none (and an error line naming `what`) otherwise.
std::optional<nlohmann::json> ReadObject(const std::string& info, const char* what)
{
  // With exceptions turned off, broken text yields a discarded value instead of a throw, and the
  // next line tests for it. A valid array or number is refused as well, because callers look
  // members up by name.
  nlohmann::json json = nlohmann::json::parse(info, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Debuger::LogError(std::string(what) + ": the SDK's answer is not a JSON object");
    return std::nullopt;
  }
  return json;
}

// The logged-in account of the game; throws when nobody is logged in, as every caller is
// a screen of the logged-in game.
const AccountData& LoggedInAccount(const char* what)
{
  // Both objects are tested although only the account is returned: the callers read
  // NetData::playerData->serverID right after.
  if (!GameUILogin::loginData || !NetData::playerData) {
    throw std::logic_error(std::string(what) + ": no player is logged in");
  }
  return *GameUILogin::loginData->account;
}

// The bridge instance is dereferenced unchecked, so it must exist before any call of this class
// that goes through it.
QuorSDK::SdkBridge& Bridge() { return *QuorSDK::SdkBridge::Instance(); }

}  // namespace

void SDKManager::Init()
{
  const Config& config = Config::Instance();
  // The configuration's isTest is also the default of the build setting, so both branches agree
  // while the setting is absent.
  const bool debug = engine::Services::Installed()
                         ? engine::Services::Settings().GetBool(kDebugSetting, config.isTest())
                         : config.isTest();
  // The manager is passed twice, once for each of the two SDK interfaces it implements.
  Bridge().Init(this, debug, static_cast<QuorSDK::SDKLanguageEnum>(config.language()), this);
}

void SDKManager::SetType(const std::string& type)
{
  Debuger::Log("SetType " + type);
  engine::AnalyticsClient& analytics = engine::AnalyticsClient::Current();
  analytics.SetUploadInterval(kAnalyticsUploadInterval);
  // The local client has a single report mode, the default one.
  analytics.Start(GameData::ANALYTICS_APPID(), type, Config::Instance().isTest());
  analytics.SetAppVersion(GameData::VERSION_PACKAGE);
}

void SDKManager::Login()
{
  engine::AnalyticsClient::Current().OnEvent("sdklogin");
  Bridge().Login();
}

void SDKManager::LogOut() { Bridge().Logout(); }

void SDKManager::Exit() { Bridge().Exit(); }

void SDKManager::LoginSuccess(const std::string& token)
{
  // Registered before the request is made, so that log lines written from here on can mask the
  // token.
  base::Log::AddSecret(token);
  GameUILogin::SendLogin(NetData::basicUrl + NetPath::kValidToken,
                         {{"accessToken", token},
                          {"device", engine::DeviceInfo::Current().uniqueIdentifier},
                          {"check", std::string(DownloadData::PlatformName()) + kCheckSuffix}});
  saveInfo = token;
  Debuger::Log("LoginSuccess:" + std::string(base::Log::kMask));
}

void SDKManager::LogOff(const std::string& /*info*/)
{
  const bool loginUp = GameUILogin::IsLogin();
  Debuger::Log(std::string("SDK LogOff ") + (loginUp ? "true" : "false"));
  if (loginUp) {
    return;
  }
  if (NetWorkManager* network = NetWorkManager::instance()) {
    network->DisConnect(NetWorkManager::kDisconnectLogout);
  }
  if (GameControl::instance) {
    GameControl::instance->LoadScene("", {"Login"});
  }
}

// Both checks that can throw, the numeric ProductID and the logged-in player, stand before the Pay
// call, so a failure leaves no payment started. The SDK receives the row's ProductID, while bid
// travels along only inside the order text.
void SDKManager::PayPrepare(int bid, float price, const std::string& iname, int balance)
{
  Debuger::Log("start pay bid = " + std::to_string(bid) + " price = " + PriceText(price) +
               " name = " + iname + " balance = " + std::to_string(balance));
  const std::optional<std::string> cell =
      XmlManager::GetValue(XmlManager::XmlType::RechargeTemplate, bid, "ProductID");
  const std::optional<int> productId = cell ? base::ParseDecimal<int>(*cell) : std::nullopt;
  if (!productId) {
    throw std::runtime_error("recharge row " + std::to_string(bid) + ": ProductID \"" + cell.value_or("") +
                             "\" is not a number; nothing was paid");
  }
  const AccountData& account = LoggedInAccount("PayPrepare");
  const std::string bidText = std::to_string(bid);
  // The seventh argument joins a fixed 1, the account and the recharge row with the letter t:
  // account 77 and row 5 give 1t77t5.
  Bridge().Pay(*productId, 1, account.id, account.name, std::to_string(NetData::playerData->serverID), "1",
               "1t" + account.id + "t" + bidText, "");
  // The balance follows as extra data of type 2; the nick name uses type 1.
  SetExtraData(2, {{"balance", std::to_string(balance)}});
  engine::AnalyticsClient::Current().OnEvent(
      "paySDKOpen", {{"rechargeid", bidText}, {"price", PriceText(price)}, {"itemName", iname}});
}

void SDKManager::PaySuccessLog(int id, float price, const std::string& currency)
{
  // The currency goes to the SDK alone; the analytics event carries just the row and the price.
  Bridge().PaySuccessLog(price, currency);
  engine::AnalyticsClient::Current().OnEvent(
      "paysuccess", {{"rechargeid", std::to_string(id)}, {"price", PriceText(price)}});
}

void SDKManager::ChangeNickName(const std::string& nickName) { SetExtraData(1, {{"nickName", nickName}}); }

std::string SDKManager::ExtraDataText(int type, const ExtraParams& param)
{
  // The ordered variant keeps the members as they are inserted, where plain nlohmann::json would
  // sort them by name. A param entry named "type" would replace the number set first, so callers
  // must not use that name.
  nlohmann::ordered_json data;
  data["type"] = type;
  for (const auto& [name, value] : param) {
    data[name] = value;
  }
  return data.dump();
}

void SDKManager::SetExtraData(int type, const ExtraParams& param)
{
  const std::string text = ExtraDataText(type, param);
  Debuger::LogError("data = " + text);
  Bridge().SetExtraData(text);
}

void SDKManager::BugReport()
{
  const AccountData& account = LoggedInAccount("BugReport");
  Bridge().QuorSDKBugReport(account.id, std::to_string(NetData::playerData->serverID), account.name);
}

void SDKManager::ShowFB() { Bridge().ShowFB(); }

void SDKManager::OpenFiveStar() { Bridge().OpenFiveStar(); }

void SDKManager::OpenUpdateUrl() { Bridge().OpenUpdateUrl(); }

void SDKManager::SendPlayer(int state)
{
  const PlayerData* player = NetData::playerData.get();
  if (player == nullptr) {
    Debuger::Log("SendPlayer: no player, state " + std::to_string(state));
    return;
  }
  // A player that exists must already hold its accountData, which is read here without a check.
  const AccountData& account = *player->accountData;
  Debuger::Log(account.id + "," + account.name + "," + std::to_string(player->level) + "," + account.diamond +
               "," + std::to_string(player->vip) + "," + std::to_string(player->createTime) + "," +
               std::to_string(state));
}

void SDKManager::ShowLog(const std::string& message) { base::Log::Info(message); }

std::string SDKManager::PriceText(float price)
{
  // std::to_chars without a precision writes the shortest text that reads back as the same float,
  // whatever the locale: 6.99f gives 6.99, where std::to_string would give 6.990000. Such a text
  // fits well within 32 characters.
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), price);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

void SDKManager::OnInitCallBack(const std::string& /*info*/)
{
  // The info text is ignored, as the answer is read from QuorSDKData. Logo tests its flag in its
  // own Update on the same thread, so the fields below are filled before the gate can act on it.
  Logo::OnSdkInitFinish();
  const QuorSDK::QuorSDKData& data = QuorSDK::QuorSDKData::Instance();
  tUpdateUrl = data.tUpdateUrl;
  tUpdateDesc = data.tUpdateDesc;
  tUpdateTitle = data.tUpdateTitle;
  tIsForceUpdate = data.tIsForceUpdate;
  tIsNeedUpdate = data.tIsNeedUpdate;
  isInit = true;
}

void SDKManager::ShowUpdate(const std::string& updateUrl, const std::string& updateDesc, bool forceUpdate,
                            bool needUpdate, const std::string& updateTitle)
{
  // Without an update the gate is free at once. Otherwise LogoPanel::QuitUpdate raises the flag
  // later, when the player declines.
  if (!needUpdate) {
    Logo::isCheckUpdate = true;
    return;
  }
  // The flag stays down: the player answers the logo panel's offer.
  LogoPanel::OfferUpdate(updateTitle, updateDesc, updateUrl, forceUpdate);
}

void SDKManager::OnLoginCallBack(const std::string& info)
{
  const std::optional<nlohmann::json> reply = ReadObject(info, "OnLoginCallBack");
  // A missing errCode reads as empty text and so counts as a failure too.
  if (!reply || MemberText(*reply, "errCode") != "0") {
    return;  // the account window has shown the SDK's message already
  }
  const QuorSDK::QuorSDKData& data = QuorSDK::QuorSDKData::Instance();
  base::Log::AddSecret(data.quorSdkSession);
  // The account comes from the reply, while the session and the sub-channel come from QuorSDKData,
  // so that data must be up to date when the call-back arrives.
  QuorSDK::QuorHttpRequest::Fields fields = {
      {"platType", std::to_string(QuorSDK::SdkBridge::GetSDKChanel())},
      {"platId", MemberText(*reply, "tAccountId")},
      {"deviceId", engine::DeviceInfo::Current().uniqueIdentifier},
      {"versionName", QuorSDK::SdkBridge::GetVersionName()},
      {"subChannel", data.subChannelId},
      {"language", std::to_string(Config::Instance().language())},
      {"session", data.quorSdkSession},
  };
  QuorSDK::QuorHttpRequest::AddCommonInfo(fields);
  GameUILogin::SendLogin(NetData::basicUrl + NetPath::kLoginPhp, fields);
  // The whole reply is kept unmasked here; the log line below gets the masked form.
  saveInfo = info;
  Debuger::Log("LoginSuccess:" + base::Log::Mask(info));
  engine::AnalyticsClient::Current().OnEvent("sdkloginsuccess");
}

void SDKManager::OnLogoutCallBack(const std::string& /*info*/)
{
  MainCityLink::LogoutDone();
}

void SDKManager::OnExitCallBack(const std::string& /*info*/) {}

void SDKManager::OnFBShareInfoChangedCallBack(const std::string& info)
{
  Debuger::Log(info);
  const std::optional<nlohmann::json> data = ReadObject(info, "OnFBShareInfoChangedCallBack");
  if (!data) {
    return;
  }
  // Set before tipsNum is read, so a reply with a bad count still updates this flag and leaves the
  // old fbTipsCount in place.
  isNeedShowFb = MemberText(*data, "isNeedShow") == "1";
  const std::optional<int> tips = base::ParseDecimal<int>(MemberText(*data, "tipsNum"));
  if (!tips) {
    Debuger::LogError("OnFBShareInfoChangedCallBack: tipsNum is not a number");
    return;
  }
  fbTipsCount = *tips;
}

void SDKManager::OnFiveStarInfoChangedCallBack(const std::string& info)
{
  // Read for the log only: this game keeps nothing of the rating state.
  if (const std::optional<nlohmann::json> data = ReadObject(info, "OnFiveStarInfoChangedCallBack")) {
    Debuger::Log("five star isNeedShow = " + MemberText(*data, "isNeedShow") +
                 " status = " + MemberText(*data, "status"));
  }
}

void SDKManager::ShowClickMask()
{
  // Without a live mask component the call does nothing. A hidden mask is still found, because it
  // stores itself in instance before it switches its object off.
  if (SDKMaskManager* mask = SDKMaskManager::instance.Get()) {
    mask->SdkShow();
  }
}

void SDKManager::HideClickMask()
{
  if (SDKMaskManager* mask = SDKMaskManager::instance.Get()) {
    mask->SdkHide();
  }
}
