#pragma once
// The blanks around a line of text: spaces, tabs and line ends, as an editor, a shell or a
// server leaves them around a key, a setting or a header field. Never throws.
#include <string_view>

namespace base {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// `text` without blanks at either end.
constexpr std::string_view TrimBlanks(std::string_view text)
{
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace base
