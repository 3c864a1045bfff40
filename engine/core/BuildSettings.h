#pragma once
// The build settings: every address, key and identifier of the build, read from the flat
// JSON object `settings.json` in the packaged assets (names to string, number or bool) and
// overridden from the command line (`--set NAME=VALUE`). Values are kept as text and
// converted on read; a value that does not convert answers the fallback with a warning.
// A value "env:VARNAME" is read from the environment when loaded, so that a secret need not
// sit in a file in the clear; an unset variable leaves the setting absent (with a warning).
// The value of every setting whose name marks a secret (IsSecretName) is handed to
// base::Log::AddSecret, and Dump() masks it. Malformed input throws EngineError with the reason.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class BuildSettings {
public:
  // A missing file gives empty settings and a warning.
  static BuildSettings Load(const std::filesystem::path& file);
  // `origin` names the text in error messages.
  static BuildSettings Parse(std::string_view json, std::string_view origin = "settings");

  // Names ending in Key, Password, Secret, Token or Session, in any case.
  static bool IsSecretName(std::string_view name);

  void Override(std::string_view name, std::string_view value);
  // "NAME=VALUE", as given to --set; throws EngineError without a name or '='.
  void OverrideAssignment(std::string_view assignment);

  bool Has(std::string_view name) const;
  std::optional<std::string> Find(std::string_view name) const;
  std::string GetString(std::string_view name, std::string_view fallback = "") const;
  int GetInt(std::string_view name, int fallback = 0) const;
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  // true/false (any case) or 1/0.
  bool GetBool(std::string_view name, bool fallback = false) const;

  // One "name = value" line per setting, in name order, secrets masked: for diagnostics.
  std::string Dump() const;

private:
  // Resolves "env:" and records secrets; an unset variable removes the setting.
  void Store(std::string_view name, std::string_view value, std::string_view origin);
  void Warn(std::string_view name, std::string_view value, std::string_view wanted) const;

  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
