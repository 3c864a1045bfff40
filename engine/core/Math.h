/*
 * Plain aggregates that can be brace-initialised and compare member by member with exact float
 * equality; a default vector is all zeros, while a default colour is opaque white.
 */
#pragma once
// Plain value types of positions, sizes and colours.

namespace engine {

struct Vector2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
};

}  // namespace engine
