/*
 * Turns received flags into pending reward counts: only 0 counts as pending, so invites flagged 0,
 * 1, 0 give 2.
 */
#include "game/sdk/facebook/QuorFBData.h"

#include <algorithm>

namespace QuorSDK {

int QuorFBData::CanShareRewardNum() const { return fbShowData.tIsGetReward == 0 ? 1 : 0; }

int QuorFBData::RequestCanGetRewardNum() const
{
  return static_cast<int>(std::count_if(fbInviteDataList.begin(), fbInviteDataList.end(),
                                        [](const FBInviteData& invite) { return invite.isGetReward == 0; }));
}

}  // namespace QuorSDK
