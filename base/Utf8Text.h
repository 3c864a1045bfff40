#pragma once
// UTF-8 text as the player sees it: characters, not bytes. A limit on what may be typed cuts
// between characters, never inside one, so a cut text is still valid UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

inline bool IsUtf8ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` characters of `text` (all of it when it has no more).
inline std::string FirstCharacters(std::string_view text, int limit)
{
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsUtf8ContinuationByte(text[i]) && count++ == limit) {
      return std::string(text.substr(0, i));
    }
  }
  return std::string(text);
}

}  // namespace base
