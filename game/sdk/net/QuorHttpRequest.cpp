/*
 * Turns each SDK operation into an ordered list of text fields and sends it without blocking the
 * caller. The operations are static and end in SendHttp, which starts RequestHttp as a coroutine
 * on the component that Instance() finds or makes. That coroutine registers secrets, logs the
 * request, waits for the transfer, hides the loading overlay and then calls one of the two
 * handlers. QuorFBShare and QuorFBInvite read the account, user and server ids from QuorSDKData,
 * so these must be stored there before the call.
 */
#include "game/sdk/net/QuorHttpRequest.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceInfo.h"
#include "engine/net/RequestWait.h"
#include "engine/net/WWWForm.h"
#include "engine/net/WebRequest.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/net/QuorLoadingOverlay.h"
#include "game/sdk/store/QuorSDKData.h"

namespace QuorSDK {

namespace {

void Add(QuorHttpRequest::Fields& fields, std::string name, std::string value)
{
  fields.emplace_back(std::move(name), std::move(value));
}

// The reply's session (login pages) becomes a secret of the process log before any line shows it.
void LearnReplySecrets(const std::string& reply)
{
  // The false argument turns exceptions off: text that is not JSON yields a discarded value, which
  // is not an object, so such a reply simply registers nothing.
  const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
  if (parsed.is_object()) {
    for (const char* name : {"session", "tSession"}) {
      if (const auto found = parsed.find(name); found != parsed.end() && found->is_string()) {
        base::Log::AddSecret(found->get<std::string>());
      }
    }
  }
}

}  // namespace

QuorHttpRequest* QuorHttpRequest::Instance()
{
  // The handle tests false once the component is destroyed, so the next call makes a new one, on
  // the existing host object if there is one. DontDestroyOnLoad is applied only to a host created
  // here; one that was found keeps whatever lifetime it already has.
  if (!instance_) {
    engine::GameObject* host = engine::GameObject::Find(kHostObject);
    if (host == nullptr) {
      host = engine::GameObject::Create(kHostObject);
      engine::DontDestroyOnLoad(host);
    }
    instance_ = host->AddComponent<QuorHttpRequest>();
  }
  return instance_.Get();
}

void QuorHttpRequest::AddCommonInfo(Fields& fields)
{
  const engine::DeviceInfo& device = engine::DeviceInfo::Current();
  fields.emplace_back("tKey", SdkBridge::GetSDKKey());
  fields.emplace_back("tLanguageEnum", std::to_string(SdkBridge::GetLanguage()));
  fields.emplace_back("tChannel", std::to_string(SdkBridge::GetSDKChanel()));
  fields.emplace_back("tDeviceId", SdkBridge::GetDeviceUniqueIdentifier());
  fields.emplace_back("tVersionId", SdkBridge::GetVersionName());
  fields.emplace_back("tPacketName", SdkBridge::GetPackageName());
  fields.emplace_back("tSystemPlat", std::to_string(SdkBridge::RuntimePlatform()));
  fields.emplace_back("tDeviceMode", device.model);
  fields.emplace_back("tOperatingSystem", device.operatingSystem);
  fields.emplace_back("tGraphicsDeviceName", device.graphicsDeviceName);
}

QuorHttpRequest::Fields QuorHttpRequest::CommonThen(const Fields& extra)
{
  Fields fields;
  AddCommonInfo(fields);
  // Fields is a list, not a map: a name in `extra` that repeats a common one stays as a second
  // entry instead of replacing it.
  fields.insert(fields.end(), extra.begin(), extra.end());
  return fields;
}

QuorHttpRequest::Fields QuorHttpRequest::RoleFields(const std::string& accountId, const std::string& userId,
                                                    const std::string& serverId)
{
  return CommonThen({{"tAccountId", accountId}, {"tUserId", userId}, {"tServerId", serverId}});
}

void QuorHttpRequest::QuorSDKGetLoginURL(Handler success, Handler error)
{
  SendHttp(QuorSDKData::Instance().sdkBaseUrl, CommonThen({}), true, true, std::move(success),
           std::move(error));
}

void QuorHttpRequest::QuorSDKInit(Handler success, Handler error)
{
  SendHttp(QuorSDKData::GetInitURL(), CommonThen({}), true, true, std::move(success), std::move(error));
}

void QuorHttpRequest::QuorSDKLogin(int loginType, std::string account, const std::string& pwd,
                                   const std::string& mail, const std::string& session, Handler success,
                                   Handler error)
{
  Fields fields;
  // For a Facebook login `account` arrives as the user JSON and is replaced by the id inside it.
  // With {"id":"123","name":"A"} the whole text goes out as tAllFacebookId and 123 as tChannelId.
  // The whole text has to be added first, because `account` is overwritten right after.
  if (loginType == kLoginFacebook) {
    const nlohmann::json user = nlohmann::json::parse(account, nullptr, false);
    const auto id = user.is_object() ? user.find("id") : user.end();
    // The object test comes first, so `id` is dereferenced only when it was really found. A
    // fractional, boolean or null id is refused as well. The throw happens before SendHttp, so
    // neither handler runs and the overlay is not raised; the caller has to catch it.
    if (!user.is_object() || id == user.end() || !(id->is_string() || id->is_number_integer())) {
      throw std::invalid_argument("Facebook login: the user text is not a JSON object with an \"id\"");
    }
    Add(fields, "tAllFacebookId", account);
    // A string is read with get because dump() would keep its quotes; an integer id such as 42 is
    // dumped to the text 42.
    account = id->is_string() ? id->get<std::string>() : id->dump();
  }
  Add(fields, "tChannelId", account);
  if (!pwd.empty()) {
    Add(fields, "tPwd", pwd);
  }
  if (!session.empty()) {
    Add(fields, "tSession", session);
  }
  if (!mail.empty()) {
    Add(fields, "tMail", mail);
  }
  Add(fields, "tLoginType", std::to_string(loginType));
  AddCommonInfo(fields);
  SendHttp(QuorSDKData::GetLoginURL(), fields, true, true, std::move(success), std::move(error));
}

void QuorHttpRequest::QuorSDKQuickLogin(Handler success, Handler error)
{
  SendHttp(QuorSDKData::GetQuickLoginURL(), CommonThen({}), true, true, std::move(success), std::move(error));
}

void QuorHttpRequest::QuorSDKBind(const std::string& account, const std::string& pwd,
                                  const std::string& fbids, Handler success, const std::string& /*mail*/,
                                  Handler error)
{
  // Unlike in QuorSDKLogin, the password field is sent even when it is empty.
  Fields fields{{"tChannelId", account}, {"tPwd", pwd}};
  if (!fbids.empty()) {
    Add(fields, "tAllFacebookId", fbids);
  }
  AddCommonInfo(fields);
  SendHttp(QuorSDKData::GetBindURL(), fields, true, true, std::move(success), std::move(error));
}

void QuorHttpRequest::QuorSDKChangePwd(const std::string& account, const std::string& srcPwd,
                                       const std::string& newPwd, Handler success)
{
  Fields fields{{"tSrcPwd", srcPwd}, {"tNowPwd", newPwd}, {"tChannelId", account}};
  AddCommonInfo(fields);
  // With no error handler a failed transfer is logged but not reported to the caller, so a page
  // waiting for `success` gets no call at all.
  SendHttp(QuorSDKData::GetChangePwdURL(), fields, true, true, std::move(success), nullptr);
}

void QuorHttpRequest::QuorFBInit(const std::string& accountId, const std::string& userId,
                                 const std::string& serverId, Handler success)
{
  // The false leaves the loading overlay down, so this request does not show the player a wait.
  SendHttp(QuorSDKData::GetFBInitURL(), RoleFields(accountId, userId, serverId), true, false,
           std::move(success), nullptr);
}

void QuorHttpRequest::QuorFiveStarInfo(const std::string& accountId, const std::string& userId,
                                       const std::string& serverId, Handler success)
{
  SendHttp(QuorSDKData::GetFiveStarInfoURL(), RoleFields(accountId, userId, serverId), true, false,
           std::move(success), nullptr);
}

void QuorHttpRequest::QuorFiveStarOpen(const std::string& accountId, const std::string& userId,
                                       const std::string& serverId, Handler success)
{
  SendHttp(QuorSDKData::GetFiveStarOpenURL(), RoleFields(accountId, userId, serverId), true, false,
           std::move(success), nullptr);
}

void QuorHttpRequest::QuorPayReq(int payChanel, const std::string& accountId, const std::string& tStageId,
                                 const std::string& userId, const std::string& userNickName,
                                 const std::string& serverId, const std::string& userLv,
                                 const std::string& tExtra1, Handler success)
{
  const Fields fields = CommonThen({{"tAccountId", accountId},
                                    {"tExtra1", tExtra1},
                                    {"tTime", GetTimeStamp()},
                                    {"tPayChannel", std::to_string(payChanel)},
                                    {"tStageId", tStageId},
                                    {"tUserId", userId},
                                    {"tServerId", serverId},
                                    {"tNickName", userNickName},
                                    {"tLv", userLv}});
  SendHttp(QuorSDKData::GetQuorPayReqURL(), fields, true, true, std::move(success), nullptr);
}

void QuorHttpRequest::QuorFBShare(Handler success)
{
  const QuorSDKData& data = QuorSDKData::Instance();
  SendHttp(QuorSDKData::GetFBShareURL(), RoleFields(data.mQuorAccountId, data.gameUserId, data.serverId),
           true, true, std::move(success), nullptr);
}

void QuorHttpRequest::QuorFBInvite(const std::string& inviteFriends, Handler success)
{
  const QuorSDKData& data = QuorSDKData::Instance();
  Fields fields = RoleFields(data.mQuorAccountId, data.gameUserId, data.serverId);
  Add(fields, "tInviteFriend", inviteFriends);
  SendHttp(QuorSDKData::GetFBInviteURL(), fields, true, true, std::move(success), nullptr);
}

void QuorHttpRequest::QuorSDKRoleEnter(const std::string& tAccountId, const std::string& tServerId,
                                       const std::string& tName, const std::string& tLv,
                                       const std::string& tUserId)
{
  Fields fields{{"tAccountId", tAccountId},
                {"tServerId", tServerId},
                {"tName", tName},
                {"tLv", tLv},
                {"tUserId", tUserId}};
  AddCommonInfo(fields);
  // Both handlers are null: the caller learns neither the reply nor a failure.
  SendHttp(QuorSDKData::GetQuorRoleEnterURL(), fields, true, false, nullptr, nullptr);
}

void QuorHttpRequest::QuorSDKRoleLvUp(const std::string& tLv, const std::string& tUserId)
{
  Fields fields{{"tLv", tLv}, {"tUserId", tUserId}};
  AddCommonInfo(fields);
  SendHttp(QuorSDKData::GetQuorRoleLvUpURL(), fields, true, false, nullptr, nullptr);
}

void QuorHttpRequest::SendHttp(const std::string& url, const Fields& args, bool isPost, bool isShowLoading,
                               Handler success, Handler error)
{
  QuorHttpRequest* self = Instance();
  self->StartCoroutine(
      self->RequestHttp(url, args, isPost, isShowLoading, std::move(success), std::move(error)));
}

// Builds the line only for the log; the request itself is assembled separately in RequestHttp.
// Fields tLv=5 and tUserId=7 on url u give u?tLv=5&tUserId=7 when neither name counts as secret.
// With no fields the question mark still remains.
std::string QuorHttpRequest::LogLine(const std::string& url, const Fields& fields)
{
  std::string line = url + "?";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto& [name, value] = fields[i];
    line += (i == 0 ? "" : "&") + name + "=" +
            (base::Log::IsSecretField(name) ? std::string(base::Log::kMask) : value);
  }
  // The loop masks by field name; this second pass masks by value, for registered secrets that
  // also occur in the url or under another name.
  return base::Log::Mask(line);
}

