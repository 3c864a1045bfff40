#include "game/sdk/core/SDKConfig.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "game/sdk/core/SDKLog.h"

namespace QuorSDK {

namespace {

struct Slot {
  std::unique_ptr<SDKConfig> config;
  // The settings it was read from: a process state made afresh (a new test fixture) reads
  // its own.
  const engine::BuildSettings* source = nullptr;
};

Slot& TheSlot()
{
  static Slot slot;
  return slot;
}

const engine::BuildSettings* InstalledSettings()
{
  return engine::Services::Installed() ? &engine::Services::Settings() : nullptr;
}

// The setting `name` as one of `allowed`; none (with a warning for a bad value) otherwise.
std::optional<int> EnumSetting(const engine::BuildSettings& settings, std::string_view name,
                               std::initializer_list<int> allowed)
{
  const std::optional<std::string> text = settings.Find(name);
  if (!text) {
    return std::nullopt;
  }
  if (const std::optional<int> value = base::ParseDecimal<int>(*text)) {
    for (int candidate : allowed) {
      if (candidate == *value) {
        return value;
      }
    }
  }
  base::Log::Warning("QuorSDK: the setting " + std::string(name) + " = \"" + *text +
                       "\" is not one of its values; the default stays");
  return std::nullopt;
}

}  // namespace

SDKConfig& SDKConfig::Instance()
{
  Slot& slot = TheSlot();
  const engine::BuildSettings* settings = InstalledSettings();
  if (!slot.config || (settings != nullptr && settings != slot.source)) {
    slot.config = std::make_unique<SDKConfig>();
    slot.config->Load();
    slot.source = settings;
  }
  return *slot.config;
}

void SDKConfig::ResetInstance()
{
  TheSlot().config.reset();
  TheSlot().source = nullptr;
}

void SDKConfig::Load()
{
  if (!engine::Services::Installed()) {
    SDKLog::LogError("QuorSDK: the SDK configuration needs the build settings; none are installed");
    return;
  }
  const engine::BuildSettings& settings = engine::Services::Settings();
  sdkBaseUrl = settings.GetString(kBaseUrlSetting, sdkBaseUrl);
  versionNamePC = settings.GetString(kVersionNamePCSetting, versionNamePC);
  packageNamePC = settings.GetString(kPackageNamePCSetting, packageNamePC);
  if (const auto value = EnumSetting(settings, kTestRuntimePlatformSetting, {0, 1, 2})) {
    testRuntimePlatform = static_cast<MyRuntimePlatform>(*value);
  }
  if (const auto value = EnumSetting(settings, kChanelSetting, {1, 2, 3})) {
    sdkChanel = static_cast<SDKChanelEnum>(*value);
  }
  if (const auto value = EnumSetting(settings, kTestSdkChannelSetting, {1, 2, 3})) {
    testSdkChannel = static_cast<SDKChanelEnum>(*value);
  }
  if (const auto value = EnumSetting(settings, kPayChanelSetting, {0, 1, 6, 7, 999})) {
    paySDKChanelEnum = static_cast<PaySDKChanelEnum>(*value);
  }
  // The key is issued per build by the SDK server: it is never a constant of the code.
  // The key is issued per build by the SDK server: it is never a constant of the code. A
  // build without it may still get one from the manifest; SdkBridge::GetSDKKey reports a
  // key that is missing from both.
  key = settings.GetString(kKeySetting);
  base::Log::AddSecret(key);
}

}  // namespace QuorSDK
