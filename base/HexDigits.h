#pragma once
// Hexadecimal digits for every layer: the one reader of a single digit (either case) and the
// one writer of bytes as lowercase text, two digits a byte. Never throws.
#include <span>
#include <string>

namespace base {

// The value of `c` as a hexadecimal digit, 0 to 15; -1 for any other character.
constexpr int HexDigitValue(char c)
{
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

inline std::string HexEncode(std::span<const unsigned char> bytes)
{
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

}  // namespace base
