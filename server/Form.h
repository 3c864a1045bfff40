#pragma once
// The fields of one request: the query parameters and, for a urlencoded POST, the body's
// fields (both decoded by the HTTP library). A name given more than once keeps its first
// value. Require refuses a missing or empty field with a RequestError (kBadField), and the
// Bounded readers (for values a service keeps) one longer than kMaxBoundedBytes too.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Form {
public:
  Form() = default;
  explicit Form(std::map<std::string, std::string, std::less<>> fields) : fields_(std::move(fields)) {}

  void Add(std::string name, std::string value) { fields_.emplace(std::move(name), std::move(value)); }

  std::optional<std::string> Find(std::string_view name) const;
  // The value, or "" when absent.
  std::string Get(std::string_view name) const;
  const std::string& Require(std::string_view name) const;
  // Require and Get for a value that is kept in the database: at most kMaxBoundedBytes.
  static constexpr std::size_t kMaxBoundedBytes = 256;
  const std::string& RequireBounded(std::string_view name) const;
  std::string GetBounded(std::string_view name) const;
  // A decimal integer in [min, max]; refuses anything else.
  long long RequireInt(std::string_view name, long long min, long long max) const;
  bool Has(std::string_view name) const { return fields_.find(name) != fields_.end(); }

private:
  std::map<std::string, std::string, std::less<>> fields_;
};

}  // namespace server
