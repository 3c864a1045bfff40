// Reply bodies come from the game server: any text must give a complete record or a
// ReplyError, never a crash or a record with a missing shared part.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/model/LoginData.h"
#include "game/model/errorCodeJson.h"
#include "game/net/ReplyError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  try {
    const errorCodeJson error = errorCodeJson::Parse(body);
    (void)error;
  } catch (const ReplyError&) {
  }
  try {
    const LoginData reply = LoginData::Parse(body);
    if (reply.account == nullptr || reply.postCard == nullptr) {
      std::abort();
    }
  } catch (const ReplyError&) {
  }
  return 0;
}
