/*
 * Gathers the device facts from Linux sources: the machine id file, the DMI entries under /sys,
 * uname, /etc/os-release and the locale variables. Detect() fills a plain value from the helpers
 * below, and ApplySettings() may afterwards replace the language in that one value. Locale text
 * and setting text are resolved through two tables, one keyed by language code and one by language
 * name. A single process-wide slot holds the value that Current() returns; SetCurrent() overwrites
 * it, and an empty slot is filled by detection.
 */
#include "engine/device/DeviceInfo.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "base/AsciiCase.h"
#include "base/HexDigits.h"
#include "base/Log.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/EngineError.h"

namespace engine {

namespace {

// 64 hex digits are 32 bytes, the size of a SHA-256 digest, so hashed and random identifiers have
// the same form.
constexpr std::size_t kIdentifierLength = 64;

// Codes must be lower case, because LanguageFromLocale lowers its input before comparing. Several
// codes may map to one language.
struct LanguageCode {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 codes, with the older codes some systems still use (iw, in, no, sh).
constexpr LanguageCode kLanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

struct LanguageLabel {
  SystemLanguage language;
  std::string_view name;
};

// Read in both directions: LanguageName searches by language, LanguageFromSetting by name. A
// language without a row here would be reported as "Unknown".
constexpr LanguageLabel kLanguageNames[] = {
    {SystemLanguage::Afrikaans, "Afrikaans"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},
    {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},
    {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Unknown, "Unknown"},
};

constexpr std::string_view kLocaleSeparators = "_-.@";

// The script or region after the language code decides which written Chinese is meant
// ("zh_TW.UTF-8", "zh-Hant-HK", "zh_CN"); the first part that tells wins, and a bare "zh"
// stays plain Chinese. `rest` begins at the separator after the code.
SystemLanguage ChineseVariant(std::string_view rest)
{
  // `start` stands on a separator, so each part begins one character later. For "_TW.UTF-8" the
  // first pass has start 0 and end 3, which gives "tw" and ends the search.
  for (std::size_t start = 0; start < rest.size();) {
    // Without a further separator the search gives npos; the minimum turns that into the end of
    // the text, so the last part is still examined and the loop then stops.
    const std::size_t end = std::min(rest.find_first_of(kLocaleSeparators, start + 1), rest.size());
    const std::string part = base::ToLowerAscii(rest.substr(start + 1, end - start - 1));
    if (part == "hant" || part == "tw" || part == "hk" || part == "mo") {
      return SystemLanguage::ChineseTraditional;
    }
    if (part == "hans" || part == "cn" || part == "sg") {
      return SystemLanguage::ChineseSimplified;
    }
    start = end;
  }
  return SystemLanguage::Chinese;
}

// Gives nullopt when the file cannot be opened or holds nothing, but an empty string for a blank
// first line. Trailing white space is dropped, including the '\r' of a CRLF file.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file)
{
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) {
    return std::nullopt;
  }
  // The cast matters: isspace on a negative char, as in non-ASCII text, is undefined behaviour.
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())) != 0) {
    line.pop_back();
  }
  return line;
}

std::string Sha256Hex(std::string_view text)
{
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw EngineError("cannot compute a SHA-256 digest");
  }
  // The buffer has room for the largest digest OpenSSL knows; only the `size` bytes actually
  // written are encoded.
  return base::HexEncode(std::span(digest, size));
}

std::string RandomHex()
{
  // Two hex digits per byte: 32 random bytes become the 64 characters that IsIdentifier expects.
  unsigned char bytes[kIdentifierLength / 2];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    throw EngineError("the system gives no random bytes for a device identifier");
  }
  return base::HexEncode(bytes);
}

// Accepts exactly 64 hex digits in either letter case, so a truncated or otherwise altered
// identifier file is not taken over.
bool IsIdentifier(std::string_view text)
{
  return text.size() == kIdentifierLength && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c));
         });
}

std::optional<std::string> MachineId(const std::filesystem::path& machineIdFile)
{
  auto id = ReadFirstLine(machineIdFile);
  // systemd writes "uninitialized" until the first boot has completed.
  if (!id || id->empty() || *id == "uninitialized") {
    return std::nullopt;
  }
  return id;
}

