#pragma once
// Strict decimal numbers as the content files write them: optional '-' for signed types,
// then digits only (no '+', no blanks, no hexadecimal), within the type's range.
#include <charconv>
#include <optional>
#include <string_view>

namespace content {

template <class T>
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

}  // namespace content
