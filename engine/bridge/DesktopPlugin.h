#pragma once
// The native plugin of the desktop build: every class and method the client calls on the
// phone's plugin, implemented here in C++. It answers
//   - com.marlow.tools.ReadAsset.readAssetData(path): the file's bytes from the packaged
//     assets; none for a missing file, and none with an error line for a path that leaves
//     the folder; NativeError when an existing file cannot be read;
//   - com.marlow.Sdk.SDKBridgeActivity GetVersionName/GetVersionCode/GetPackageName from
//     the build settings, and the activity's getMetaData(name) from "meta.<name>" (empty
//     when absent);
//   - the activity's Init(info) with the message OnInitCallBack to kMessageTarget.
// The other calls of the contract (log-in channels, pay, web view, notifications, the
// Facebook wrapper, ...) are registered with their signatures and only write an Info line
// naming the call, never its arguments; a richer plugin replaces them by registering the
// same names again. The plugin keeps its own copies of the settings and folders it was
// made with. Main thread only.
#include <memory>
#include <string>
#include <string_view>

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

  static constexpr std::string_view kActivityClass = "com.marlow.Sdk.SDKBridgeActivity";
  static constexpr std::string_view kReadAssetClass = "com.marlow.tools.ReadAsset";
  static constexpr std::string_view kNotificationClass = "com.marlow.Sdk.Notification.LocalNotification";
  static constexpr std::string_view kFacebookClass = "com.marlow.quorfbsdk.QuorFbSDK";

  static constexpr std::string_view kVersionNameSetting = "app.versionName";
  static constexpr std::string_view kVersionCodeSetting = "app.versionCode";
  static constexpr std::string_view kPackageNameSetting = "app.packageName";
  // getMetaData(name) reads the setting kMetaDataPrefix + name.
  static constexpr std::string_view kMetaDataPrefix = "meta.";

  // The plugin, not installed: for callers that extend it before installing it.
  static std::unique_ptr<Plugin> Create(const BuildSettings& settings, const Folders& folders);
  // Creates the plugin and makes it the process's current one.
  static void Install(const BuildSettings& settings, const Folders& folders);

private:
  DesktopPlugin(BuildSettings settings, Folders folders);

  static void RegisterReadAsset(Plugin& plugin, const std::shared_ptr<const DesktopPlugin>& self);
  static void RegisterActivity(Plugin& plugin, const std::shared_ptr<const DesktopPlugin>& self);
  static void RegisterNotifications(Plugin& plugin);
  static void RegisterFacebook(Plugin& plugin);

  Value ReadAssetData(const std::string& path) const;
  std::string MetaData(const std::string& name) const;
  // The setting's value; empty or 0, with a warning, when the build does not set it.
  std::string RequiredString(std::string_view name) const;
  int RequiredInt(std::string_view name) const;
  void WarnIfUnset(std::string_view name) const;

  BuildSettings settings_;
  Folders folders_;
};

}  // namespace engine::bridge
