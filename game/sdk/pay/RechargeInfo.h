#pragma once
// A recharge stage of the store path: its stage number, the channel's recharge id and its
// name. Declared for QuorSDKData::rechargeInfos; no flow of this build fills it.
#include <string>
#include <utility>

namespace QuorSDK {

struct RechargeInfo {
  RechargeInfo() = default;
  RechargeInfo(int stageId, std::string rechargeId, std::string name)
      : tStageId(stageId), tRechargeId(std::move(rechargeId)), tName(std::move(name))
  {
  }

  int tStageId = 0;
  std::string tRechargeId;
  std::string tName;
};

}  // namespace QuorSDK
