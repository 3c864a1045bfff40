// A channel SDK's login result comes from the native plugin and the pay reply from the SDK
// server: any text must be read or refused with std::invalid_argument, never crash, and
// what was read must hold together.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "game/sdk/core/SdkBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const QuorSDK::SdkBridge::PayReply order = QuorSDK::SdkBridge::ReadPayReply(text);
    if (!std::isfinite(order.price) || (!order.accepted && !order.rechargeId.empty())) {
      std::abort();
    }
  } catch (const std::invalid_argument&) {
  }
  try {
    const QuorSDK::SdkBridge::ChannelLogin login = QuorSDK::SdkBridge::ReadChannelLogin(text);
    if (login.userId && login.userId->size() > size) {
      std::abort();
    }
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
