/*
 * Converts bytes to hex text and back, two digits per byte with the high half first; decoding
 * trims the text before measuring it.
 */
#include "content_formats/HexText.h"

namespace content {

namespace {

int Digit(char c)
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
  // No digit has a negative value, so -1 is free to mark a character that is not one.
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string HexText::Encode(std::span<const unsigned char> bytes)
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

bool HexText::Decode(std::string_view text, std::span<unsigned char> out)
{
  text = Trim(text);
  // Measured after trimming: 32 bytes need exactly 64 digits. The match also keeps index 2 * i + 1
  // inside the text.
  if (text.size() != out.size() * 2) {
    return false;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = Digit(text[2 * i]);
    const int low = Digit(text[2 * i + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    // "a7" gives 10 * 16 + 7 = 167.
    out[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return true;
}

std::string_view HexText::Trim(std::string_view text)
{
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace content