// Reuses the identifier kept in the folder if it is well formed; otherwise draws a new one and
// writes it over whatever the file held. Failing to write is only logged, and the new identifier
// is returned all the same.
std::string StoredRandomIdentifier(const std::filesystem::path& persistentData)
{
  if (persistentData.empty()) {
    base::Log::Warning("no data folder for the device identifier: it holds for this run only");
    return RandomHex();
  }
  const std::filesystem::path file = persistentData / DeviceInfo::kIdentifierFile;
  if (const auto stored = ReadFirstLine(file); stored && IsIdentifier(*stored)) {
    return *stored;
  }
  const std::string id = RandomHex();
  // The error code overload keeps a failed folder creation from throwing; the failure then shows
  // when the stream cannot write.
  std::error_code ec;
  std::filesystem::create_directories(persistentData, ec);
  std::ofstream out(file, std::ios::trunc);
  out << id << '\n';
  // Flushed before the check, since a full disk may only show once the buffered text is really
  // written.
  out.flush();
  if (!out) {
    base::Log::Warning("cannot keep the device identifier in " + file.string() + ": it holds for this run only");
  }
  return id;
}

std::string Model()
{
  const std::filesystem::path dmi = "/sys/devices/virtual/dmi/id";
  const std::string vendor = ReadFirstLine(dmi / "sys_vendor").value_or("");
  const std::string product = ReadFirstLine(dmi / "product_name").value_or("");
  // With one of the two missing, joining them gives just the other, without a stray space.
  std::string model = vendor.empty() || product.empty() ? vendor + product : vendor + " " + product;
  if (!model.empty()) {
    return model;
  }
  // Without DMI data the hardware architecture, such as "x86_64", stands in for the model.
  utsname system{};
  return uname(&system) == 0 ? std::string(system.machine) : std::string("Unknown");
}

// "PRETTY_NAME" of os-release, without its quotes.
std::string DistributionName()
{
  std::ifstream in("/etc/os-release");
  constexpr std::string_view kKey = "PRETTY_NAME=";
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(kKey)) {
      continue;
    }
    std::string value = line.substr(kKey.size());
    // The length check keeps a lone quote from counting as both the opening and the closing one. A
    // quoted value of 10 characters, "My Linux" with its quotes, is cut to the 8 between them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return value;
  }
  return {};
}

// Joins distribution and kernel as "name / sysname release"; without a readable distribution name
// the kernel part stands alone.
std::string OperatingSystem()
{
  utsname system{};
  const std::string kernel =
      uname(&system) == 0 ? std::string(system.sysname) + " " + system.release : std::string("Unknown");
  const std::string distribution = DistributionName();
  return distribution.empty() ? kernel : distribution + " / " + kernel;
}

// One text for every spelling of the same folder ("data", "./data/", an absolute path).
std::string FolderKey(const std::filesystem::path& folder)
{
  if (folder.empty()) {
    return {};
  }
  // A relative folder is resolved against the current directory. The clean-up is purely textual,
  // so symbolic links are not followed and two links to one folder give different keys.
  std::filesystem::path normal = std::filesystem::absolute(folder).lexically_normal();
  // A trailing slash survives normalization as an empty file name: "/srv/data/" becomes
  // "/srv/data" here, the same key as without the slash.
  if (normal.filename().empty()) {
    normal = normal.parent_path();
  }
  return normal.string();
}

// The static inside the function is constructed on the first call, so it is ready even when used
// during static initialization.
std::optional<DeviceInfo>& CurrentSlot()
{
  static std::optional<DeviceInfo> current;
  return current;
}

}  // namespace

// Leaves graphicsDeviceName at its default, and does not read the build settings; ApplySettings is
// a separate step.
DeviceInfo DeviceInfo::Detect(const std::filesystem::path& persistentData,
                              const std::filesystem::path& machineIdFile)
{
  DeviceInfo info;
  info.uniqueIdentifier = UniqueIdentifier(persistentData, machineIdFile);
  info.model = Model();
  info.operatingSystem = OperatingSystem();
  info.systemLanguage = LanguageFromEnvironment();
  return info;
}

