/*
 * Answers the game's calls to native phone classes on a desktop, using build settings, packaged
 * assets and a small notification store. Create makes one shared state object and registers bodies
 * on a Plugin under class and method names; the bodies hold that object and so share its log-in
 * flag, web view flag and call record. A typical call is recorded, then run, and a result that the
 * phone would deliver by callback goes out through Answer as a message. Notification calls instead
 * load the whole JSON store, change it and write it back.
 */
#include "engine/bridge/DesktopPlugin.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/bridge/NativeError.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"

namespace engine::bridge {

namespace {

constexpr Value::Kind kString = Value::Kind::String;
constexpr Value::Kind kInt = Value::Kind::Int;
constexpr Value::Kind kFloat = Value::Kind::Float;
constexpr Value::Kind kBool = Value::Kind::Bool;

// The plugin made last, for Calls(); the plugin's bodies own it.
std::weak_ptr<DesktopPlugin>& LastMade()
{
  static std::weak_ptr<DesktopPlugin> last;
  return last;
}

// Writes an argument for logs and call records. Strings are quoted after redaction and byte arrays
// show only their size. Floats use the stream's default six significant digits, so 1234567 appears
// as 1.23457e+06; the text is for reading, not for getting the exact value back.
std::string ArgumentText(const Value& value)
{
  switch (value.GetKind()) {
    case Value::Kind::None:
      return "null";
    case Value::Kind::Bool:
      return value.AsBool() ? "true" : "false";
    case Value::Kind::Int:
      return std::to_string(value.AsInt());
    case Value::Kind::Float: {
      std::ostringstream text;
      text << value.AsFloat();
      return text.str();
    }
    case Value::Kind::String:
      return "\"" + base::Log::Redact(value.AsString()) + "\"";
    case Value::Kind::ByteArray:
      return "<" + std::to_string(value.AsBytes().size()) + " bytes>";
  }
  return {};
}

// Sends a callback to the one fixed message target; the method name picks the receiver's handler
// and the text is its single argument.
void Answer(std::string_view method, std::string text)
{
  SendMessage(std::string(DesktopPlugin::kMessageTarget), std::string(method), std::move(text));
}

// A local "YYYY-MM-DD HH:MM:SS" as a moment; none when it does not read as one.
std::optional<std::chrono::system_clock::time_point> ParseLocalTime(const std::string& text)
{
  std::tm fields{};
  std::istringstream in(text);
  in >> std::get_time(&fields, "%Y-%m-%d %H:%M:%S");
  if (in.fail()) {
    return std::nullopt;
  }
  // A negative value makes mktime work out whether daylight saving applies on that date. The zero
  // left by the initialisation would claim standard time and shift summer times by an hour.
  fields.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&fields);
  // mktime reports a time it cannot represent as -1.
  if (seconds == static_cast<std::time_t>(-1)) {
    return std::nullopt;
  }
  return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace

// Joins the parts as Class.method(a, b): with args 1 and true, method M of class C gives C.M(1,
// true), and no args give C.M().
std::string DesktopPlugin::CallRecord::Text() const
{
  std::string text = className + "." + method + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    text += (i == 0 ? "" : ", ") + args[i];
  }
  return text + ")";
}

DesktopPlugin::DesktopPlugin(BuildSettings settings, Folders folders)
    : settings_(std::move(settings)), folders_(std::move(folders))
{
}

std::unique_ptr<Plugin> DesktopPlugin::Create(const BuildSettings& settings, const Folders& folders)
{
  // Shared by the bodies that need the settings, folders or state, so it lives as long as
  // the plugin.
  const std::shared_ptr<DesktopPlugin> self(new DesktopPlugin(settings, folders));
  // A later Create replaces this, so Calls and ClearCalls then see the newer plugin's record only.
  LastMade() = self;
  auto plugin = std::make_unique<Plugin>();
  RegisterReadAsset(*plugin, self);
  RegisterActivity(*plugin, self);
  RegisterNotifications(*plugin, self);
  RegisterFacebook(*plugin, self);
  RegisterAppsFlyer(*plugin, self);
  return plugin;
}

void DesktopPlugin::Install(const BuildSettings& settings, const Folders& folders)
{
  Plugin::SetCurrent(Create(settings, folders));
}

std::vector<DesktopPlugin::CallRecord> DesktopPlugin::Calls()
{
  // The weak pointer does not keep a plugin alive, so once it is gone this yields null and the
  // answer is an empty list. Otherwise the caller gets a copy, which later calls do not change.
  const std::shared_ptr<DesktopPlugin> plugin = LastMade().lock();
  return plugin ? plugin->calls_ : std::vector<CallRecord>{};
}

void DesktopPlugin::ClearCalls()
{
  if (const std::shared_ptr<DesktopPlugin> plugin = LastMade().lock()) {
    plugin->calls_.clear();
  }
}

void DesktopPlugin::Record(std::string_view className, std::string_view method,
                           const std::vector<Value>& args)
{
  CallRecord record{std::string(className), std::string(method), {}};
  for (const Value& arg : args) {
    record.args.push_back(ArgumentText(arg));
  }
  // Logged before the move below, which empties the record.
  base::Log::Info("native plugin: " + record.Text());
  calls_.push_back(std::move(record));
}

void DesktopPlugin::RegisterReadAsset(Plugin& plugin, const std::shared_ptr<DesktopPlugin>& self)
{
  // Registered without Record, so asset reads do not appear in Calls. The body indexes args[0]
  // unchecked and relies on the declared single string parameter.
  plugin.AddStatic(
      std::string(kReadAssetClass), "readAssetData", {kString},
      [self](const std::vector<Value>& args) { return self->ReadAssetData(args[0].AsString()); });
}

void DesktopPlugin::RegisterActivity(Plugin& plugin, const std::shared_ptr<DesktopPlugin>& self)
{
  const std::string activity(kActivityClass);
  plugin.SetActivityClass(activity);
  // Every call but the getters is recorded before its body runs.
  auto add = [&plugin, &activity, self](
                 std::string method, Plugin::Parameters parameters,
                 std::function<Value(DesktopPlugin&, const std::vector<Value>&)> body) {
    plugin.AddInstance(activity, method, std::move(parameters),
                       [self, method, body = std::move(body)](const std::vector<Value>& args) {
                         self->Record(kActivityClass, method, args);
                         // A null body marks a call that is only recorded; it returns an empty
                         // Value.
                         return body ? body(*self, args) : Value();
                       });
  };

  // The version and package getters read their settings at each call, and an unset one logs a
  // warning each time instead of failing the call.
  plugin.AddStatic(activity, "GetVersionName", {}, [self](const std::vector<Value>&) {
    return Value(self->RequiredString(kVersionNameSetting));
  });
  plugin.AddStatic(activity, "GetVersionCode", {}, [self](const std::vector<Value>&) {
    return Value(self->RequiredInt(kVersionCodeSetting));
  });
  plugin.AddStatic(activity, "GetPackageName", {}, [self](const std::vector<Value>&) {
    return Value(self->RequiredString(kPackageNameSetting));
  });
  plugin.AddInstance(activity, "getMetaData", {kString}, [self](const std::vector<Value>& args) {
    return Value(self->MetaData(args[0].AsString()));
  });
  plugin.AddInstance(activity, "getApplication", {},
                     [](const std::vector<Value>&) { return Value(kApplicationClass); });

  // The desktop has no outside channel to start: it is ready at once. The answer comes in a
  // later frame, as the phone's does, so the caller has registered its receiver by then.
  add("Init", {kString}, [](DesktopPlugin&, const std::vector<Value>&) {
    Answer("OnInitCallBack", std::string(kInitAnswer));
    return Value();
  });
  // LoginAnswer is evaluated first and updates the log-in flag, so IsLogin already agrees with the
  // answer when the message is handled.
  add("Login", {kString}, [](DesktopPlugin& desk, const std::vector<Value>&) {
    Answer("OnLoginCallBack", desk.LoginAnswer());
    return Value();
  });
  add("Logout", {kString}, [](DesktopPlugin& desk, const std::vector<Value>&) {
    desk.loggedIn_ = false;
    Answer("OnLogoutCallBack", std::string(kLogoutAnswer));
    return Value();
  });
  add("Exit", {kString}, [](DesktopPlugin&, const std::vector<Value>&) {
    Answer("OnExitCallBack", std::string(kExitAnswer));
    return Value();
  });
  add("ShowWebView", {kString, kFloat, kFloat, kFloat, kFloat},
      [](DesktopPlugin& desk, const std::vector<Value>&) {
        desk.webViewOpen_ = true;
        return Value();
      });
  add("CloseWebView", {}, [](DesktopPlugin& desk, const std::vector<Value>&) {
    // Only an open view is reported closed: one ShowWebView followed by two CloseWebView calls
    // gives one OnWebViewClosed.
    if (desk.webViewOpen_) {
      desk.webViewOpen_ = false;
      Answer("OnWebViewClosed", std::string(kWebViewClosedAnswer));
    }
    return Value();
  });
  add("IsLogin", {kString},
      [](DesktopPlugin& desk, const std::vector<Value>&) { return Value(desk.loggedIn_); });
  // Holds the outcome of the last Login until a Logout or another Login changes it.
  add("GetUserId", {kString}, [](DesktopPlugin& desk, const std::vector<Value>&) {
    return Value(desk.loggedIn_ ? desk.settings_.GetString(kLoginUserIdSetting) : std::string());
  });

  const Plugin::Parameters roleData(7, kString);
  // From here on the calls have no body: they leave a record and a log line, and no message
  // follows. A caller of Pay gets no callback on the desktop.
  add("Pay", {kString, kFloat, kString, kInt, kString, kString, kString}, nullptr);
  add("SetRoleData", roleData, nullptr);
  add("CreateRole", Plugin::Parameters(6, kString), nullptr);
  add("UserLvUp", roleData, nullptr);
  add("SetExtraData", {kString}, nullptr);
  add("ShowUserCenter", {kString}, nullptr);
  add("ShowFbShare", {}, nullptr);
  add("ShowFbInvite", {kString, kString}, nullptr);
  add("CheckCrash", {kString, kString}, nullptr);
  add("AppsFlyerTracking", {kString, kString}, nullptr);
}

// Decides the log-in from the build settings, stores the outcome in loggedIn_ and returns the JSON
// for the callback. State 0 is the only success: a setting of 0 logs in, while 2 logs out any
// earlier user and is passed on as "loginstate": 2. The user id, session and platform id are sent
// whatever the state, so the receiver has to look at the state first.
std::string DesktopPlugin::LoginAnswer()
{
  int state = kLoginFailed;
  if (settings_.Has(kLoginStateSetting)) {
    state = settings_.GetInt(kLoginStateSetting, kLoginFailed);
  } else {
    base::Log::Warning("native plugin: Login fails, the build setting " + std::string(kLoginStateSetting) +
                 " gives no outside log-in");
  }
  loggedIn_ = state == 0;
  const nlohmann::json answer = {{"loginstate", state},
                                 {"userId", settings_.GetString(kLoginUserIdSetting)},
                                 {"session", settings_.GetString(kLoginSessionSetting)},
                                 {"platformId", settings_.GetString(kLoginPlatformIdSetting)}};
  return answer.dump();
}

// All three calls are recorded before they touch the store, so one that throws because the store
// cannot be written still shows in Calls. Adding replaces by id, removing writes an empty list,
// and clearing drops only the entries that are due.
void DesktopPlugin::RegisterNotifications(Plugin& plugin, const std::shared_ptr<DesktopPlugin>& self)
{
  const std::string notification(kNotificationClass);
  plugin.AddStatic(notification, "addLocalNotification", {kInt, kString, kString, kString, kInt, kInt},
                   [self](const std::vector<Value>& args) {
                     self->Record(kNotificationClass, "addLocalNotification", args);
                     self->AddNotification(args);
                     return Value();
                   });
  plugin.AddStatic(notification, "removeLocalNotifications", {}, [self](const std::vector<Value>& args) {
    self->Record(kNotificationClass, "removeLocalNotifications", args);
    self->SaveNotifications(nlohmann::json::array());
    return Value();
  });
  plugin.AddStatic(notification, "clearLocalNotification", {}, [self](const std::vector<Value>& args) {
    self->Record(kNotificationClass, "clearLocalNotification", args);
    self->ClearDueNotifications();
    return Value();
  });
}

void DesktopPlugin::RegisterFacebook(Plugin& plugin, const std::shared_ptr<DesktopPlugin>& self)
{
  const std::string facebook(kFacebookClass);
  plugin.AddStaticObject(facebook, "getInstance", facebook);
  // Wraps a body so that the call is recorded first, then dropped with a warning if it needs an
  // app id and the build has none. Calls shows such ignored calls as well, so a record does not
  // prove that the body ran. As above, the inner function copies what it keeps, because plugin and
  // facebook are only borrowed.
  auto add = [&plugin, &facebook, self](std::string method, Plugin::Parameters parameters, bool needsAppId,
                                        std::function<void(DesktopPlugin&, const std::vector<Value>&)> body) {
    plugin.AddInstance(facebook, method, std::move(parameters),
                       [self, method, needsAppId, body = std::move(body)](const std::vector<Value>& args) {
                         self->Record(kFacebookClass, method, args);
                         if (needsAppId && self->MetaData(std::string(kFacebookAppIdMeta)).empty()) {
                           base::Log::Warning("native plugin: " + std::string(kFacebookClass) + "." + method +
                                        " ignored, the build has no Facebook app id (setting " +
                                        std::string(kMetaDataPrefix) + std::string(kFacebookAppIdMeta) + ")");
                         } else if (body) {
                           body(*self, args);
                         }
                         return Value();
                       });
  };
  add("FBInit", {}, true, nullptr);
  add("FBLogin", {}, true,
      [](DesktopPlugin& desk, const std::vector<Value>&) { desk.AnswerFacebookLogin(); });
  // Needs no app id and reports success at once, whatever is shared.
  add("FBShare", {kString, kString}, false, [](DesktopPlugin&, const std::vector<Value>&) {
    Answer("FBShareSuccessCallBack", std::string(kShareAnswer));
  });
  add("FBGameRequest", {kString}, false, [](DesktopPlugin& desk, const std::vector<Value>&) {
    const std::optional<std::string> friends = desk.settings_.Find(kFacebookInvitedFriendsSetting);
    // Only an absent setting counts as cancelled. A setting that is present is sent on unchanged,
    // even when it is empty, so its text must already have the form the callback expects.
    if (!friends) {
      base::Log::Info("native plugin: FBGameRequest not answered (cancelled): the build setting " +
                std::string(kFacebookInvitedFriendsSetting) + " names no invited friends");
      return;
    }
    Answer("FBGameRequestCallBack", *friends);
  });
  add("FBLogout", {}, true, nullptr);
  add("FBLogPurchases", {kFloat, kString}, true, nullptr);
  add("FBLogLogin", {kString, kString}, true, nullptr);
  add("FBLogLevelUp", {kInt}, true, nullptr);
  add("FBLogger", {kString, kString}, true, nullptr);
}

// Sends the configured user as the log-in result. With no user id, or an empty one, no message is
// sent at all, which is how a cancelled log-in looks to the caller.
void DesktopPlugin::AnswerFacebookLogin() const
{
  const std::optional<std::string> id = settings_.Find(kFacebookUserIdSetting);
  if (!id || id->empty()) {
    base::Log::Info("native plugin: FBLogin not answered (cancelled): the build setting " +
              std::string(kFacebookUserIdSetting) + " is not set");
    return;
  }
  nlohmann::json user = {{"id", *id}, {"name", settings_.GetString(kFacebookUserNameSetting)}};
  // The token field is left out, not sent empty, when its setting is absent.
  if (const std::optional<std::string> token = settings_.Find(kFacebookAccessTokenSetting)) {
    user["token"] = *token;
  }
  Answer("FBLoginSuccessCallBack", user.dump());
}

void DesktopPlugin::RegisterAppsFlyer(Plugin& plugin, const std::shared_ptr<DesktopPlugin>& self)
{
  const std::string tracker(kAppsFlyerClass);
  plugin.AddStaticObject(tracker, "getInstance", tracker);
  // devKeyArg: the index of the dev key among the arguments, or -1.
  auto add = [&plugin, &tracker, self](std::string method, Plugin::Parameters parameters, int devKeyArg) {
    plugin.AddInstance(tracker, method, std::move(parameters),
                       [self, method, devKeyArg](const std::vector<Value>& args) {
                         self->TrackAppsFlyer(method, args, devKeyArg);
                         return Value();
                       });
  };
  // The 1 says that the second argument is the dev key, to be masked before anything is recorded.
  add("trackAppLaunch", {kString, kString}, 1);
  add("startTracking", {kString, kString}, 1);
  add("setAppUserId", {kString}, -1);
  add("setDebugLog", {kBool}, -1);
  add("trackEvent", {kString, kString, kString}, -1);
  add("setCurrencyCode", {kString}, -1);
  add("setAppId", {kString}, -1);
  add("setGCMProjectNumber", {kString}, -1);
  add("validateAndTrackInAppPurchase", Plugin::Parameters(7, kString), -1);
  // Registered on its own because it has a value to return; it is tracked like the others, and the
  // id falls back to a default when the setting is absent.
  plugin.AddInstance(tracker, "getAppsFlyerUID", {kString}, [self](const std::vector<Value>& args) {
    self->TrackAppsFlyer("getAppsFlyerUID", args, -1);
    return Value(self->settings_.GetString(kAppsFlyerUidSetting, kDefaultAppsFlyerUid));
  });
}

// Records a tracker call and forwards it as one analytics event. Masking is done on a copy, so the
// record, the log line and the event all see the mask in place of the key. For startTracking("a",
// key) the event carries method=startTracking, arg0=a and arg1=the mask.
void DesktopPlugin::TrackAppsFlyer(const std::string& method, const std::vector<Value>& args, int devKeyArg)
{
  std::vector<Value> shown = args;
  if (devKeyArg >= 0) {
    // Registered before anything records it, so no line or file ever holds it in the clear.
    base::Log::AddSecret(args[static_cast<std::size_t>(devKeyArg)].AsString());
    shown[static_cast<std::size_t>(devKeyArg)] = Value(base::Log::kMask);
  }
  Record(kAppsFlyerClass, method, shown);
  AnalyticsClient::Attributes attributes{{"method", method}};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Value& arg = shown[i];
    // Strings go in as they are, since ArgumentText would add quotes; other kinds use its text.
    attributes["arg" + std::to_string(i)] = arg.Is<std::string>() ? arg.AsString() : ArgumentText(arg);
  }
  AnalyticsClient::Current().OnEvent(kAppsFlyerEvent, attributes);
}

