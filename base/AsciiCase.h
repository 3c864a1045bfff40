#pragma once
// ASCII letter case, for every layer: names that compare ignoring case (bundle names, HTTP
// header names and tokens, reserved account names) fold to one key. Bytes outside A-Z,
// UTF-8 included, stay as they are.
#include <string>
#include <string_view>

namespace base {

inline std::string ToLowerAscii(std::string_view text)
{
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

}  // namespace base
