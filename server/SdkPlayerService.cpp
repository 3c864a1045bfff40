/*
 * Answers the SDK's form posts for one player role and turns stored records into the JSON the SDK
 * expects. Register ties each path to a method. Most methods first pass the form through Role,
 * which refuses the request or yields the role key, then read or write through records_, and
 * finally add their fields to the reply from Ok. RoleLvUp instead checks the key itself and leaves
 * the session test to the store. The service keeps no per-player state of its own, so everything
 * that must survive a request lives in the database.
 */
#include "server/SdkPlayerService.h"

#include <array>
#include <stdexcept>

#include "server/AccountStore.h"
#include "server/FacebookText.h"
#include "server/RequestError.h"
#include "server/Router.h"

namespace server {

namespace {

struct InviteReward {
  const char* id;
  // The goal counts as reached from this many recorded friends on; InviteData and RewardsReached
  // both test it with >=.
  std::int64_t friends;
  const char* title;
  const char* description;
};

// The invite rewards, smallest goal first; the last goal is the one shown as the target.
constexpr std::array<InviteReward, 3> kInviteRewards = {{
    {"invite1", 1, "Invite 1 friend", "Invite a friend to travel with your pet."},
    {"invite5", 5, "Invite 5 friends", "Invite five friends to travel with your pet."},
    {"invite10", 10, "Invite 10 friends", "Invite ten friends to travel with your pet."},
}};

// Gives the number of goals a count has reached, so that two counts can be compared: 4 friends
// give 1, 5 give 2, and 10 or more give 3.
int RewardsReached(std::int64_t count)
{
  int reached = 0;
  for (const InviteReward& reward : kInviteRewards) {
    reached += count >= reward.friends ? 1 : 0;
  }
  return reached;
}

nlohmann::json Ok()
{
  // Each inner pair starts with a string, so nlohmann::json builds an object here rather than an
  // array of arrays.
  return {{"errCode", 0}, {"errMsg", ""}};
}

}  // namespace

SdkPlayerService::SdkPlayerService(const ServiceContext& context)
    : context_(context), guard_(context.sdkKey), records_(context.database)
{
}

void SdkPlayerService::Register(Router& router)
{
  // Wraps a member function as a route handler. The handler keeps the this pointer, so the service
  // must outlive the router's use of it.
  const auto bind = [this](auto method) {
    return [this, method](const Request& request) {
      return (this->*method)(request);
    };
  };
  router.Add(Router::kPost, "/sdk/FBInfo.php", bind(&SdkPlayerService::FBInfo));
  router.Add(Router::kPost, "/sdk/FBShare.php", bind(&SdkPlayerService::FBShare));
  router.Add(Router::kPost, "/sdk/FBInvite.php", bind(&SdkPlayerService::FBInvite));
  router.Add(Router::kPost, "/sdk/FiveStarInfo.php", bind(&SdkPlayerService::FiveStarInfo));
  router.Add(Router::kPost, "/sdk/FiveStarOpen.php", bind(&SdkPlayerService::FiveStarOpen));
  router.Add(Router::kPost, "/sdk/PayReq.php", bind(&SdkPlayerService::PayReq));
  router.Add(Router::kPost, "/sdk/RoleEnter.php", bind(&SdkPlayerService::RoleEnter));
  router.Add(Router::kPost, "/sdk/RoleLvUp.php", bind(&SdkPlayerService::RoleLvUp));
}

SdkRecordStore::RoleKey SdkPlayerService::Role(const Form& form) const
{
  // The key check comes first, and the device it returns is what the account's session is then
  // matched against. A failure at any step leaves by exception, before the caller has touched a
  // record.
  const std::string device = guard_.Check(form);
  const std::int64_t accountId = SdkGuard::AccountId(form);
  context_.accounts.RequireDeviceSession(accountId, device);
  return {accountId, form.RequireBounded("tUserId"), form.RequireBounded("tServerId")};
}

// Whether a reward is reached is worked out from the count each time and not stored. A count of 5
// marks invite1 and invite5 with 1 and invite10 with 0, while tMaxInvateNum stays "10".
nlohmann::json SdkPlayerService::InviteData(const SdkRecordStore::RoleKey&, std::int64_t count) const
{
  nlohmann::json rewards = nlohmann::json::object();
  for (const InviteReward& reward : kInviteRewards) {
    rewards[reward.id] = {{"tTitle", reward.title},
                          {"tDesc", reward.description},
                          {"isGetReward", count >= reward.friends ? 1 : 0}};
  }
  // The SDK reads both counts as text.
  return {{"invateNum", std::to_string(count)},
          {"tMaxInvateNum", std::to_string(kInviteRewards.back().friends)},
          {"invateData", rewards}};
}

nlohmann::json SdkPlayerService::FBInfo(const Request& request)
{
  const auto role = Role(request.form);
  const SdkRecordStore::Share share = records_.ShareOf(role);
  nlohmann::json reply = Ok();
  // Without a page to share the game has nothing to offer behind its Facebook entry.
  reply["tIsNeedShow"] = context_.config.shareUrl.empty() ? 0 : 1;
  reply["tInviteMsg"] = context_.config.inviteMessage;
  reply["fbShowData"] = {{"tShareUrl", context_.config.shareUrl},
                         {"tPictureUrl", context_.config.sharePictureUrl},
                         {"tMailRewardId", "fbshare"},
                         {"tShareNum", share.count},
                         {"tIsGetReward", share.rewarded ? 1 : 0}};
  // The count is read fresh, so this block has the same shape and meaning as the one FBInvite
  // returns.
  reply["fbInviteData"] = InviteData(role, records_.InviteCount(role));
  return reply;
}

nlohmann::json SdkPlayerService::FBShare(const Request& request)
{
  const SdkRecordStore::Share share = records_.RecordShare(Role(request.form));
  nlohmann::json reply = Ok();
  reply["tIsGetReward"] = share.rewarded ? 1 : 0;
  // The share count is text in this reply but a number in FBInfo, whereas tIsGetReward is a number
  // in both.
  reply["tShareNum"] = std::to_string(share.count);
  // Only the share that earned the reward answers "1"; later shares answer "0" although
  // tIsGetReward stays 1.
  reply["isNeedRemindReward"] = share.newlyRewarded ? "1" : "0";
  return reply;
}

nlohmann::json SdkPlayerService::FBInvite(const Request& request)
{
  const auto role = Role(request.form);
  std::vector<std::string> friends;
  // The list is parsed before anything is stored, so a malformed one records no friend at all. The
  // parser's message goes into the error's detail, apart from the general text.
  try {
    friends = FacebookText::FriendIds(request.form.Require("tInviteFriend"));
  } catch (const std::invalid_argument& failure) {
    throw RequestError(ErrorCode::kBadField, "The invitation could not be counted.",
                       std::string("tInviteFriend: ") + failure.what());
  }
  // Read before the insert, because RecordInvites returns only the new total.
  const std::int64_t before = records_.InviteCount(role);
  const std::int64_t after = records_.RecordInvites(role, friends);
  nlohmann::json reply = Ok();
  reply["fbInviteData"] = InviteData(role, after);
  // The reminder is due when this request crossed a goal. Going from 4 to 5 friends raises the
  // reached goals from 1 to 2 and gives "1"; going from 5 to 7 leaves them at 2 and gives "0".
  reply["isNeedRemindReward"] = RewardsReached(after) > RewardsReached(before) ? "1" : "0";
  return reply;
}

nlohmann::json SdkPlayerService::FiveStarInfo(const Request& request)
{
  const bool opened = records_.RatingOpened(Role(request.form));
  nlohmann::json reply = Ok();
  // The two flags are opposites: the prompt is offered until FiveStarOpen has recorded it as
  // opened for this role.
  reply["isNeedShow"] = opened ? 0 : 1;
  reply["status"] = opened ? 1 : 0;
  return reply;
}

nlohmann::json SdkPlayerService::FiveStarOpen(const Request& request)
{
  records_.OpenRating(Role(request.form));
  nlohmann::json reply = Ok();
  reply["isNeedShow"] = 0;
  reply["status"] = 1;
  return reply;
}

nlohmann::json SdkPlayerService::PayReq(const Request& request)
{
  const Form& form = request.form;
  SdkRecordStore::Order order;
  // Role throws for a refused request, so no order row is created for it.
  order.role = Role(form);
  order.stageId = form.RequireInt("tStageId", 1, 2147483647);
  order.payChannel = form.RequireInt("tPayChannel", 0, 1000000);
  order.extra = form.GetBounded("tExtra1");
  order.clientTime = form.GetBounded("tTime");
  order.nickName = form.GetBounded("tNickName");
  order.level = form.GetBounded("tLv");
  const std::string orderId = records_.CreateOrder(order);
  std::string package = form.GetBounded("tPacketName");
  if (package.empty()) {
    package = "lumo";
  }
  nlohmann::json reply = Ok();
  reply["extra"] = order.extra;
  reply["tCallBackUrl"] = context_.SdkUrl() + "PayNotify.php";
  // With no package name sent, stage 3 gives "lumo.stage3".
  reply["tChannelConfig"] = package + ".stage" + std::to_string(order.stageId);
  reply["tOrderId"] = orderId;
  return reply;
}

nlohmann::json SdkPlayerService::RoleEnter(const Request& request)
{
  const Form& form = request.form;
  // All arguments are evaluated before EnterRole runs, so a request that Role refuses writes
  // nothing.
  records_.EnterRole(Role(form), form.GetBounded("tName"), form.GetBounded("tLv"));
  return Ok();
}

nlohmann::json SdkPlayerService::RoleLvUp(const Request& request)
{
  const Form& form = request.form;
  // This page reads no account id, so Role cannot be used. The checked device goes to LevelUp,
  // which finds the accounts with a live session on it.
  const std::string device = guard_.Check(form);
  records_.LevelUp(form.RequireBounded("tUserId"), device, form.RequireBounded("tLv"));
  return Ok();
}

}  // namespace server