std::filesystem::path DesktopPlugin::NotificationsPath() const
{
  return folders_.PersistentData() / std::string(kNotificationsFile);
}

// Returns the "notifications" array once every entry has the fields and types that the rest of the
// code reads without checking. One bad entry rejects the whole store with EngineError. Only the
// shape is tested: a time has to be a string, but whether it reads as a date is left to
// ClearDueNotifications.
nlohmann::json DesktopPlugin::ParseNotificationStore(std::string_view text)
{
  nlohmann::json store;
  try {
    store = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw EngineError(std::string("notification store is not JSON: ") + error.what());
  }
  if (!store.is_object() || !store.contains("notifications") || !store["notifications"].is_array()) {
    throw EngineError("notification store has no \"notifications\" array");
  }
  for (const nlohmann::json& entry : store["notifications"]) {
    // Each contains must come before its lookup, because operator[] on a const JSON object must
    // not be used with an absent key.
    const bool ok = entry.is_object() && entry.contains("id") && entry["id"].is_number_integer() &&
                    entry.contains("title") && entry["title"].is_string() && entry.contains("content") &&
                    entry["content"].is_string() && entry.contains("time") && entry["time"].is_string() &&
                    entry.contains("repeatType") && entry["repeatType"].is_number_integer() &&
                    entry.contains("dayOrWeek") && entry["dayOrWeek"].is_number_integer();
    if (!ok) {
      throw EngineError("notification store holds an entry that is not a notification: " + entry.dump());
    }
  }
  return store["notifications"];
}

