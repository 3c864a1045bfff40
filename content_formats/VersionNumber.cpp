/*
 * Packs three decimal parts into one 32-bit number by weight, and takes such a number apart again.
 */
#include "content_formats/VersionNumber.h"

#include "base/DecimalText.h"
#include "content_formats/FormatError.h"

namespace content {

namespace {

constexpr const char* kSubject = "version text";

}  // namespace

std::int32_t VersionNumber::Parse(std::string_view text)
{
  // 64 bits hold the weighted sum of three unsigned 32-bit parts, so the range check below sees
  // the true value.
  std::int64_t parts[3] = {};
  std::string_view rest = text;
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = rest.find('.');
    // Only the third part may lack a dot after it.
    if (dot == std::string_view::npos && i < 2) {
      throw FormatError(kSubject, FormatError::Quote(text), "needs three parts a.b.c");
    }
    const std::string_view part = rest.substr(0, dot);
    // Unsigned on purpose: a sign has no meaning in a version and would alias other numbers.
    const auto value = base::ParseDecimal<std::uint32_t>(part);
    if (!value) {
      throw FormatError(
          kSubject, FormatError::Quote(text),
          "part " + std::to_string(i + 1) + " " + FormatError::Quote(part) + " is not a decimal number");
    }
    parts[i] = *value;
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  }
  const std::int64_t number = parts[0] * kMajorWeight + parts[1] * kMinorWeight + parts[2];
  // "2148.0.0" gives 2148000000, past the limit of 2147483647.
  if (number > INT32_MAX) {
    throw FormatError(kSubject, FormatError::Quote(text), "version number exceeds 32 bits");
  }
  return static_cast<std::int32_t>(number);
}

std::string VersionNumber::ToText(std::int32_t number)
{
  if (number < 0) {
    throw FormatError("version number", std::to_string(number), "is negative");
  }
  const std::int32_t major = number / kMajorWeight;
  // 2304567 leaves 304567 below the major weight, and 304567 / 100000 = 3; the patch is 2304567 %
  // 100000 = 4567, giving "2.3.4567".
  const std::int32_t minor = number % kMajorWeight / kMinorWeight;
  const std::int32_t patch = number % kMinorWeight;
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

}  // namespace content
