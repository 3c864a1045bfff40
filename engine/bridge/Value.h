#pragma once
// A boxed argument or result of a native plugin call: none (the platform's null), a bool,
// an int, a float, a string or a byte array. A value owns its contents and is copied like
// any other value. The typed accessors throw EngineError naming both kinds when the value
// holds another kind; nothing converts silently (an int is not a float, none is not an
// empty string), because the native side tells those apart too.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine::bridge {

using Bytes = std::vector<std::uint8_t>;

class Value {
public:
  enum class Kind { None, Bool, Int, Float, String, ByteArray };

  Value() = default;
  Value(bool value) : value_(value) {}
  Value(int value) : value_(value) {}
  Value(float value) : value_(value) {}
  Value(std::string value) : value_(std::move(value)) {}
  Value(std::string_view value) : value_(std::string(value)) {}
  // Without this a string literal would box as a bool. A null pointer boxes as none.
  Value(const char* value) : value_(value == nullptr ? Variant() : Variant(std::string(value))) {}
  Value(Bytes value) : value_(std::move(value)) {}
  // The native side has no double: say float.
  Value(double value) = delete;

  Kind GetKind() const { return static_cast<Kind>(value_.index()); }
  bool IsNone() const { return GetKind() == Kind::None; }
  template <class T>
  bool Is() const
  {
    return std::holds_alternative<T>(value_);
  }

  bool AsBool() const { return As<bool>(); }
  int AsInt() const { return As<int>(); }
  float AsFloat() const { return As<float>(); }
  const std::string& AsString() const { return As<std::string>(); }
  const Bytes& AsBytes() const { return As<Bytes>(); }

  // T is one of bool, int, float, std::string, Bytes.
  template <class T>
  const T& As() const
  {
    if (const T* held = std::get_if<T>(&value_)) {
      return *held;
    }
    ThrowWrongKind(KindOf<T>());
  }

  template <class T>
  static constexpr Kind KindOf()
  {
    if constexpr (std::is_same_v<T, bool>) {
      return Kind::Bool;
    } else if constexpr (std::is_same_v<T, int>) {
      return Kind::Int;
    } else if constexpr (std::is_same_v<T, float>) {
      return Kind::Float;
    } else if constexpr (std::is_same_v<T, std::string>) {
      return Kind::String;
    } else {
      static_assert(std::is_same_v<T, Bytes>, "a native value is a bool, int, float, string or Bytes");
      return Kind::ByteArray;
    }
  }
  // "none", "bool", "int", "float", "string", "bytes".
  static std::string_view KindName(Kind kind);

  bool operator==(const Value&) const = default;

private:
  // Alternatives in the order of Kind, so that the index is the kind.
  using Variant = std::variant<std::monostate, bool, int, float, std::string, Bytes>;

  [[noreturn]] void ThrowWrongKind(Kind wanted) const;

  Variant value_;
};

}  // namespace engine::bridge
