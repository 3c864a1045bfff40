#pragma once
// The one reader of whole decimal integers, for every layer: an optional '-' (signed types
// only), then digits and nothing else (no '+', no blanks, no fraction, no hexadecimal),
// within the type's range. Anything else, the empty text included, reads as none.
#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace base {

template <std::integral T>
std::optional<T> ParseDecimal(std::string_view text)
{
  if (text.empty()) {
    return std::nullopt;
  }
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

}  // namespace base
