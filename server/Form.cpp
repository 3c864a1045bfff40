/*
 * Looks up request fields by name and refuses unusable ones with a RequestError. The strict
 * readers build on Require and the lenient ones on Find, which alone tells an absent field from an
 * empty one.
 */
#include "server/Form.h"

#include "base/DecimalText.h"
#include "server/RequestError.h"

namespace server {

namespace {

RequestError MissingField(std::string_view name, std::string_view why)
{
  // The field's name goes into the last text only; the message before it stays general.
  return {ErrorCode::kBadField, "The request was incomplete. Please try again.",
          "field " + std::string(name) + " " + std::string(why)};
}

// Refuses the value of the field `name` when it is longer than a service keeps.
void CheckBounded(std::string_view name, std::string_view value)
{
  // Counted in bytes, not characters: 256 pass, 257 are refused.
  if (value.size() > Form::kMaxBoundedBytes) {
    throw MissingField(name, "too long");
  }
}

}  // namespace

std::optional<std::string> Form::Find(std::string_view name) const
{
  const auto found = fields_.find(name);
  if (found == fields_.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::string Form::Get(std::string_view name) const
{
  return Find(name).value_or("");
}

const std::string& Form::Require(std::string_view name) const
{
  const auto found = fields_.find(name);
  if (found == fields_.end() || found->second.empty()) {
    throw MissingField(name, "is missing");
  }
  // The reference points into fields_, so it must not outlive the Form.
  return found->second;
}

const std::string& Form::RequireBounded(std::string_view name) const
{
  const std::string& value = Require(name);
  CheckBounded(name, value);
  return value;
}

std::string Form::GetBounded(std::string_view name) const
{
  std::string value = Get(name);
  CheckBounded(name, value);
  return value;
}

long long Form::RequireInt(std::string_view name, long long min, long long max) const
{
  const std::string& text = Require(name);
  const std::optional<long long> value = base::ParseDecimal<long long>(text);
  // The empty result is tested first, because the comparisons dereference it. Both bounds are
  // allowed: with 1 to 10, "10" passes and "11" is refused.
  if (!value || *value < min || *value > max) {
    throw MissingField(name, "is not a number in range");
  }
  return *value;
}

}  // namespace server
