#pragma once
// Bundle names compare ignoring ASCII letter case (file names on the content server are
// lower case, names in code are not always): this folds them to one key.
#include <string>
#include <string_view>

namespace content {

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

}  // namespace content
