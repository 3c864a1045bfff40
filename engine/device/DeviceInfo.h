#pragma once
// Facts about the device the client runs on: a unique identifier, the model, the operating
// system, the graphics device and the system language. A DeviceInfo is a plain value: Detect()
// reads the machine once, tests build or change one freely, and SetCurrent() makes one the
// process-wide answer of Current(). Current() detects on first use when nothing was set;
// the reference it returns stays valid until the next SetCurrent(). Detection never throws
// for a missing fact: it falls back and logs a warning. Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The languages a device reports, with Unknown for a locale we cannot name.
enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown,
};

class BuildSettings;

struct DeviceInfo {
  std::string uniqueIdentifier;
  std::string model;
  std::string operatingSystem;
  // "Headless" until a render back end that opens a window names its device.
  std::string graphicsDeviceName = "Headless";
  SystemLanguage systemLanguage = SystemLanguage::Unknown;

  static constexpr const char* kMachineIdFile = "/etc/machine-id";
  // The name of the file in the persistent data folder that keeps a random identifier.
  static constexpr const char* kIdentifierFile = "device-id";

  // The build setting that sets the device's language in place of the locale's: a locale
  // ("zh_CN", "en_US.UTF-8") or a language name ("English", "ChineseTraditional").
  static constexpr const char* kLanguageSetting = "device.language";

  static DeviceInfo Detect(const std::filesystem::path& persistentData,
                           const std::filesystem::path& machineIdFile = kMachineIdFile);
  // The language of the setting kLanguageSetting, when it is set; a value that names no
  // language is logged and changes nothing.
  void ApplySettings(const BuildSettings& settings);

  // 64 hex digits, stable for one machine and data folder: the SHA-256 of the machine id and
  // the folder when the machine has an id, else a random one kept in the folder.
  static std::string UniqueIdentifier(const std::filesystem::path& persistentData,
                                      const std::filesystem::path& machineIdFile = kMachineIdFile);

  // From a POSIX locale name such as "zh_TW.UTF-8" or "pt_BR"; Unknown for "C" and the like.
  static SystemLanguage LanguageFromLocale(std::string_view locale);
  // From LC_ALL, LC_MESSAGES or LANG, the first that is set and not empty.
  static SystemLanguage LanguageFromEnvironment();
  static std::string_view LanguageName(SystemLanguage language);
  // The language of a name LanguageName gives (any letter case), else of a locale name.
  static SystemLanguage LanguageFromSetting(std::string_view text);

  static const DeviceInfo& Current();
  static void SetCurrent(DeviceInfo info);
};

}  // namespace engine
