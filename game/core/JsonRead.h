#pragma once
// Reading JSON members onto record fields by name: a member that is absent (or null)
// leaves the field at its default; a member of the wrong type throws
// nlohmann::json::type_error, which the reader of the whole record reports. Required
// members throw nlohmann::json::out_of_range when absent or null.
// Besides numbers, bools and texts a field may be a record (a type with a static
// `T FromJson(const nlohmann::json&)`), a std::vector of any of these (the member must
// be an array) or a std::optional of one (absent stays empty).
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

class JsonRead {
public:
  template <class T>
  static void Member(const nlohmann::json& object, std::string_view name, T& field)
  {
    const nlohmann::json* value = Find(object, name);
    if (value == nullptr) {
      return;
    }
    field = Value<T>(*value);
  }

  // As Member, but a member that is absent or null is a failure too: for members
  // without which the record cannot be judged at all.
  template <class T>
  static void Required(const nlohmann::json& object, std::string_view name, T& field)
  {
    const nlohmann::json* value = Find(object, name);
    if (value == nullptr) {
      const std::string what = "member '" + std::string(name) + "' is missing";
      throw nlohmann::json::out_of_range::create(403, what, &object);
    }
    field = Value<T>(*value);
  }

  // One value of the types above.
  template <class T>
  static T Value(const nlohmann::json& value)
  {
    if constexpr (IsVector<T>::value) {
      if (!value.is_array()) {
        throw nlohmann::json::type_error::create(302, "expected an array", &value);
      }
      T list;
      list.reserve(value.size());
      for (const nlohmann::json& element : value) {
        list.push_back(Value<typename T::value_type>(element));
      }
      return list;
    } else if constexpr (IsOptional<T>::value) {
      return Value<typename T::value_type>(value);
    } else if constexpr (requires { { T::FromJson(value) } -> std::same_as<T>; }) {
      return T::FromJson(value);
    } else {
      Check<T>(value);
      return value.template get<T>();
    }
  }

private:
  template <class T>
  struct IsVector : std::false_type {};
  template <class U>
  struct IsVector<std::vector<U>> : std::true_type {};
  template <class T>
  struct IsOptional : std::false_type {};
  template <class U>
  struct IsOptional<std::optional<U>> : std::true_type {};

  // The member's value, or nullptr when it is absent or null.
  static const nlohmann::json* Find(const nlohmann::json& object, std::string_view name)
  {
    if (!object.is_object()) {
      throw nlohmann::json::type_error::create(302, "expected an object", &object);
    }
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
      return nullptr;
    }
    return &*it;
  }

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
