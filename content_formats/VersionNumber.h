#pragma once
// Version text "a.b.c" and its version number a * 1000000 + b * 100000 + c, which names a
// version's folder on the content server and is the bundle cache version. The minor weight
// is 100000, not 1000: numbers are distinct only while b < 10 and c < 100000, so 1.10.0 and
// 2.0.0 share 2000000. Parts after the third are ignored. Parse throws FormatError on fewer
// than three parts, a part that is not a plain decimal number, or a number beyond 32 bits.
#include <cstdint>
#include <string>
#include <string_view>

namespace content {

class VersionNumber {
public:
  static constexpr std::int32_t kMajorWeight = 1000000;
  static constexpr std::int32_t kMinorWeight = 100000;

  static std::int32_t Parse(std::string_view text);

  // The canonical text of a number (b < 10, c < 100000), e.g. 1900003 → "1.9.3"; Parse of it
  // gives the number back. Throws FormatError for a negative number.
  static std::string ToText(std::int32_t number);
};

}  // namespace content
