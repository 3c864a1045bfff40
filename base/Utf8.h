#pragma once
// Walking UTF-8 text by characters, for measuring, breaking and editing texts. Bad input never
// throws: a stray byte reads as one character of its own, and a character cut off (its lead
// and the continuation bytes that follow it) as one character.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace base {

// Decodes the character at `at` and moves past it; a stray byte reads as itself.
inline std::uint32_t NextCodePoint(std::string_view text, std::size_t& at)
{
  const auto lead = static_cast<unsigned char>(text[at++]);
  int extra = 0;
  std::uint32_t point = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    extra = 3;
    point = lead & 0x07;
  } else if (lead >= 0xE0) {
    extra = lead < 0xF0 ? 2 : 0;
    point = extra > 0 ? lead & 0x0F : lead;
  } else if (lead >= 0xC0) {
    extra = 1;
    point = lead & 0x1F;
  }
  for (int i = 0; i < extra; ++i) {
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      return lead;
    }
    point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return point;
}

// The byte where the character before `end` starts (0 at the start).
inline std::size_t PreviousCharacter(std::string_view text, std::size_t end)
{
  std::size_t at = 0;
  std::size_t previous = 0;
  while (at < end && at < text.size()) {
    previous = at;
    NextCodePoint(text, at);
  }
  return previous;
}

// The number of characters of `text`.
inline std::size_t CharacterCount(std::string_view text)
{
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    NextCodePoint(text, at);
  }
  return count;
}

// The byte offset after the first `characters` characters of `text` (its size when shorter).
inline std::size_t BytesOfCharacters(std::string_view text, std::size_t characters)
{
  std::size_t at = 0;
  for (std::size_t i = 0; i < characters && at < text.size(); ++i) {
    NextCodePoint(text, at);
  }
  return at;
}

// The first `limit` characters of `text` (all of it when it has no more): a limit on what may
// be typed cuts between characters, never inside one.
inline std::string_view FirstCharacters(std::string_view text, std::size_t limit)
{
  return text.substr(0, BytesOfCharacters(text, limit));
}

// East Asian wide characters (Han, Kana, Hangul, full-width forms): a line may break before
// any of them, and they take a whole em.
inline bool IsWideCodePoint(std::uint32_t point)
{
  return (point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0xA4CF) ||
         (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF) ||
         (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFF60) ||
         (point >= 0xFFE0 && point <= 0xFFE6) || (point >= 0x20000 && point <= 0x3FFFD);
}

}  // namespace base
