/*
 * Checks how the device description is put together: the language from locale names, environment
 * variables and a build setting, and an identifier that stays the same for a machine and data
 * folder. The identifier is derived from a machine id file when that is usable, and otherwise
 * random and stored in the folder. Tests that touch process-wide state, such as environment
 * variables or the current description, replace it before they end. Files are placed in temporary
 * folders, so the real machine id has no part in the identifier tests.
 */
#include "engine/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "base/Log.h"
#include "base/LogCapture.h"
#include "engine/core/BuildSettings.h"
#include "support/TestSupport.h"

namespace engine {
namespace {

using lumo::test::ReadFile;
using lumo::test::TempDir;
using lumo::test::WriteFile;

// Accepts exactly 64 hex digits of either case. The cast matters because isxdigit is undefined for
// negative values, which a plain char can hold.
bool IsHexIdentifier(const std::string& text)
{
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c));
         });
}

// Sets or clears environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
  // Runs when a test returns early too. A variable that did not exist before is removed, not set
  // to an empty text.
  ~ScopedEnvironment()
  {
    for (const auto& [name, value] : saved_) {
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
  }
  // A null value clears the variable. The old value is saved only the first time a name is used:
  // one test sets LC_ALL four times, and saving again would make the destructor restore a value of
  // the test.
  void Set(const std::string& name, const char* value)
  {
    if (std::none_of(saved_.begin(), saved_.end(), [&](const auto& entry) { return entry.first == name; })) {
      const char* old = std::getenv(name.c_str());
      // Copies the old text before the variable is changed, since the pointer from getenv may not
      // stay valid after setenv. Nullopt records that the variable was not set, which is different
      // from empty.
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DeviceInfoTest, LocaleNamesMapToSystemLanguages)
{
  // For Chinese the region picks the script, but a script that is named wins: zh-Hant-CN is
  // traditional despite CN. Plain "zh" stays undecided. Letter case, encoding and the part after @
  // do not matter, and iw and in are older codes for Hebrew and Indonesian. Languages with no
  // mapping, such as fa, give Unknown.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh_MO.Big5", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"zh.UTF-8", SystemLanguage::Chinese},
      {"en_US.UTF-8", SystemLanguage::English},
      {"EN_gb", SystemLanguage::English},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"ko_KR", SystemLanguage::Korean},
      {"vi_VN", SystemLanguage::Vietnamese},
      {"de_DE@euro", SystemLanguage::German},
      {"pt_BR", SystemLanguage::Portuguese},
      {"nb_NO", SystemLanguage::Norwegian},
      {"iw_IL", SystemLanguage::Hebrew},
      {"in_ID", SystemLanguage::Indonesian},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"th_TH", SystemLanguage::Thai},
      {"fa_IR", SystemLanguage::Unknown},
      {"ms_MY", SystemLanguage::Unknown},
      {"C", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const auto& [locale, expected] : cases) {
    // Compares names instead of enum values, so a mismatch is reported in readable words.
    EXPECT_EQ(DeviceInfo::LanguageName(DeviceInfo::LanguageFromLocale(locale)),
              DeviceInfo::LanguageName(expected))
        << '"' << locale << '"';
  }
}

// LC_ALL outranks LC_MESSAGES, which outranks LANG. The steps go from the weakest to the
// strongest, and each time the lower ones remain set, so the answer changes only through
// precedence.
TEST(DeviceInfoTest, EnvironmentLanguageFollowsLocalePrecedence)
{
  ScopedEnvironment environment;
  // Cleared first, or the locale of whoever runs the tests would override LANG.
  environment.Set("LC_ALL", nullptr);
  environment.Set("LC_MESSAGES", nullptr);
  environment.Set("LANG", "ko_KR.UTF-8");
  EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(), SystemLanguage::Korean);
  environment.Set("LC_MESSAGES", "ja_JP.UTF-8");
  EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(), SystemLanguage::Japanese);
  // An empty variable counts as unset, so the lookup falls through to LC_MESSAGES and the answer
  // stays Japanese.
  environment.Set("LC_ALL", "");
  EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(), SystemLanguage::Japanese);
  environment.Set("LC_ALL", "zh_TW.UTF-8");
  EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(), SystemLanguage::ChineseTraditional);
  environment.Set("LC_ALL", nullptr);
  environment.Set("LC_MESSAGES", nullptr);
  environment.Set("LANG", nullptr);
  EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(), SystemLanguage::Unknown);
}

