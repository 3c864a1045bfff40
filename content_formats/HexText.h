#pragma once
// Hexadecimal text of the signing keys and signatures: lowercase out, either case in, with
// the blanks and line ends an editor leaves around a line ignored. Never throws.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace content {

class HexText {
public:
  static std::string Encode(std::span<const unsigned char> bytes);
  // Fills `out` from exactly out.size() bytes' worth of digits; false (and `out` partly
  // written) otherwise.
  static bool Decode(std::string_view text, std::span<unsigned char> out);
  // `text` without blanks, tabs and line ends at either end.
  static std::string_view Trim(std::string_view text);
};

}  // namespace content