// The parameters are taken by value because a coroutine keeps them in its frame while it is
// suspended. References to the arguments of SendHttp could dangle, since SendHttp returns before
// the transfer is over.
engine::Task QuorHttpRequest::RequestHttp(std::string url, Fields fields, bool isPost, bool isShowLoading,
                                          Handler success, Handler error)
{
  if (isShowLoading) {
    QuorLoadingOverlay::Show();
  }
  // Runs before the first log line, so that the value masking in LogLine and in the failure
  // message below already knows this request's secrets.
  for (const auto& [name, value] : fields) {
    if (base::Log::IsSecretField(name)) {
      base::Log::AddSecret(value);
    }
  }
  SDKLog::Log("sdk url :" + LogLine(url, fields));
  std::shared_ptr<engine::WebRequest> request;
  if (isPost) {
    engine::WWWForm form;
    for (const auto& [name, value] : fields) {
      form.AddField(name, value);
    }
    request = engine::WebRequest::Post(url, form);
  } else {
    std::string address = url;
    // Names and values are joined as they stand, so a caller choosing GET must pass text already
    // fit for a query string. An empty list leaves the url unchanged.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      address += (i == 0 ? "?" : "&") + fields[i].first + "=" + fields[i].second;
    }
    request = engine::WebRequest::Get(address);
  }
  co_await engine::Send(request);

  const std::string failure = request->Error();
  // The text is copied out of the request, which lets the request be released before a handler
  // runs and perhaps starts another one.
  const std::string reply = failure.empty() ? request->Text() : failure;
  request.reset();
  // Before the handler: a handler that starts the next request, or keeps the window waiting
  // (a login tried again), shows the overlay again.
  QuorLoadingOverlay::Hide();
  if (failure.empty()) {
    LearnReplySecrets(reply);
    SDKLog::Log("sdk backMsg = " + reply);
    if (success) {
      success(reply);
    }
  } else {
    // Logged whether or not there is an error handler, so operations that pass null still leave a
    // trace of the failure.
    base::Log::Error(base::Log::Mask("sdk request failed: " + failure + " url: " + url));
    if (error) {
      error(failure);
    }
  }
}

