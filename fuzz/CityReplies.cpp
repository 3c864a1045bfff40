// The replies of the shop, the collection book and the farm come from the game server: any
// text must give a complete record or a ReplyError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/city/BuyItemJson.h"
#include "game/city/FarmDataJson.h"
#include "game/city/TujianJson.h"
#include "game/net/ReplyError.h"

namespace {

template <class Record>
void ReadAs(std::string_view body)
{
  try {
    const Record reply = Record::Parse(body);
    (void)reply;
  } catch (const ReplyError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  ReadAs<BuyItemJson>(body);
  ReadAs<TujianJson>(body);
  ReadAs<FarmDataJson>(body);
  return 0;
}
