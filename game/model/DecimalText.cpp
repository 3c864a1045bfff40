/*
 * Parses with std::from_chars and accepts a text only when all of it was consumed; ParseOrThrow
 * turns the empty result into a ModelError.
 */
#include "game/model/DecimalText.h"

#include <charconv>
#include <string>

#include "game/model/ModelError.h"

std::optional<int> DecimalText::Parse(std::string_view text)
{
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // ptr short of end means trailing characters: "12a" stops at the a and gives nullopt.
  if (text.empty() || ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

int DecimalText::ParseOrThrow(std::string_view text, std::string_view what)
{
  const std::optional<int> value = Parse(text);
  if (!value) {
    throw ModelError(std::string(what) + " is not a decimal integer: \"" + std::string(text) + "\"");
  }
  return *value;
}
