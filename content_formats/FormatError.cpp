/*
 * Builds the one-line message handed to std::runtime_error and shortens the input text quoted in
 * reasons.
 */
#include "content_formats/FormatError.h"

#include <utility>

namespace content {

namespace {

std::string Compose(const std::string& subject, const std::string& location, const std::string& reason)
{
  return location.empty() ? subject + ": " + reason : subject + ", " + location + ": " + reason;
}

}  // namespace

// The base class is initialised first, so Compose reads the three strings before the members move
// them away.
FormatError::FormatError(std::string subject, std::string location, std::string reason)
    : std::runtime_error(Compose(subject, location, reason)),
      subject_(std::move(subject)),
      location_(std::move(location)),
      reason_(std::move(reason))
{
}

std::string FormatError::Quote(std::string_view text)
{
  constexpr std::size_t kMaxShown = 40;
  // The limit counts bytes: a text of 41 shows its first 40 and then "...".
  if (text.size() <= kMaxShown) {
    return "\"" + std::string(text) + "\"";
  }
  return "\"" + std::string(text.substr(0, kMaxShown)) + "...\"";
}

}  // namespace content
