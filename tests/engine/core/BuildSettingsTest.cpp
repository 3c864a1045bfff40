/*
 * Checks how build settings are read, overridden, converted and kept out of the log. Values enter
 * through Load or Parse and can then be replaced by Override; "env:" references are resolved on
 * the way in, and the typed getters convert on each read, falling back with a warning when a value
 * does not fit. Values under secret names are also made known to the process-wide log, which masks
 * them in later lines. That log and the environment outlive a test, so both are reset after each
 * one.
 */
#include "engine/core/BuildSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Log.h"
#include "base/LogCapture.h"
#include "engine/core/EngineError.h"
#include "support/TestSupport.h"

namespace engine {
namespace {

using lumo::test::TempDir;
using lumo::test::WriteFile;

// TearDown runs after failed expectations as well, so neither a learnt secret nor the test
// variable leaks into the next case.
class BuildSettingsTest : public ::testing::Test {
protected:
  // Secrets learnt by one case must not mask text in the next.
  void TearDown() override
  {
    base::Log::Reset();
    unsetenv("BUILD_SETTINGS_TEST_KEY");
  }
};

// A missing file is a normal state, unlike a malformed one, which throws. Each getter then answers
// with the fallback it was given.
TEST_F(BuildSettingsTest, MissingFileGivesEmptySettingsAndAWarning)
{
  TempDir dir;
  // Has to exist before Load, because the warning is written during that call.
  base::LogCapture log;
  const BuildSettings settings = BuildSettings::Load(dir / "settings.json");
  EXPECT_TRUE(log.Contains("no build settings"));
  EXPECT_FALSE(settings.Has("serverUrl"));
  EXPECT_EQ(settings.Find("serverUrl"), std::nullopt);
  EXPECT_EQ(settings.GetString("serverUrl", "http://127.0.0.1:8080"), "http://127.0.0.1:8080");
  EXPECT_EQ(settings.GetInt("port", 8080), 8080);
  EXPECT_EQ(settings.Dump(), "");
}

// A getter need not match the JSON type: the number 9000 reads as text, the text "12" as an
// integer and the number 1 as a bool. A value that cannot be converted gives the fallback and one
// warning.
TEST_F(BuildSettingsTest, ValuesOfEveryKindConvertOnRead)
{
  TempDir dir;
  WriteFile(dir / "settings.json", R"({"serverUrl": "http://127.0.0.1:9000", "port": 9000, "scale": 0.25,
      "big": 1e20, "debugLog": true, "count": "12", "flag": 1, "word": "twelve"})");
  const BuildSettings settings = BuildSettings::Load(dir / "settings.json");

  EXPECT_EQ(settings.GetString("serverUrl"), "http://127.0.0.1:9000");
  EXPECT_EQ(settings.GetInt("port"), 9000);
  EXPECT_EQ(settings.GetString("port"), "9000");
  EXPECT_EQ(settings.GetFloat("port"), 9000.0f);
  EXPECT_EQ(settings.GetFloat("scale"), 0.25f);
  EXPECT_EQ(settings.GetFloat("big"), 1e20f);
  EXPECT_TRUE(settings.GetBool("debugLog"));
  EXPECT_EQ(settings.GetString("debugLog"), "true");
  EXPECT_EQ(settings.GetInt("count"), 12);
  EXPECT_TRUE(settings.GetBool("flag"));

