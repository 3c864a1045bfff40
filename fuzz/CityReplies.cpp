// The replies of the shop and the collection book come from the game server: any text must
// give a complete record or a ReplyError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/city/BuyItemJson.h"
#include "game/city/TujianJson.h"
#include "game/net/ReplyError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  try {
    const BuyItemJson reply = BuyItemJson::Parse(body);
    (void)reply;
  } catch (const ReplyError&) {
  }
  try {
    const TujianJson reply = TujianJson::Parse(body);
    (void)reply;
  } catch (const ReplyError&) {
  }
  return 0;
}
