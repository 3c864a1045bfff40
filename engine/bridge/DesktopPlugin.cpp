#include "engine/bridge/DesktopPlugin.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/bridge/NativeError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::bridge {

namespace {

constexpr Value::Kind kString = Value::Kind::String;
constexpr Value::Kind kInt = Value::Kind::Int;
constexpr Value::Kind kFloat = Value::Kind::Float;

// A call of the contract that the desktop does not act on yet.
struct PendingMethod {
  std::string name;
  Plugin::Parameters parameters;
  Value answer;
};

// Names the call only: arguments may carry keys, sessions or player data.
Plugin::Body Pending(std::string call, Value answer)
{
  return [call = std::move(call), answer = std::move(answer)](const std::vector<Value>&) {
    Log::Info("native plugin: " + call + " is not implemented on the desktop");
    return answer;
  };
}

// `add` is Plugin::AddStatic or Plugin::AddInstance.
using AddMethod = void (Plugin::*)(std::string, std::string, Plugin::Parameters, Plugin::Body);

void AddPending(Plugin& plugin, AddMethod add, const std::string& className,
                const std::vector<PendingMethod>& methods)
{
  for (const PendingMethod& method : methods) {
    (plugin.*add)(className, method.name, method.parameters,
                  Pending(className + "." + method.name, method.answer));
  }
}

}  // namespace

DesktopPlugin::DesktopPlugin(BuildSettings settings, Folders folders)
    : settings_(std::move(settings)), folders_(std::move(folders))
{
}

std::unique_ptr<Plugin> DesktopPlugin::Create(const BuildSettings& settings, const Folders& folders)
{
  // Shared by the bodies that need the settings or folders, so it lives as long as the plugin.
  const std::shared_ptr<const DesktopPlugin> self(new DesktopPlugin(settings, folders));
  auto plugin = std::make_unique<Plugin>();
  RegisterReadAsset(*plugin, self);
  RegisterActivity(*plugin, self);
  RegisterNotifications(*plugin);
  RegisterFacebook(*plugin);
  return plugin;
}

void DesktopPlugin::Install(const BuildSettings& settings, const Folders& folders)
{
  Plugin::SetCurrent(Create(settings, folders));
}

void DesktopPlugin::RegisterReadAsset(Plugin& plugin, const std::shared_ptr<const DesktopPlugin>& self)
{
  plugin.AddStatic(
      std::string(kReadAssetClass), "readAssetData", {kString},
      [self](const std::vector<Value>& args) { return self->ReadAssetData(args[0].AsString()); });
}

void DesktopPlugin::RegisterActivity(Plugin& plugin, const std::shared_ptr<const DesktopPlugin>& self)
{
  const std::string activity(kActivityClass);
  plugin.SetActivityClass(activity);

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
  // The desktop has no outside channel to start: it is ready at once. The answer comes in a
  // later frame, as the phone's does, so the caller has registered its receiver by then.
  plugin.AddInstance(activity, "Init", {kString}, [](const std::vector<Value>&) {
    SendMessage(std::string(kMessageTarget), "OnInitCallBack", std::string(kInitAnswer));
    return Value();
  });

  const Plugin::Parameters roleData(7, kString);
  AddPending(plugin, &Plugin::AddInstance, activity,
             {
                 {"Login", {kString}, {}},
                 {"Logout", {kString}, {}},
                 {"Exit", {kString}, {}},
                 {"Pay", {kString, kFloat, kString, kInt, kString, kString, kString}, {}},
                 {"SetRoleData", roleData, {}},
                 {"CreateRole", Plugin::Parameters(6, kString), {}},
                 {"UserLvUp", roleData, {}},
                 {"SetExtraData", {kString}, {}},
                 {"ShowUserCenter", {kString}, {}},
                 {"ShowWebView", {kString, kFloat, kFloat, kFloat, kFloat}, {}},
                 {"CloseWebView", {}, {}},
                 {"IsLogin", {kString}, Value(false)},
                 {"GetUserId", {kString}, Value("")},
                 {"ShowFbShare", {}, {}},
                 {"ShowFbInvite", {kString, kString}, {}},
                 {"CheckCrash", {kString, kString}, {}},
                 {"AppsFlyerTracking", {kString, kString}, {}},
             });
}

void DesktopPlugin::RegisterNotifications(Plugin& plugin)
{
  const std::string notification(kNotificationClass);
  AddPending(plugin, &Plugin::AddStatic, notification,
             {
                 {"addLocalNotification", {kInt, kString, kString, kString, kInt, kInt}, {}},
                 {"removeLocalNotifications", {}, {}},
                 {"clearLocalNotification", {}, {}},
             });
}

void DesktopPlugin::RegisterFacebook(Plugin& plugin)
{
  const std::string facebook(kFacebookClass);
  plugin.AddStaticObject(facebook, "getInstance", facebook);
  AddPending(plugin, &Plugin::AddInstance, facebook,
             {
                 {"FBInit", {}, {}},
                 {"FBLogin", {}, {}},
                 {"FBShare", {kString, kString}, {}},
                 {"FBGameRequest", {kString}, {}},
                 {"FBLogout", {}, {}},
                 {"FBLogPurchases", {kFloat, kString}, {}},
                 {"FBLogLogin", {kString, kString}, {}},
                 {"FBLogLevelUp", {kInt}, {}},
                 {"FBLogger", {kString, kString}, {}},
             });
}

Value DesktopPlugin::ReadAssetData(const std::string& path) const
{
  const auto file = folders_.InPackagedAssets(path);
  if (!file) {
    Log::Error("readAssetData: refused \"" + path + "\", which is not a path inside the packaged assets");
    return {};
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(*file, error)) {
    Log::Info("readAssetData: no asset \"" + path + "\"");
    return {};
  }
  const std::uintmax_t size = std::filesystem::file_size(*file, error);
  std::ifstream in(*file, std::ios::binary);
  Bytes bytes(error ? 0 : size);
  if (error || !in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    throw NativeError("readAssetData: cannot read the asset \"" + path + "\"" +
                      (error ? ": " + error.message() : std::string()));
  }
  return bytes;
}

std::string DesktopPlugin::MetaData(const std::string& name) const
{
  return settings_.GetString(std::string(kMetaDataPrefix) + name);
}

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
    Log::Warning("native plugin: the build setting " + std::string(name) + " is not set");
  }
}

}  // namespace engine::bridge
