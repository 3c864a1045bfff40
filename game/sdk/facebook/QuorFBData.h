#pragma once
// The player's Facebook reward data as the SDK server reports it: the share reward and
// the invite rewards (in reply order). Plain values; the counts are what the game is told
// as its pending reward number. Parsing lives in QuorSDKData (LoadFBData and friends).
#include <string>
#include <vector>

namespace QuorSDK {

struct FbShareData {
  std::string tShareUrl;
  std::string tPictureUrl;
  std::string tMailRewardId;
  int tShareNum = 0;
  int tIsGetReward = 0;  // 0: the share reward is still to be received
};

struct FBInviteData {
  std::string tId;  // the key of the reward in the reply
  std::string tTitle;
  std::string tDesc;
  int isGetReward = 0;  // 1: received
};

struct QuorFBData {
  int tIsNeedShow = 0;
  int inviteNum = 0;
  int tMaxInvateNum = 0;
  std::string tInviteMsg;
  FbShareData fbShowData;
  std::vector<FBInviteData> fbInviteDataList;

  // 1 while the share reward is not received, else 0.
  int CanShareRewardNum() const;
  // The invite rewards not yet received.
  int RequestCanGetRewardNum() const;
  int GetTipsNum() const { return CanShareRewardNum() + RequestCanGetRewardNum(); }
};

}  // namespace QuorSDK