  // Starts after the successful reads, so the count of 5 covers just the five failing reads below,
  // one line each.
  base::LogCapture log;
  EXPECT_EQ(settings.GetInt("word", -1), -1);
  // 0.25 is no whole number and 1e20 is beyond even a 64-bit integer. Both are refused instead of
  // being rounded or cut off, though GetFloat takes them.
  EXPECT_EQ(settings.GetInt("scale", -1), -1);
  EXPECT_EQ(settings.GetInt("big", -1), -1);
  EXPECT_EQ(settings.GetFloat("word", -1.0f), -1.0f);
  EXPECT_TRUE(settings.GetBool("word", true));
  EXPECT_EQ(log.Lines().size(), 5u);
  EXPECT_TRUE(log.Contains("\"twelve\""));
}

TEST_F(BuildSettingsTest, BoolAcceptsWordsInAnyCaseAndDigits)
{
  BuildSettings settings;
  const std::pair<const char*, bool> cases[] = {{"true", true}, {"TRUE", true},   {"True", true},
                                                {"1", true},    {"false", false}, {"False", false},
                                                {"0", false}};
  for (const auto& [text, expected] : cases) {
    settings.Override("switch", text);
    // The fallback is the opposite of the expected answer, so a text that was not recognised
    // cannot pass by luck.
    EXPECT_EQ(settings.GetBool("switch", !expected), expected) << text;
  }
  base::LogCapture log;
  // Each text is read with both fallbacks. Getting each one back shows that the text was rejected,
  // not taken as true or false; the empty text is rejected too.
  for (const char* text : {"yes", "2", "", "truex"}) {
    settings.Override("switch", text);
    EXPECT_TRUE(settings.GetBool("switch", true)) << text;
    EXPECT_FALSE(settings.GetBool("switch", false)) << text;
  }
}

TEST_F(BuildSettingsTest, MalformedInputThrowsWithTheReason)
{
  // Some rows are less plain than others: the byte \xff is never valid UTF-8, 1e999 exceeds the
  // range of a double, and the last two are references whose variable name is empty or contains
  // spaces.
  const std::pair<const char*, const char*> cases[] = {
      {"", "malformed JSON"},
      {"{\"a\": 1", "malformed JSON"},
      {"{\"a\": 1,}", "malformed JSON"},
      {"{\"a\": \"\xff\"}", "malformed JSON"},
      {"[1, 2]", "one JSON object"},
      {"\"text\"", "one JSON object"},
      {"{\"a\": [1]}", "\"a\" must be a string, number or bool"},
      {"{\"a\": {\"b\": 1}}", "\"a\" must be a string, number or bool"},
      {"{\"a\": null}", "\"a\" must be a string, number or bool"},
      {"{\"a\": 1e999}", "malformed JSON"},
      {"{\"a\": \"env:\"}", "no valid environment variable"},
      {"{\"a\": \"env:NOT A NAME\"}", "no valid environment variable"},
  };
  for (const auto& [text, reason] : cases) {
    // Catches by hand because the message is examined: it must name the source passed as the
    // second argument as well as the reason. Reaching ADD_FAILURE means that nothing was thrown,
    // and the loop still goes on to the other rows.
    try {
      BuildSettings::Parse(text, "settings.json");
      ADD_FAILURE() << "accepted " << text;
    } catch (const EngineError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("settings.json"), std::string::npos) << message;
      EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
  }
}

TEST_F(BuildSettingsTest, OverridesReplaceFileValues)
{
  BuildSettings settings = BuildSettings::Parse(R"({"serverUrl": "http://127.0.0.1:8080", "port": 8080})");
  settings.Override("port", "9100");
  // The assignment is split at its first equals sign, so the one in the query part stays in the
  // value.
  settings.OverrideAssignment("serverUrl=http://127.0.0.1:9100/?a=b");
  // Nothing after the equals sign sets an empty value. Find then returns an empty string, which
  // differs from the nullopt of a setting that is absent.
  settings.OverrideAssignment("debugLog=");
  EXPECT_EQ(settings.GetInt("port"), 9100);
  EXPECT_EQ(settings.GetString("serverUrl"), "http://127.0.0.1:9100/?a=b");
  EXPECT_EQ(settings.Find("debugLog"), std::optional<std::string>(""));
  // Without an equals sign there is no value, and without a name nothing to set. Both forms throw.
  EXPECT_THROW(settings.OverrideAssignment("port"), EngineError);
  EXPECT_THROW(settings.OverrideAssignment("=9100"), EngineError);
}

// A value starting with "env:" is replaced by the content of the named variable. If the variable
// is unset, the setting counts as absent, not empty. The prefix must match in full, so
// "environment:" stays ordinary text.
TEST_F(BuildSettingsTest, EnvironmentValuesAreReadWhenLoaded)
{
  setenv("BUILD_SETTINGS_TEST_KEY", "from-the-environment", 1);
  BuildSettings settings = BuildSettings::Parse(R"({"apiKey": "env:BUILD_SETTINGS_TEST_KEY",
      "guestPassword": "env:BUILD_SETTINGS_TEST_UNSET", "note": "environment:not a reference"})");
  EXPECT_EQ(settings.GetString("apiKey"), "from-the-environment");
  EXPECT_EQ(settings.GetString("note"), "environment:not a reference");
  EXPECT_FALSE(settings.Has("guestPassword"));

  base::LogCapture log;
  // A reference that cannot be resolved removes the earlier value; the key read from the
  // environment does not stay behind.
  settings.Override("apiKey", "env:BUILD_SETTINGS_TEST_UNSET");
  EXPECT_FALSE(settings.Has("apiKey"));
  EXPECT_TRUE(log.Contains("BUILD_SETTINGS_TEST_UNSET"));
}

// Only the end of the name decides. "keyboardLayout" and "tokenUrl" contain a marker word but do
// not end in it, while "key" on its own is enough.
TEST_F(BuildSettingsTest, SecretNamesEndInAMarkerWordInAnyCase)
{
  for (const char* name : {"apiKey", "reportingKey", "APIKEY", "guestPassword", "clientSecret",
                           "accessToken", "loginSession", "key"}) {
    EXPECT_TRUE(BuildSettings::IsSecretName(name)) << name;
  }
  for (const char* name : {"serverUrl", "keyboardLayout", "tokenUrl", "passwordHint", "sessionCount", ""}) {
    EXPECT_FALSE(BuildSettings::IsSecretName(name)) << name;
  }
}

TEST_F(BuildSettingsTest, SecretValuesAreMaskedInTheLogAndInDump)
{
  setenv("BUILD_SETTINGS_TEST_KEY", "env-api-key-value", 1);
  BuildSettings settings = BuildSettings::Parse(R"({"apiKey": "env:BUILD_SETTINGS_TEST_KEY",
      "guestPassword": "guest-pass-1", "serverUrl": "http://127.0.0.1:8080"})");
  settings.Override("accessToken", "override-token");

