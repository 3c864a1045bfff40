#include "base/Log.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace base {

namespace {

// Every field whose value is a secret, in the client's, the SDK's and the back end's
// requests, replies and stored records: passwords old and new, keys, sessions, tokens,
// the Facebook user text that carries an access token, the AppsFlyer keys.
constexpr std::array<std::string_view, 17> kSecretFields = {
    "pwd",    "password", "tPwd",         "tSrcPwd",      "tNowPwd",        "session",
    "tSession", "token",  "tToken",       "accessToken",  "access_token",   "tKey",
    "sdkKey", "devKey",   "tAppFlyerKey", "appsflyerKey", "tAllFacebookId"};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// End of a JSON value that starts at `open` (a string, or an object/array whose nested
// strings may hold brackets): the index just past it, or the text's end.
std::size_t JsonValueEnd(std::string_view text, std::size_t open)
{
  int depth = 0;
  bool inString = false;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
        if (depth == 0) {
          return i + 1;
        }
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (depth == 0) {
        return i;  // the end of the enclosing object: a bare value stops before it
      }
      if (--depth == 0) {
        return i + 1;
      }
    } else if (depth == 0 && (c == ',' || c == ' ')) {
      return i;
    }
  }
  return text.size();
}

std::size_t SkipBlanks(std::string_view text, std::size_t at)
{
  while (at < text.size() && text[at] == ' ') {
    ++at;
  }
  return at;
}

// Masks the value that follows the field name at [at, end); returns where to go on.
std::size_t MaskValue(std::string& text, std::size_t at, std::size_t end)
{
  const bool quoted = at > 0 && text[at - 1] == '"' && end < text.size() && text[end] == '"';
  if (quoted) {
    std::size_t open = SkipBlanks(text, end + 1);
    if (open >= text.size() || text[open] != ':') {
      return end;
    }
    open = SkipBlanks(text, open + 1);
    if (open >= text.size()) {
      return end;
    }
    const std::size_t close = JsonValueEnd(text, open);
    text.replace(open, close - open, "\"" + std::string(Log::kMask) + "\"");
    return open + Log::kMask.size() + 2;
  }
  if (end >= text.size() || text[end] != '=') {
    return end;
  }
  // A form value runs to the next pair or the end of the line; it may hold blanks and JSON
  // of its own.
  std::size_t valueEnd = text.find_first_of("&\r\n", end + 1);
  if (valueEnd == std::string::npos) {
    valueEnd = text.size();
  }
  text.replace(end + 1, valueEnd - end - 1, Log::kMask);
  return end + 1 + Log::kMask.size();
}

}  // namespace

std::string Log::Mask(std::string_view input)
{
  std::string text(input);
  for (std::string_view name : kSecretFields) {
    std::size_t at = text.find(name);
    while (at != std::string::npos) {
      const std::size_t end = at + name.size();
      const bool wordStart = at == 0 || !IsNameChar(text[at - 1]);
      const bool wordEnd = end >= text.size() || !IsNameChar(text[end]);
      const std::size_t next = wordStart && wordEnd ? MaskValue(text, at, end) : end;
      at = text.find(name, next);
    }
  }
  return text;
}

bool Log::IsSecretField(std::string_view name)
{
  return std::find(kSecretFields.begin(), kSecretFields.end(), name) != kSecretFields.end();
}

void Log::SetFile(const std::filesystem::path& file)
{
  if (!Process().SetFile(file)) {
    Warning("cannot open the log file " + file.string());
  }
}

LogChannel& Log::Process()
{
  static LogChannel channel;
  return channel;
}

}  // namespace base
