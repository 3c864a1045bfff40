#include "content_formats/HexText.h"

#include "base/BlankText.h"
#include "base/HexDigits.h"

namespace content {

std::string HexText::Encode(std::span<const unsigned char> bytes) { return base::HexEncode(bytes); }

bool HexText::Decode(std::string_view text, std::span<unsigned char> out)
{
  text = Trim(text);
  if (text.size() != out.size() * 2) {
    return false;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = base::HexDigitValue(text[2 * i]);
    const int low = base::HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    out[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return true;
}

std::string_view HexText::Trim(std::string_view text) { return base::TrimBlanks(text); }

}  // namespace content
