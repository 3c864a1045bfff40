#pragma once
// The SDK's requests to the SDK server. Every page operation builds its fields in a fixed
// order, ending with (or starting with) the ten common fields, posts them as a form and
// returns at once; a task on the component hands the reply text to the success handler,
// or the transfer's error text to the error handler. Handlers may be empty. There is no
// time-out or retry here: retrying is the caller's. The pages the account window waits
// for show QuorLoadingOverlay while they run; every request hides it when it ends, before
// its handler runs (so a handler may show it again).
//
// Ownership: the component lives on the object "SdkBridge" (made on first use and kept
// across scene loads); its tasks end when that object goes, and their handlers never run.
// Log (SDK log): one "sdk url :" line per request and one "sdk backMsg = " per reply, with
// the values of the secret fields masked; those values (and a reply's session) also
// become secrets of the process log. Requests need the engine's HTTP client; AddCommonInfo
// needs the native plugin and the preference store (their errors propagate).
// Main thread only.
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"

namespace QuorSDK {

class QuorHttpRequest : public engine::Component {
public:
  using Fields = std::vector<std::pair<std::string, std::string>>;
  using Handler = std::function<void(const std::string&)>;

  static constexpr int kRuntimePlatformAndroid = 2;
  static constexpr const char* kHostObject = "SdkBridge";

  enum LoginType { kLoginAccount = 1, kLoginRegister = 2, kLoginFacebook = 3 };

  static QuorHttpRequest* Instance();

  // Appends, in this order: tKey, tLanguageEnum, tChannel, tDeviceId, tVersionId,
  // tPacketName, tSystemPlat, tDeviceMode, tOperatingSystem, tGraphicsDeviceName.
  static void AddCommonInfo(Fields& fields);

  static void QuorSDKGetLoginURL(Handler success, Handler error);
  static void QuorSDKInit(Handler success, Handler error);
  // For kLoginFacebook `account` is the Facebook user JSON; it is sent whole and its "id"
  // becomes the account (std::invalid_argument, nothing sent, when it has none).
  // Empty pwd, mail and session are left out.
  static void QuorSDKLogin(int loginType, std::string account, const std::string& pwd,
                           const std::string& mail, const std::string& session, Handler success,
                           Handler error = nullptr);
  static void QuorSDKQuickLogin(Handler success, Handler error);
  // `mail` is not sent; an empty fbids is left out.
  static void QuorSDKBind(const std::string& account, const std::string& pwd, const std::string& fbids,
                          Handler success, const std::string& mail, Handler error);
  static void QuorSDKChangePwd(const std::string& account, const std::string& srcPwd,
                               const std::string& newPwd, Handler success);
  static void QuorFBInit(const std::string& accountId, const std::string& userId, const std::string& serverId,
                         Handler success);
  static void QuorFiveStarInfo(const std::string& accountId, const std::string& userId,
                               const std::string& serverId, Handler success);
  static void QuorFiveStarOpen(const std::string& accountId, const std::string& userId,
                               const std::string& serverId, Handler success);
  static void QuorPayReq(int payChanel, const std::string& accountId, const std::string& tStageId,
                         const std::string& userId, const std::string& userNickName,
                         const std::string& serverId, const std::string& userLv, const std::string& tExtra1,
                         Handler success);
  static void QuorFBShare(Handler success);
  static void QuorFBInvite(const std::string& inviteFriends, Handler success);
  static void QuorSDKRoleEnter(const std::string& tAccountId, const std::string& tServerId,
                               const std::string& tName, const std::string& tLv, const std::string& tUserId);
  static void QuorSDKRoleLvUp(const std::string& tLv, const std::string& tUserId);

  // The generic entry: a POST form, or a GET with the fields appended unescaped.
  static void SendHttp(const std::string& url, const Fields& args, bool isPost, bool isShowLoading,
                       Handler success, Handler error);

  // Milliseconds from 1970-01-01 00:00 local time to the local time `now`, as decimal text.
  static std::string GetTimeStamp();
  static std::string GetTimeStamp(std::chrono::system_clock::time_point now);

  // The request line as logged: url?name=value&..., secret values masked.
  static std::string LogLine(const std::string& url, const Fields& fields);

private:
  engine::Task RequestHttp(std::string url, Fields fields, bool isPost, bool isShowLoading, Handler success,
                           Handler error);
  // The common fields, then `extra` (the order of the pages that send them last).
  static Fields CommonThen(const Fields& extra);
  static Fields RoleFields(const std::string& accountId, const std::string& userId,
                           const std::string& serverId);

  // A checked handle: the host object may go with its scene or its engine at any time.
  static inline engine::Ref<QuorHttpRequest> instance_;
};

}  // namespace QuorSDK
