// The origin of an address the servers handed out, over arbitrary text: empty, or an http(s)
// origin in lower case with no path, query or fragment, that is its own origin; a tally keyed
// by it counts a failure and forgets it on an answer.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/Reachability.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string origin = engine::Reachability::OriginOf(text);
  if (origin.empty()) {
    return 0;
  }
  const bool scheme = origin.starts_with("http://") || origin.starts_with("https://");
  const std::size_t rest = origin.find("://") + 3;
  if (!scheme || origin.find_first_of("/?#", rest) != std::string::npos ||
      engine::Reachability::OriginOf(origin) != origin) {
    __builtin_trap();
  }
  engine::Reachability tally;
  tally.Record(text, false, "refused");
  if (tally.FailuresInARow(origin) != 1 || !tally.Worst() || tally.Worst()->origin != origin) {
    __builtin_trap();
  }
  tally.Record(text, true);
  if (tally.FailuresInARow(text) != 0 || tally.Worst()) {
    __builtin_trap();
  }
  return 0;
}
