/*
 * Turns name and value pairs into a form body, escaping each part separately so that a bare '&' or
 * '=' is only ever a separator.
 */
#include "engine/net/WWWForm.h"

namespace engine {

namespace {

bool KeptAsIs(unsigned char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

}  // namespace

void WWWForm::AddField(std::string name, std::string value)
{
  fields_.emplace_back(std::move(name), std::move(value));
}

std::string WWWForm::EncodedBody() const
{
  std::string body;
  for (const auto& [name, value] : fields_) {
    // Even a field with an empty name and value leaves '=' behind, so an empty body means the
    // first field.
    if (!body.empty()) {
      body += '&';
    }
    body += Escape(name);
    body += '=';
    body += Escape(value);
  }
  return body;
}

std::string WWWForm::Escape(std::string_view text)
{
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char signedByte : text) {
    // Unsigned, because a negative char would make c >> 4 index outside kHex; byte 0xE9 gives %E9.
    const auto c = static_cast<unsigned char>(signedByte);
    if (KeptAsIs(c)) {
      out += signedByte;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace engine