// The setting may be a locale name or a language name in any case. A setting that names no
// language leaves the detected one in place.
TEST(DeviceInfoTest, TheLanguageSettingWinsOverTheLocale)
{
  struct Case {
    const char* setting;
    SystemLanguage expected;
  };
  const Case cases[] = {
      {nullptr, SystemLanguage::English},  // no setting: the locale's
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"ja", SystemLanguage::Japanese},
      {"English", SystemLanguage::English},
      {"chinesetraditional", SystemLanguage::ChineseTraditional},
      {"Klingon", SystemLanguage::English},  // names no language: logged, the locale's stays
      {"", SystemLanguage::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting != nullptr ? c.setting : "(none)");
    // Made anew for each row, so a warning from an earlier row cannot satisfy the check below.
    base::LogCapture log;
    BuildSettings settings;
    if (c.setting != nullptr) {
      settings.Override(DeviceInfo::kLanguageSetting, c.setting);
    }
    DeviceInfo info;
    // Stands for the language found from the locale; rows whose setting has no effect must still
    // show it.
    info.systemLanguage = SystemLanguage::English;
    info.ApplySettings(settings);
    EXPECT_EQ(info.systemLanguage, c.expected);
    // The null test comes first, so the later parts never read through a null pointer. The result
    // is false for the missing setting, "Klingon" and the empty text.
    const bool named = c.setting != nullptr && std::string(c.setting) != "Klingon" && *c.setting != '\0';
    // A warning is due when a setting exists but names nothing. This separates the "English" row
    // from the "Klingon" row, which end with the same language.
    EXPECT_EQ(log.Contains("names no language"), c.setting != nullptr && !named);
  }
}

TEST(DeviceInfoTest, IdentifierFromTheMachineIdIsStablePerMachineAndFolder)
{
  TempDir dir;
  WriteFile(dir / "machine-id", "0123456789abcdef0123456789abcdef\n");
  WriteFile(dir / "other-machine-id", "fedcba9876543210fedcba9876543210\n");

  const std::string id = DeviceInfo::UniqueIdentifier(dir / "data", dir / "machine-id");
  EXPECT_TRUE(IsHexIdentifier(id)) << id;
  EXPECT_EQ(DeviceInfo::UniqueIdentifier(dir / "data", dir / "machine-id"), id);
  // A trailing slash names the same folder and must not change the identifier.
  EXPECT_EQ(DeviceInfo::UniqueIdentifier(dir / "data/", dir / "machine-id"), id);
  EXPECT_NE(DeviceInfo::UniqueIdentifier(dir / "data2", dir / "machine-id"), id);
  EXPECT_NE(DeviceInfo::UniqueIdentifier(dir / "data", dir / "other-machine-id"), id);
  // The identifier must not contain the raw machine id, not even its first half.
  EXPECT_EQ(id.find("0123456789abcdef"), std::string::npos);
  // With a usable machine id the result can be computed again at any time, so nothing is stored.
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / DeviceInfo::kIdentifierFile));
}

// A missing file and one that says "uninitialized" are treated alike. Since a random identifier
// cannot be derived again, the stored file is what makes the second call return the same one.
TEST(DeviceInfoTest, WithoutAMachineIdARandomIdentifierIsKeptInTheFolder)
{
  TempDir dir;
  WriteFile(dir / "uninitialized-id", "uninitialized\n");
  for (const char* machineIdFile : {"absent", "uninitialized-id"}) {
    // Otherwise the second pass would read the identifier stored by the first. It also means that
    // the folder does not exist when the identifier is to be saved.
    std::filesystem::remove_all(dir / "data");
    const std::string id = DeviceInfo::UniqueIdentifier(dir / "data", dir / machineIdFile);
    EXPECT_TRUE(IsHexIdentifier(id)) << id;
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(dir / "data", dir / machineIdFile), id);
    EXPECT_EQ(ReadFile(dir / "data" / DeviceInfo::kIdentifierFile), id + "\n");
    // The other folder is not emptied between passes, so the second pass compares with the
    // identifier kept there from the first. It still has to differ.
    EXPECT_NE(DeviceInfo::UniqueIdentifier(dir / "other", dir / machineIdFile), id);
  }

  // A damaged identifier file is replaced.
  WriteFile(dir / "data" / DeviceInfo::kIdentifierFile, "not an id\n");
  const std::string replaced = DeviceInfo::UniqueIdentifier(dir / "data", dir / "absent");
  EXPECT_TRUE(IsHexIdentifier(replaced)) << replaced;
  EXPECT_EQ(ReadFile(dir / "data" / DeviceInfo::kIdentifierFile), replaced + "\n");
}

TEST(DeviceInfoTest, DetectFillsEveryFactAndCurrentAnswersWhatWasSet)
{
  TempDir dir;
  const DeviceInfo detected = DeviceInfo::Detect(dir.Path());
  EXPECT_TRUE(IsHexIdentifier(detected.uniqueIdentifier));
  EXPECT_FALSE(detected.model.empty());
  EXPECT_FALSE(detected.operatingSystem.empty());
  EXPECT_FALSE(detected.graphicsDeviceName.empty());

  // Starts from the detected facts, so the fields not set here keep real values.
  DeviceInfo custom = detected;
  custom.uniqueIdentifier = "test-device";
  custom.systemLanguage = SystemLanguage::Korean;
  DeviceInfo::SetCurrent(custom);
  EXPECT_EQ(DeviceInfo::Current().uniqueIdentifier, "test-device");
  EXPECT_EQ(DeviceInfo::Current().systemLanguage, SystemLanguage::Korean);
  // Current() is shared by the whole process. This keeps later code from seeing the test's made-up
  // identifier and language.
  DeviceInfo::SetCurrent(detected);
}

}  // namespace
}  // namespace engine
