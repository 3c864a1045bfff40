/*
 * Turns a flat JSON object and command-line assignments into a map from name to text, and converts
 * the text each time a getter asks. Load hands the file's text to Parse; Parse and Override both
 * end in Store, which resolves environment references and registers secrets with the log. A later
 * Store of a name replaces the earlier value, so an override applied to loaded settings wins.
 * Typed getters answer the fallback silently for an absent name, and with a warning for a value
 * that does not convert.
 */
#include "engine/core/BuildSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "base/AsciiCase.h"
#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/core/EngineError.h"

namespace engine {

namespace {

constexpr std::string_view kEnvPrefix = "env:";

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
  return base::ToLowerAscii(a) == base::ToLowerAscii(b);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
  // The size test must come first: for a text shorter than the suffix the subtraction would wrap
  // around.
  return text.size() >= suffix.size() && EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool IsVariableName(std::string_view name)
{
  // The cast is needed because std::isdigit and std::isalnum are undefined for a negative char.
  // "2ND" is refused for its leading digit.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())) != 0) {
    return false;
  }
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
}

// The text form a JSON value keeps; only the scalar kinds belong in a flat settings object.
std::string ValueText(const std::string& name, const nlohmann::json& value, std::string_view origin)
{
  switch (value.type()) {
    // Taken with get, because dump would keep the JSON quotes around the text.
    case nlohmann::json::value_t::string: return value.get<std::string>();
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    // The reader refuses numbers beyond a double, so the float is finite.
    case nlohmann::json::value_t::number_float: return value.dump();
    default:
      // Null, arrays and objects end here.
      throw EngineError(std::string(origin) + ": \"" + name + "\" must be a string, number or bool, not " +
                        value.type_name());
  }
}

std::optional<float> ParseFloat(std::string_view text)
{
  float value{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "1.5" converts, while "1.5x", " 1.5" and an empty text give
  // nothing.
  if (ec != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

BuildSettings BuildSettings::Load(const std::filesystem::path& file)
{
  std::error_code ec;
  // The error code keeps exists from throwing; a path whose status cannot be read counts as
  // missing.
  if (!std::filesystem::exists(file, ec)) {
    base::Log::Warning("no build settings at " + file.string() + ": every setting takes its default");
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw EngineError("cannot read the build settings " + file.string());
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    throw EngineError("cannot read the build settings " + file.string());
  }
  return Parse(text, file.string());
}

BuildSettings BuildSettings::Parse(std::string_view json, std::string_view origin)
{
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(json.begin(), json.end());
  } catch (const nlohmann::json::exception& error) {
    // Syntax errors and numbers too large for a double both end here.
    throw EngineError(std::string(origin) + ": malformed JSON: " + error.what());
  }
  if (!document.is_object()) {
    throw EngineError(std::string(origin) + ": the settings must be one JSON object, not " +
                      document.type_name());
  }
  BuildSettings settings;
  for (const auto& [name, value] : document.items()) {
    // A throw here discards the local object, so the caller gets all of the settings or none.
    settings.Store(name, ValueText(name, value, origin), origin);
  }
  return settings;
}

bool BuildSettings::IsSecretName(std::string_view name)
{
  static constexpr std::array<std::string_view, 5> kSecretSuffixes = {"key", "password", "secret", "token",
                                                                      "session"};
  // Store, Warn and Dump all ask this one test, so a suffix added above takes effect in each. Only
  // the end of the name counts: "ApiKey" and "SESSION" match, "KeyCount" does not.
  return std::any_of(kSecretSuffixes.begin(), kSecretSuffixes.end(),
                     [name](std::string_view suffix) { return EndsWithIgnoringCase(name, suffix); });
}

void BuildSettings::Override(std::string_view name, std::string_view value)
{
  Store(name, value, "the command line");
}

void BuildSettings::OverrideAssignment(std::string_view assignment)
{
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    // Quotes only what stands before the '=', so a value given without a name stays out of the
    // message.
    throw EngineError("a setting is given as NAME=VALUE, not \"" + std::string(assignment.substr(0, equals)) +
                      "\"");
  }
  // Splits at the first '=', so "A=b=c" stores "b=c" under A, and "A=" stores an empty text.
  Override(assignment.substr(0, equals), assignment.substr(equals + 1));
}

void BuildSettings::Store(std::string_view name, std::string_view value, std::string_view origin)
{
  std::string text(value);
  // Looks at the given value only. Text that comes from the environment is not resolved again,
  // even if it starts with the prefix itself.
  if (value.starts_with(kEnvPrefix)) {
    const std::string variable(value.substr(kEnvPrefix.size()));
    if (!IsVariableName(variable)) {
      throw EngineError(std::string(origin) + ": \"" + std::string(name) +
                        "\" names no valid environment variable");
    }
    const char* fromEnvironment = std::getenv(variable.c_str());
    if (fromEnvironment == nullptr) {
      base::Log::Warning("setting \"" + std::string(name) + "\" reads the environment variable " + variable +
                   ", which is not set: the setting takes its default");
      // Removes a value stored earlier as well, so an override that names an unset variable does
      // not leave the file's value in force.
      values_.erase(std::string(name));
      return;
    }
    text = fromEnvironment;
  }
  // Runs after the environment is read, so the log learns the real secret and not the "env:"
  // reference to it.
  if (IsSecretName(name)) {
    base::Log::AddSecret(text);
  }
  values_.insert_or_assign(std::string(name), std::move(text));
}

// The map's std::less<> compares a string_view with its keys directly, so lookups build no
// temporary string.
bool BuildSettings::Has(std::string_view name) const { return values_.find(name) != values_.end(); }

std::optional<std::string> BuildSettings::Find(std::string_view name) const
{
  const auto found = values_.find(name);
  if (found == values_.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::string BuildSettings::GetString(std::string_view name, std::string_view fallback) const
{
  const auto found = values_.find(name);
  return found != values_.end() ? found->second : std::string(fallback);
}

int BuildSettings::GetInt(std::string_view name, int fallback) const
{
  const auto found = values_.find(name);
  if (found == values_.end()) {
    return fallback;
  }
  if (const auto value = base::ParseDecimal<int>(found->second)) {
    return *value;
  }
  // Reached only when the setting exists but does not convert; an absent one returned above
  // without a warning.
  Warn(name, found->second, "an integer");
  return fallback;
}

float BuildSettings::GetFloat(std::string_view name, float fallback) const
{
  const auto found = values_.find(name);
  if (found == values_.end()) {
    return fallback;
  }
  // The finite test is needed because std::from_chars accepts "inf" and "nan". A number beyond a
  // float's range, such as "1e99", already fails in ParseFloat.
  if (const auto value = ParseFloat(found->second); value && std::isfinite(*value)) {
    return *value;
  }
  Warn(name, found->second, "a number");
  return fallback;
}

bool BuildSettings::GetBool(std::string_view name, bool fallback) const
{
  const auto found = values_.find(name);
  if (found == values_.end()) {
    return fallback;
  }
  const std::string& text = found->second;
  // The digits must match exactly and the words in any case, so "TRUE" is true, while "yes" or "2"
  // warns and gives the fallback.
  if (text == "1" || EqualsIgnoringCase(text, "true")) {
    return true;
  }
  if (text == "0" || EqualsIgnoringCase(text, "false")) {
    return false;
  }
  Warn(name, text, "true or false");
  return fallback;
}

void BuildSettings::Warn(std::string_view name, std::string_view value, std::string_view wanted) const
{
  // A secret that fails to convert is masked here too, since the warning would otherwise print it
  // in full.
  const std::string shown = IsSecretName(name) ? std::string(base::Log::kMask) : "\"" + std::string(value) + "\"";
  base::Log::Warning("setting \"" + std::string(name) + "\" is " + shown + ", not " + std::string(wanted) +
               ": it takes its default");
}

std::string BuildSettings::Dump() const
{
  std::string out;
  for (const auto& [name, value] : values_) {
    // The map holds secrets in the clear, so they have to be masked as each line is written.
    out += name + " = " + (IsSecretName(name) ? std::string(base::Log::kMask) : value) + "\n";
  }
  return out;
}

}  // namespace engine
