/*
 * Picks one usable time out of a reply and pushes it into TimeManager. The overload that takes a
 * reply chooses the time through Of and passes it to the overload that takes milliseconds, which
 * checks the range again because it can also be called directly.
 */
#include "game/net/ServerClock.h"

#include <limits>
#include <string>

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/net/HttpDate.h"
#include "engine/net/WebRequest.h"
#include "game/core/TimeManager.h"

namespace {

// The clock keeps whole seconds in an int: later times would wrap.
constexpr std::int64_t kLastMillis = std::int64_t{std::numeric_limits<int>::max()} * 1000;

bool InRange(std::int64_t millis) { return millis > 0 && millis <= kLastMillis; }

}  // namespace

std::optional<std::int64_t> ServerClock::Of(const engine::WebRequest& reply)
{
  if (const auto header = reply.ResponseHeader(kGameTimeHeader)) {
    const auto millis = base::ParseDecimal<std::int64_t>(*header);
    if (millis && InRange(*millis)) {
      return millis;
    }
    // An unusable header does not end the search: Date is still tried.
    base::Log::Warning(std::string(kGameTimeHeader) + " \"" + header->substr(0, 40) + "\" is not a time: ignored");
  }
  if (const auto date = reply.ResponseHeader("Date")) {
    const auto millis = engine::HttpDate::Parse(*date);
    if (millis && InRange(*millis)) {
      return millis;
    }
    base::Log::Warning("reply Date \"" + date->substr(0, 40) + "\" is not a date: ignored");
  }
  return std::nullopt;
}

bool ServerClock::Follow(const engine::WebRequest& reply)
{
  const auto millis = Of(reply);
  if (!millis) {
    return false;
  }
  Follow(*millis);
  return true;
}

void ServerClock::Follow(std::int64_t serverMillis)
{
  if (!InRange(serverMillis)) {
    return;
  }
  TimeManager::SetGapMillTime(serverMillis);
  // Integer division drops the fraction: 1700000000123 becomes 1700000000. The range check above
  // keeps the cast from overflowing.
  TimeManager::SetGapTime(static_cast<int>(serverMillis / 1000));
  // The two offsets are static and are set even without an instance.
  if (TimeManager* clock = TimeManager::instance()) {
    clock->InitTime(serverMillis);
  }
}
