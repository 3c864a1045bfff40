#include "game/core/Debuger.h"

#include <array>
#include <cctype>

#include "base/Log.h"

namespace {

constexpr std::array<std::string_view, 10> kSecretFields = {
    "pwd", "password", "session", "accessToken", "token", "sdkKey", "tPwd", "tSession", "tToken", "devKey"};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Masks the value that follows `name` at `at` (form: name=value, JSON: "name":"value").
std::size_t MaskValueAt(std::string& text, std::size_t at, std::string_view name)
{
  std::size_t end = at + name.size();
  const bool quoted = at > 0 && text[at - 1] == '"' && end < text.size() && text[end] == '"';
  if (quoted) {
    std::size_t colon = end + 1;
    while (colon < text.size() && text[colon] == ' ') {
      ++colon;
    }
    if (colon >= text.size() || text[colon] != ':') {
      return end;
    }
    std::size_t open = colon + 1;
    while (open < text.size() && text[open] == ' ') {
      ++open;
    }
    if (open >= text.size() || text[open] != '"') {
      return end;
    }
    std::size_t close = open + 1;
    while (close < text.size() && text[close] != '"') {
      close += text[close] == '\\' ? 2 : 1;
    }
    close = std::min(close, text.size());
    text.replace(open + 1, close - open - 1, engine::Log::kMask);
    return open + 1 + engine::Log::kMask.size();
  }
  if (end >= text.size() || text[end] != '=') {
    return end;
  }
  std::size_t valueEnd = text.find_first_of("&\n ", end + 1);
  if (valueEnd == std::string::npos) {
    valueEnd = text.size();
  }
  text.replace(end + 1, valueEnd - end - 1, engine::Log::kMask);
  return end + 1 + engine::Log::kMask.size();
}

}  // namespace

std::string Debuger::Mask(std::string_view input)
{
  std::string text(input);
  for (std::string_view name : kSecretFields) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      const bool wordStart = at == 0 || !IsNameChar(text[at - 1]);
      const std::size_t end = at + name.size();
      const bool wordEnd = end >= text.size() || !IsNameChar(text[end]);
      if (wordStart && wordEnd) {
        at = MaskValueAt(text, at, name) - 1;
      }
    }
  }
  return text;
}

void Debuger::Log(std::string_view text)
{
  if (EnableLog) {
    engine::Log::Info(Mask(text));
  }
}

void Debuger::LogError(std::string_view text)
{
  if (EnableLog) {
    engine::Log::Error(Mask(text));
  }
}
