#pragma once
// The services a client process installs before its first frame, as the executable does,
// on a device folder of its own (DEVICE/assets, DEVICE/data, DEVICE/cache): the build's
// settings, the desktop plugin, the stored preferences and the analytics file, with no
// resource folder yet. For tests and benchmarks; what was installed before is replaced.
#include <filesystem>
#include <memory>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/bridge/DesktopPlugin.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"

namespace lumo::test {

// The settings of the 1.9.0 build the tests and benchmarks run.
inline std::unique_ptr<engine::BuildSettings> ClientBuildSettings()
{
  return std::make_unique<engine::BuildSettings>(engine::BuildSettings::Parse(
      R"({"analytics.appIdTest": "0123456789abcdef0123456789abcdef",
          "analytics.appIdOnline": "fedcba9876543210fedcba9876543210", "app.versionName": "1.9.0",
          "app.versionCode": 19, "app.packageName": "com.marlow.pql"})"));
}

inline void InstallClientServices(const std::filesystem::path& device, std::unique_ptr<engine::BuildSettings> settings)
{
  auto folders = std::make_unique<engine::Folders>(device / "assets", device / "data", device / "cache");
  folders->EnsureWritable();
  engine::bridge::DesktopPlugin::Install(*settings, *folders);
  engine::Services::SetFolders(std::move(folders));
  engine::Services::SetSettings(std::move(settings));
  engine::Services::SetPreferences(std::make_unique<engine::PreferenceStore>(device / "data" / "prefs.sqlite"));
  engine::AnalyticsClient::SetCurrent(std::make_unique<engine::AnalyticsClient>(device / "data" / "analytics.jsonl"));
  engine::Resources::ClearFolders();
}

}  // namespace lumo::test