// An absent file is simply an empty list. One that cannot be read or parsed is moved aside with a
// warning and also gives an empty list, so callers do not see the EngineError. The next save then
// writes a fresh store holding none of the old entries.
nlohmann::json DesktopPlugin::LoadNotifications() const
{
  const std::filesystem::path path = NotificationsPath();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    return nlohmann::json::array();
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    // Thrown inside the try so that a read failure takes the same path as bad content.
    if (!in) {
      throw EngineError("cannot read it");
    }
    return ParseNotificationStore(text.str());
  } catch (const EngineError& bad) {
    // Keep the bad file for a look later, but let the player's notifications work again.
    const std::filesystem::path aside = path.string() + std::string(kCorruptSuffix);
    std::filesystem::rename(path, aside, error);
    base::Log::Warning("native plugin: set aside the notification store " + path.string() + " as " +
                 aside.string() + " (" + bad.what() + ")" +
                 (error ? ", and could not move it: " + error.message() : ""));
    // If the move failed, the file is deleted instead, or every later load would meet it again.
    if (error) {
      std::filesystem::remove(path, error);
    }
    return nlohmann::json::array();
  }
}

// Writes the whole store to a temporary file and then puts it in place of the old one. The
// temporary lies in the same folder, so the rename stays within one file system. Callers pass the
// complete list, since nothing is merged with what is on disk.
void DesktopPlugin::SaveNotifications(const nlohmann::json& notifications) const
{
  const std::filesystem::path path = NotificationsPath();
  const std::filesystem::path temporary = path.string() + ".tmp";
  std::error_code error;
  // A failure here is not tested on its own; opening the file below then fails and is reported.
  std::filesystem::create_directories(path.parent_path(), error);
  {
    // The block closes the file before the rename, which Windows may refuse for an open file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << nlohmann::json{{"notifications", notifications}}.dump(2) << '\n';
    // Pushes buffered data out so that a write error, such as a full disk, shows in the test below
    // and not after it.
    out.flush();
    if (!out) {
      throw NativeError("cannot write the notification store " + temporary.string());
    }
  }
  // A rename replaces the old store in one step: a crash leaves the old or the new file.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw NativeError("cannot replace the notification store " + path.string() + ": " + error.message());
  }
}

