/*
 * Can serve as both the hash and the equality of an unordered container. Both operators fold
 * letters through Lower, so equal keys hash equally: "Ab" and "aB" both hash as "ab".
 */
#pragma once
// Map keys compared without regard to letter case (ordinal, ASCII letters): bundle names
// are case-insensitive.
#include <cctype>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct LowerStringComparer {
  using is_transparent = void;

  bool operator()(std::string_view a, std::string_view b) const
  {
    if (a.size() != b.size()) {
      return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (Lower(a[i]) != Lower(b[i])) {
        return false;
      }
    }
    return true;
  }
  std::size_t operator()(std::string_view s) const
  {
    std::string lowered(s);
    for (char& c : lowered) {
      c = Lower(c);
    }
    return std::hash<std::string>()(lowered);
  }

private:
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  static char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
};
