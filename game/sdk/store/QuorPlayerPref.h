#pragma once
// The SDK's keys in the engine's preference store. Needs engine::Services' preference
// store (EngineError without it); store failures propagate as EngineError.
#include <string>
#include <string_view>

namespace QuorSDK {

class QuorPlayerPref {
public:
  static constexpr std::string_view kAccountInfo = "AccountHistory";

  // The stored history text; empty when absent.
  static std::string GetAccountInfo();
  static void SetAccountInfo(std::string_view text);
};

}  // namespace QuorSDK