// Keeps one entry per id: an entry with the same id is dropped and the new one goes to the end.
// Adding id 2 to a store of 1, 2, 3 leaves 1, 3, 2.
void DesktopPlugin::AddNotification(const std::vector<Value>& args) const
{
  const int id = args[0].AsInt();
  nlohmann::json notifications = LoadNotifications();
  nlohmann::json kept = nlohmann::json::array();
  for (const nlohmann::json& entry : notifications) {
    if (entry["id"].get<int>() != id) {
      kept.push_back(entry);
    }
  }
  kept.push_back({{"id", id},
                  {"title", args[1].AsString()},
                  {"content", args[2].AsString()},
                  {"time", args[3].AsString()},
                  {"repeatType", args[4].AsInt()},
                  {"dayOrWeek", args[5].AsInt()}});
  SaveNotifications(kept);
}

// Rewrites the store without the one-time notifications whose time has come. Repeating entries
// stay however old they are, and so do entries whose time cannot be read.
void DesktopPlugin::ClearDueNotifications() const
{
  const auto now = std::chrono::system_clock::now();
  nlohmann::json kept = nlohmann::json::array();
  for (const nlohmann::json& entry : LoadNotifications()) {
    const std::string time = entry["time"].get<std::string>();
    const std::optional<std::chrono::system_clock::time_point> due = ParseLocalTime(time);
    if (!due) {
      base::Log::Warning("native plugin: notification " + std::to_string(entry["id"].get<int>()) +
                   " has a time \"" + time + "\" that is not a local date and time; kept");
    }
    // The test of due comes first because it may hold no value. An entry due at 08:30:00 is kept
    // at 08:29:59 and dropped from 08:30:00 on.
    const bool shown = due && entry["repeatType"].get<int>() == kNoRepeat && *due <= now;
    if (!shown) {
      kept.push_back(entry);
    }
  }
  SaveNotifications(kept);
}

