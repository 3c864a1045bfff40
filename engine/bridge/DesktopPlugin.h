#pragma once
// The native plugin of the desktop build: every class and method the client calls on the
// phone's plugin, implemented here in C++. The plugin knows nothing of the game: it answers
// by messages to the object kMessageTarget, delivered in a later frame as the phone's are.
//   - com.marlow.tools.ReadAsset.readAssetData(path): the file's bytes from the packaged
//     assets; none for a missing file, and none with an error line for a path that leaves
//     the folder; NativeError when an existing file cannot be read;
//   - the activity class com.marlow.Sdk.SDKBridgeActivity: GetVersionName/GetVersionCode/
//     GetPackageName from the build settings, getMetaData(name) from "meta.<name>" (empty
//     when absent), getApplication() (the application object's class name); Init answers
//     OnInitCallBack; Login answers OnLoginCallBack with the outside channel's log-in from
//     the kLogin* settings; Logout answers OnLogoutCallBack, Exit OnExitCallBack "success";
//     CloseWebView answers OnWebViewClosed when a web view is open. IsLogin and GetUserId
//     follow the last Login/Logout. The other calls (Pay, role data, ...) are recorded only;
//   - the Facebook wrapper com.marlow.quorfbsdk.QuorFbSDK (getInstance()), in use only when
//     the settings give the meta-data kFacebookAppIdMeta: FBLogin answers
//     FBLoginSuccessCallBack with the user of the kFacebook* settings; FBShare answers
//     FBShareSuccessCallBack and FBGameRequest answers FBGameRequestCallBack with the
//     invited friends of kFacebookInvitedFriendsSetting (share and request also without the
//     app id: some channels' platforms carry them);
//   - the AppsFlyer tracker com.appsflyer.AppsFlyerLib (getInstance()): every call goes to
//     the analytics log (AnalyticsClient::Current(), event kAppsFlyerEvent) with the dev key
//     made a log secret and recorded masked. Objects come as their class names, maps as
//     JSON object texts (kept as given);
//   - com.marlow.Sdk.Notification.LocalNotification: the notifications are kept in the JSON
//     file kNotificationsFile of the persistent data folder, replaced atomically on every
//     change; add (replacing one of the same id), remove all, and clear (drops the one-shot
//     notifications whose time has come, the ones a phone would have shown). A file that
//     does not read as the store is set aside (kCorruptSuffix) with a warning and the store
//     starts empty; a file that cannot be written throws NativeError.
// Every call except the getters is recorded: an Info line naming it with its arguments,
// secrets of the log masked, and a CallRecord in Calls(). The plugin keeps its own copies of
// the settings and folders it was made with. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/bridge/Plugin.h"
#include "engine/bridge/Value.h"
#include "engine/core/BuildSettings.h"
#include "engine/io/Folders.h"

namespace engine::bridge {

class DesktopPlugin {
public:
  // The object the plugin's messages go to.
  static constexpr std::string_view kMessageTarget = "SdkBridge";
  static constexpr std::string_view kInitAnswer = "success";
  static constexpr std::string_view kLogoutAnswer = "success";
  static constexpr std::string_view kExitAnswer = "success";
  static constexpr std::string_view kWebViewClosedAnswer = "closed";
  static constexpr std::string_view kShareAnswer = "success";

  static constexpr std::string_view kActivityClass = "com.marlow.Sdk.SDKBridgeActivity";
  static constexpr std::string_view kApplicationClass = "android.app.Application";
  static constexpr std::string_view kReadAssetClass = "com.marlow.tools.ReadAsset";
  static constexpr std::string_view kNotificationClass = "com.marlow.Sdk.Notification.LocalNotification";
  static constexpr std::string_view kFacebookClass = "com.marlow.quorfbsdk.QuorFbSDK";
  static constexpr std::string_view kAppsFlyerClass = "com.appsflyer.AppsFlyerLib";

  static constexpr std::string_view kVersionNameSetting = "app.versionName";
  static constexpr std::string_view kVersionCodeSetting = "app.versionCode";
  static constexpr std::string_view kPackageNameSetting = "app.packageName";
  // getMetaData(name) reads the setting kMetaDataPrefix + name.
  static constexpr std::string_view kMetaDataPrefix = "meta.";

