#pragma once
// The server and the data tables send many numbers as text. These read such a text as a
// whole decimal integer: an optional minus sign and digits, nothing else, in range.
#include <optional>
#include <string_view>

class DecimalText {
public:
  static std::optional<int> Parse(std::string_view text);
  // As Parse, but a text that is not a decimal integer throws ModelError naming `what`.
  static int ParseOrThrow(std::string_view text, std::string_view what);
};
