#pragma once
// Helpers shared by the content format tests: bytes from text, and a check that a call fails
// with a FormatError whose message holds a given fragment.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/FormatError.h"

namespace content::test {

inline std::vector<std::byte> ToBytes(std::string_view text)
{
  const auto bytes = std::as_bytes(std::span(text));
  return {bytes.begin(), bytes.end()};
}

inline std::string ToText(std::span<const std::byte> bytes)
{
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Test input spelt as its parts: Raw({1, 0xFF}) is those bytes, Sized("ab") is the varint
// length 2 followed by "ab" (lengths up to 127 take one byte).
inline std::string Raw(std::initializer_list<int> bytes)
{
  std::string out;
  for (const int byte : bytes) {
    out += static_cast<char>(byte);
  }
  return out;
}

inline std::string Sized(std::string_view text)
{
  std::string out;
  std::size_t n = text.size();
  for (; n >= 0x80; n >>= 7) {
    out += static_cast<char>((n & 0x7F) | 0x80);
  }
  out += static_cast<char>(n);
  return out + std::string(text);
}

// The FormatError thrown by `call`; fails the test (and returns an empty error) when `call`
// throws nothing or something else.
template <class Call>
FormatError CatchFormatError(Call&& call)
{
  try {
    call();
  } catch (const FormatError& error) {
    return error;
  }
  ADD_FAILURE() << "expected a FormatError";
  return FormatError("", "", "");
}

}  // namespace content::test
