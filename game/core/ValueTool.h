#pragma once
// Small shared functions: the number of a version text, the short display of amounts.
#include <string>
#include <string_view>

class ValueTool {
public:
  // "a.b.c" -> a * 1000000 + b * 100000 + c (so 1.10.0 equals 2.0.0). Throws
  // content::FormatError for fewer than three parts or a part that is not decimal.
  static int GetCacheVersion(std::string_view version);
  // 250000000 -> "2" + the hundred-million unit; 100000 -> "10" + the ten-thousand unit.
  static std::string CutNum(int num);
};
