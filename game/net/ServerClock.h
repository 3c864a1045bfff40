#pragma once
// The game server's clock, as its replies carry it: the game clock header (epoch
// milliseconds, the back end's own, which follows its time scale), or else the HTTP Date
// header (whole seconds). Following a reply sets the clock's offsets to the server
// (TimeManager::SetGapTime, SetGapMillTime) and its server time base (InitTime), so the
// screens' corrected epoch is the server's time as of that reply. A reply without a usable
// time changes nothing; a header that does not read is logged. Main thread only.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class WebRequest;
}

class ServerClock {
public:
  static constexpr std::string_view kGameTimeHeader = "X-Lumo-Game-Time";

  // The server's time of the reply in epoch milliseconds; none when it gives none that reads.
  static std::optional<std::int64_t> Of(const engine::WebRequest& reply);
  // Takes the server's time from the reply; false when there is none.
  static bool Follow(const engine::WebRequest& reply);
  static void Follow(std::int64_t serverMillis);
};