  base::LogCapture log;
  // The line contains the three secrets in clear text, one each from the environment, the JSON
  // text and an override. The capture must receive it already masked.
  base::Log::Info("keys: env-api-key-value guest-pass-1 override-token");
  const std::string line = log.Lines().at(0);
  EXPECT_EQ(line.find("env-api-key-value"), std::string::npos) << line;
  EXPECT_EQ(line.find("guest-pass-1"), std::string::npos) << line;
  EXPECT_EQ(line.find("override-token"), std::string::npos) << line;

  // The dump is sorted by name, which puts accessToken first although it was added last, and it
  // masks by name.
  EXPECT_EQ(settings.Dump(),
            "accessToken = ******\n"
            "apiKey = ******\n"
            "guestPassword = ******\n"
            "serverUrl = http://127.0.0.1:8080\n");

  // The log does not learn values under four characters; the warning masks them itself.
  settings.Override("apiKey", "ab1");
  // Reading text as a number fails and logs a warning. Such a warning normally quotes the rejected
  // value, so under a secret name it may give the name alone.
  EXPECT_EQ(settings.GetInt("apiKey", 0), 0);
  EXPECT_TRUE(log.Contains("apiKey"));
  EXPECT_FALSE(log.Contains("ab1"));
}

}  // namespace
}  // namespace engine
