#pragma once
// Reading JSON members onto record fields by name: a member that is absent (or null)
// leaves the field at its default; a member of the wrong type throws
// nlohmann::json::type_error, which the reader of the whole record reports.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

class JsonRead {
public:
  template <class T>
  static void Member(const nlohmann::json& object, std::string_view name, T& field)
  {
    if (!object.is_object()) {
      throw nlohmann::json::type_error::create(302, "expected an object", &object);
    }
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
      return;
    }
    Check<T>(*it);
    field = it->template get<T>();
  }

private:
  // Stricter than the library: a bool member must be a boolean, an integer member an
  // integer in range (never a truncated float), a text member a text.
  template <class T>
  static void Check(const nlohmann::json& value)
  {
    if constexpr (std::is_same_v<T, bool>) {
      if (!value.is_boolean()) {
        throw nlohmann::json::type_error::create(302, "expected true or false", &value);
      }
    } else if constexpr (std::is_integral_v<T>) {
      const bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                            : value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<T>::max();
      if (!fits) {
        throw nlohmann::json::type_error::create(302, "expected an integer in range", &value);
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!value.is_string()) {
        throw nlohmann::json::type_error::create(302, "expected a text", &value);
      }
    }
  }
};