// Returns the file's bytes, or an empty Value when the path is refused or names no regular file; a
// folder counts as no asset. A file that exists but cannot be read throws NativeError, so callers
// can tell absence from failure.
Value DesktopPlugin::ReadAssetData(const std::string& path) const
{
  const auto file = folders_.InPackagedAssets(path);
  if (!file) {
    base::Log::Error("readAssetData: refused \"" + path + "\", which is not a path inside the packaged assets");
    return {};
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(*file, error)) {
    base::Log::Info("readAssetData: no asset \"" + path + "\"");
    return {};
  }
  const std::uintmax_t size = std::filesystem::file_size(*file, error);
  std::ifstream in(*file, std::ios::binary);
  // On error file_size returns the largest possible number, so the size is used only when there
  // was none.
  Bytes bytes(error ? 0 : size);
  // The order matters: the read is tried only after the size and the open have succeeded, and a
  // file shorter than its reported size fails here too.
  if (error || !in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    throw NativeError("readAssetData: cannot read the asset \"" + path + "\"" +
                      (error ? ": " + error.message() : std::string()));
  }
  return bytes;
}

// Looks up a manifest-style name under a common prefix in the build settings. The Facebook calls
// take an empty answer to mean that there is no app id.
std::string DesktopPlugin::MetaData(const std::string& name) const
{
  return settings_.GetString(std::string(kMetaDataPrefix) + name);
}

// Required here means a warning, not a failure: the caller still gets whatever GetString returns
// for an unset name. RequiredInt works the same way.
std::string DesktopPlugin::RequiredString(std::string_view name) const
{
  WarnIfUnset(name);
  return settings_.GetString(name);
}

int DesktopPlugin::RequiredInt(std::string_view name) const
{
  WarnIfUnset(name);
  return settings_.GetInt(name);
}

void DesktopPlugin::WarnIfUnset(std::string_view name) const
{
  if (!settings_.Has(name)) {
    base::Log::Warning("native plugin: the build setting " + std::string(name) + " is not set");
  }
}

}  // namespace engine::bridge
