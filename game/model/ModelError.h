#pragma once
// Thrown when the player model cannot be built from a reply that was read well: a counter
// text that is not a decimal integer, an item the item table lacks, an item listed twice.
// The model is left as it was before the failing call.
#include <stdexcept>
#include <string>
#include <string_view>

class ModelError : public std::runtime_error {
public:
  explicit ModelError(const std::string& what) : std::runtime_error(what) {}

  // The whole decimal integer that `text` holds (base::ParseDecimal); a ModelError naming
  // `what` for any other text.
  static int ReadDecimal(std::string_view text, std::string_view what);
};
