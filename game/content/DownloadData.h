#pragma once
// Where content comes from: the content server's base URL, the platform folder and the path
// rules shared with the publishing tool. DownServer ends with "/"; it starts as a setting of
// the build and is replaced by the version reply's "url" before any content is fetched.
// Whatever credentials it carries ("user:password@") become secrets of the process log when
// it is set through SetDownServer, so no log line shows them. The paths are plain text,
// built without checks; the packaged paths need the engine's folders (EngineError without).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class BuildSettings;
}

class DownloadData {
public:
  enum class PlatformType : std::int32_t { Android = 0, IOS = 1, PC = 2 };

  static constexpr const char* PACKAGE = ".assetpk";
  static constexpr const char* XML = ".xml";
  static constexpr const char* VERSION = "Version";
  static constexpr const char* UPDATE = "Update";
  static constexpr const char* XMLFloder = "/XML/";

  static inline std::string DownServer;
  // The build setting that holds the built-in content server address.
  static constexpr const char* kDownServerSetting = "content.downServer";
  // Set by DownloadManager::Init and never changed afterwards.
  static inline PlatformType nowPlatform = PlatformType::Android;

  // Stores `url` (a "/" is added when it lacks one) and masks its credentials in the log.
  static void SetDownServer(std::string url);
  // The built-in address of the build, when DownServer is still empty and the setting exists.
  static void ApplySettings(const engine::BuildSettings& settings);

  static std::string_view PlatformName(PlatformType platform);
  static std::string_view PlatformName() { return PlatformName(nowPlatform); }

  // Base (DownServer online, else the packaged assets folder + "/") + version + "/" (nothing
  // for an empty version) + platform + "/" + the name in lower case + ".assetpk".
  static std::string GetDownPath(std::string_view name, bool online, std::string_view version);
  // Base + "XML/" + name + ".xml".
  static std::string GetXmlPath(std::string_view name, bool online);
  // DownServer + version + "/" + platform + "/Version" (or "/Update").
  static std::string GetVersionLogPath(int version);
  static std::string GetUpdateLogPath(int version);
};
