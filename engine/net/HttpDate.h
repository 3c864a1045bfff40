#pragma once
// The dates of HTTP header fields (Date, Last-Modified): the preferred form
// "Sun, 06 Nov 1994 08:49:37 GMT", and the two older forms a reader must still take,
// "Sunday, 06-Nov-94 08:49:37 GMT" (years 70 to 99 in the 1900s) and the C library's
// "Sun Nov  6 08:49:37 1994". Parse answers milliseconds since 1970-01-01 UTC, or none for
// any text that is not such a date (years 1970 to 9999; a leap second reads as :59).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class HttpDate {
public:
  static std::optional<std::int64_t> Parse(std::string_view text);
  // The preferred form of a time, whole seconds (the fraction is dropped).
  static std::string Format(std::int64_t epochMilliseconds);
};

}  // namespace engine