  // The outside channel's answer to Login: {"loginstate":N,"userId":..,"session":..,
  // "platformId":..}. Without kLoginStateSetting the log-in fails (state 1) with a warning.
  static constexpr std::string_view kLoginStateSetting = "plugin.login.state";
  static constexpr std::string_view kLoginUserIdSetting = "plugin.login.userId";
  // A secret: give it as "env:NAME".
  static constexpr std::string_view kLoginSessionSetting = "plugin.login.session";
  static constexpr std::string_view kLoginPlatformIdSetting = "plugin.login.platformId";
  static constexpr int kLoginFailed = 1;

  static constexpr std::string_view kFacebookAppIdMeta = "com.facebook.sdk.ApplicationId";
  // FBLogin answers {"id":..,"name":..[,"token":..]}; without the id it is not
  // answered, as when the player cancels.
  static constexpr std::string_view kFacebookUserIdSetting = "facebook.userId";
  static constexpr std::string_view kFacebookUserNameSetting = "facebook.userName";
  // A secret: give it as "env:NAME".
  static constexpr std::string_view kFacebookAccessTokenSetting = "facebook.accessToken";
  // The text FBGameRequest answers; without it the request is not answered (cancelled).
  static constexpr std::string_view kFacebookInvitedFriendsSetting = "facebook.invitedFriends";

  static constexpr std::string_view kAppsFlyerEvent = "AppsFlyer";
  static constexpr std::string_view kAppsFlyerUidSetting = "appsflyer.uid";
  static constexpr std::string_view kDefaultAppsFlyerUid = "desktop-appsflyer-uid";

  static constexpr std::string_view kNotificationsFile = "LocalNotifications.json";
  static constexpr std::string_view kCorruptSuffix = ".corrupt";
  // The repeat type of a notification that fires once.
  static constexpr int kNoRepeat = 1;

  // One recorded call: arguments as text (strings quoted, secrets masked).
  struct CallRecord {
    std::string className;
    std::string method;
    std::vector<std::string> args;
    // "Class.method(arg, ...)"
    std::string Text() const;
  };

  // The plugin, not installed: for callers that extend it before installing it.
  static std::unique_ptr<Plugin> Create(const BuildSettings& settings, const Folders& folders);
  // Creates the plugin and makes it the process's current one.
  static void Install(const BuildSettings& settings, const Folders& folders);

  // The calls recorded by the plugin made last (empty when none lives), oldest first.
  static std::vector<CallRecord> Calls();
  static void ClearCalls();

  // The notification store as read from `text`: the array of notifications. Throws
  // EngineError when the text is not the store (not JSON, wrong shape or member kinds).
  static nlohmann::json ParseNotificationStore(std::string_view text);

private:
  DesktopPlugin(BuildSettings settings, Folders folders);

  static void RegisterReadAsset(Plugin& plugin, const std::shared_ptr<DesktopPlugin>& self);
  static void RegisterActivity(Plugin& plugin, const std::shared_ptr<DesktopPlugin>& self);
  static void RegisterNotifications(Plugin& plugin, const std::shared_ptr<DesktopPlugin>& self);
  static void RegisterFacebook(Plugin& plugin, const std::shared_ptr<DesktopPlugin>& self);
  static void RegisterAppsFlyer(Plugin& plugin, const std::shared_ptr<DesktopPlugin>& self);

  void Record(std::string_view className, std::string_view method, const std::vector<Value>& args);

  Value ReadAssetData(const std::string& path) const;
  std::string MetaData(const std::string& name) const;
  // The setting's value; empty or 0, with a warning, when the build does not set it.
  std::string RequiredString(std::string_view name) const;
  int RequiredInt(std::string_view name) const;
  void WarnIfUnset(std::string_view name) const;

  std::string LoginAnswer();
  void AnswerFacebookLogin() const;
  void TrackAppsFlyer(const std::string& method, const std::vector<Value>& args, int devKeyArg);

  std::filesystem::path NotificationsPath() const;
  nlohmann::json LoadNotifications() const;
  void SaveNotifications(const nlohmann::json& notifications) const;
  void AddNotification(const std::vector<Value>& args) const;
  void ClearDueNotifications() const;

  BuildSettings settings_;
  Folders folders_;
  std::vector<CallRecord> calls_;
  bool loggedIn_ = false;
  bool webViewOpen_ = false;
};

}  // namespace engine::bridge