std::string QuorHttpRequest::GetTimeStamp() { return GetTimeStamp(std::chrono::system_clock::now()); }

std::string QuorHttpRequest::GetTimeStamp(std::chrono::system_clock::time_point now)
{
  // Both ends in local time: the zone's offset cancels out, its summer-time change does not.
  const auto offsetAt = [](std::time_t at) {
    // localtime_r fills the caller's own struct instead of a shared one. tm_gmtoff is the offset
    // in seconds east of UTC and includes summer time when it applies at that moment.
    std::tm local{};
    localtime_r(&at, &local);
    return static_cast<double>(local.tm_gmtoff);
  };
  // A present-day count of microseconds is about 1.7e15, below 2^53 (about 9.0e15), so the double
  // still holds it exactly.
  const double micros = static_cast<double>(
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count());
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Adds the difference between today's offset and the one at the epoch. In a zone at +1 hour in
  // 1970 and +2 hours now, 1720000000 s becomes 1720000000000 + (7200 - 3600) * 1000 =
  // 1720003600000. With equal offsets the result is plain Unix milliseconds.
  const double millis = micros / 1000.0 + (offsetAt(seconds) - offsetAt(0)) * 1000.0;
  // Rounds to the nearest millisecond, halves away from zero, where a bare cast would cut the
  // fraction off: 1234.5 gives 1235.
  return std::to_string(static_cast<long long>(std::round(millis)));
}

}  // namespace QuorSDK
