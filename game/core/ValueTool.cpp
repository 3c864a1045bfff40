/*
 * Turns versions, amounts and durations into the short forms used for display. Ages are left to
 * TimeManager.
 */
#include "game/core/ValueTool.h"

#include <algorithm>

#include "content_formats/VersionNumber.h"
#include "game/core/GameText.h"
#include "game/core/TimeManager.h"

int ValueTool::GetCacheVersion(std::string_view version) { return content::VersionNumber::Parse(version); }

std::string ValueTool::CutNum(int num)
{
  // The larger unit is tested first. Division drops the remainder: 123456 shows 12 ten-thousands,
  // while 99999 is still written in full.
  if (num >= 100000000) {
    return std::to_string(num / 100000000) + GameText::Get(-40672);
  }
  if (num >= 100000) {
    return std::to_string(num / 10000) + GameText::Get(-40671);
  }
  return std::to_string(num);
}

std::string ValueTool::GetFormatTime(int s)
{
  s = std::max(s, 0);
  const int seconds = s % 60;
  // Below 600 seconds the minutes have one digit and need a zero: 599 gives "09:59".
  return (s < 600 ? "0" : "") + std::to_string(s / 60) + ":" + (seconds <= 9 ? "0" : "") +
         std::to_string(seconds);
}

std::string ValueTool::GetFormatTimeBig(int s)
{
  s = std::max(s, 0);
  const int minutes = s % 3600 / 60;
  const int seconds = s % 60;
  // The minutes are padded by the seconds within the hour: 4200 leaves 600, so it reads
  // "01:10:00".
  return (s < 36000 ? "0" : "") + std::to_string(s / 3600) + ":" + (s % 3600 < 600 ? "0" : "") +
         std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") + std::to_string(seconds);
}

std::string ValueTool::DateStringFromNow(std::int64_t t)
{
  if (TimeManager* clock = TimeManager::instance()) {
    return clock->DateStringFromNow(t);
  }
  // Without a TimeManager object there is no serverTime, so the static corrected epoch stands in.
  const auto now = std::chrono::milliseconds(static_cast<std::int64_t>(TimeManager::GetEpochSynMill()));
  return TimeManager::DateStringFromNow(TimeManager::DateTime(now), t);
}
