// The Facebook reward replies come from the SDK server: any text must either be read or
// be refused with std::invalid_argument, never crash, and what was read must hold
// together (counts within the list, the list no longer than the text could describe).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "base/Log.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/facebook/QuorFBData.h"
#include "game/sdk/store/QuorSDKData.h"

namespace {

void Check(const QuorSDK::QuorFBData& data, std::size_t size)
{
  const int pending = data.RequestCanGetRewardNum();
  if (pending < 0 || static_cast<std::size_t>(pending) > data.fbInviteDataList.size() ||
      data.fbInviteDataList.size() > size || data.GetTipsNum() != data.CanShareRewardNum() + pending) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const bool quiet = [] {
    base::Log::SetStandardError(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  QuorSDK::QuorSDKData& sdk = QuorSDK::QuorSDKData::Instance();
  using Read = void (QuorSDK::QuorSDKData::*)(std::string_view);
  for (Read read : {static_cast<Read>(&QuorSDK::QuorSDKData::LoadFBData),
                    static_cast<Read>(&QuorSDK::QuorSDKData::RefreshFBShareData),
                    static_cast<Read>(&QuorSDK::QuorSDKData::RereshFBInviteData)}) {
    try {
      (sdk.*read)(text);
    } catch (const std::invalid_argument&) {
    }
    Check(sdk.mQuorFBData, size);
  }
  return 0;
}