std::string DeviceInfo::UniqueIdentifier(const std::filesystem::path& persistentData,
                                         const std::filesystem::path& machineIdFile)
{
  // Only the random fallback touches the data folder; with a machine id nothing is written, and
  // the same id and folder always hash to the same identifier.
  const auto machineId = MachineId(machineIdFile);
  if (!machineId) {
    return StoredRandomIdentifier(persistentData);
  }
  // The machine id is hashed, never shown: it is meant to stay private to the machine. The
  // folder goes into the hash so that two installations on one machine are two devices.
  return Sha256Hex("engine device identifier\n" + *machineId + "\n" + FolderKey(persistentData));
}

SystemLanguage DeviceInfo::LanguageFromLocale(std::string_view locale)
{
  // For "pt_BR" codeEnd is 2 and the code "pt". Without a separator it is npos and the whole text
  // is the code, so "C" matches no row and gives Unknown.
  const std::size_t codeEnd = locale.find_first_of(kLocaleSeparators);
  const std::string code = base::ToLowerAscii(locale.substr(0, codeEnd));
  const auto* found = std::find_if(std::begin(kLanguageCodes), std::end(kLanguageCodes),
                                   [&code](const LanguageCode& entry) { return entry.code == code; });
  if (found == std::end(kLanguageCodes)) {
    return SystemLanguage::Unknown;
  }
  if (found->language == SystemLanguage::Chinese && codeEnd != std::string_view::npos) {
    return ChineseVariant(locale.substr(codeEnd));
  }
  return found->language;
}

SystemLanguage DeviceInfo::LanguageFromEnvironment()
{
  // The order follows POSIX precedence. The first non-empty variable decides even when it names no
  // language: LC_ALL=C gives Unknown although LANG may be "de_DE".
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return LanguageFromLocale(value);
    }
  }
  return SystemLanguage::Unknown;
}

// Names are tried before locales, so "chinesetraditional" matches its row directly, while "zh_TW"
// matches no name and reaches the same language through the locale path.
SystemLanguage DeviceInfo::LanguageFromSetting(std::string_view text)
{
  const std::string lower = base::ToLowerAscii(text);
  for (const LanguageLabel& entry : kLanguageNames) {
    if (entry.language != SystemLanguage::Unknown && base::ToLowerAscii(entry.name) == lower) {
      return entry.language;
    }
  }
  return LanguageFromLocale(text);
}

void DeviceInfo::ApplySettings(const BuildSettings& settings)
{
  const std::optional<std::string> wanted = settings.Find(kLanguageSetting);
  if (!wanted) {
    return;
  }
  const SystemLanguage language = LanguageFromSetting(*wanted);
  if (language == SystemLanguage::Unknown) {
    base::Log::Warning(std::string(kLanguageSetting) + " \"" + *wanted +
                       "\" names no language; the device keeps the locale's, " +
                       std::string(LanguageName(systemLanguage)));
    return;
  }
  // Reached only with a known language, so a bad setting leaves the detected one in place.
  systemLanguage = language;
}

std::string_view DeviceInfo::LanguageName(SystemLanguage language)
{
  const auto* found =
      std::find_if(std::begin(kLanguageNames), std::end(kLanguageNames),
                   [language](const LanguageLabel& entry) { return entry.language == language; });
  return found != std::end(kLanguageNames) ? found->name : "Unknown";
}

const DeviceInfo& DeviceInfo::Current()
{
  std::optional<DeviceInfo>& current = CurrentSlot();
  if (!current) {
    // Detects without a data folder: a hashed identifier then differs from one made with a real
    // folder, and a random one is not kept. SetCurrent has to come first where the folder matters.
    current = Detect({});
  }
  return *current;
}

// Once the slot is filled, Current() no longer detects by itself.
void DeviceInfo::SetCurrent(DeviceInfo info) { CurrentSlot() = std::move(info); }

}  // namespace engine
