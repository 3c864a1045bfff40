#pragma once
// Small shared functions: the number of a version text, the short display of amounts,
// the display of durations.
#include <cstdint>
#include <string>
#include <string_view>

class ValueTool {
public:
  // "a.b.c" -> a * 1000000 + b * 100000 + c (so 1.10.0 equals 2.0.0). Throws
  // content::FormatError for fewer than three parts or a part that is not decimal.
  static int GetCacheVersion(std::string_view version);
  // 250000000 -> "2" + the hundred-million unit; 100000 -> "10" + the ten-thousand unit.
  static std::string CutNum(int num);
  // Seconds as minutes:seconds ("00:59", "10:00", "100:00"); a negative count reads as 0.
  static std::string GetFormatTime(int s);
  // Seconds as hours:minutes:seconds ("01:01:01"); a negative count reads as 0.
  static std::string GetFormatTimeBig(int s);
  // How long ago the date epoch + `t` milliseconds was, by the clock's server-based wall
  // clock (TimeManager::serverTime; the corrected epoch before the root object exists).
  static std::string DateStringFromNow(std::int64_t t);
};
