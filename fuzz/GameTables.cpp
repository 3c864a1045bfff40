// The game rules read the published table archive: any bytes must give a complete snapshot
// (every item of the order list present, growth times positive) or a clean exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "content_formats/FormatError.h"
#include "server/game/GameTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  try {
    const auto tables = server::GameTables::FromArchive(std::as_bytes(std::span(data, size)));
    if (tables->items.size() != tables->itemOrder.size() || tables->growthSeconds.empty() ||
        tables->points.empty() || tables->postcards.empty()) {
      std::abort();
    }
    for (const auto seconds : tables->growthSeconds) {
      if (seconds <= 0) {
        std::abort();
      }
    }
  } catch (const content::FormatError&) {
  } catch (const std::runtime_error&) {
  }
  return 0;
}
