// The account window reads the SDK server's login, bind and password replies: any text must
// be read or refused with std::invalid_argument, never crash, and what was read must hold
// together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "game/sdk/window/QuorAccountManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const QuorSDK::QuorAccountManager::AccountReply reply = QuorSDK::QuorAccountManager::ReadAccountReply(text);
    if (reply.Accepted() != (reply.errCode == "0")) {
      std::abort();
    }
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
