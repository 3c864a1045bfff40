/*
 * Reads a text as an int and turns a failed parse into a ModelError that quotes the offending
 * text.
 */
#include "game/model/ModelError.h"

#include <optional>

#include "base/DecimalText.h"

int ModelError::ReadDecimal(std::string_view text, std::string_view what)
{
  const std::optional<int> value = base::ParseDecimal<int>(text);
  if (!value) {
    throw ModelError(std::string(what) + " is not a decimal integer: \"" + std::string(text) + "\"");
  }
  return *value;
}
