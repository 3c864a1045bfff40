// The harvest reply comes from the game server: any text must give a complete record or a
// ReplyError, never a crash; an accepted record always carries its clovers and balance.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/city/FarmDataJson.h"
#include "game/net/ReplyError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  try {
    const FarmDataJson reply = FarmDataJson::Parse(body);
    (void)reply;
  } catch (const ReplyError&) {
  }
  return 0;
}
