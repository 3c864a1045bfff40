/*
 * Checks how the SDK data reads the server's Facebook replies and what it keeps when a reply is
 * refused or broken. An info reply replaces the whole record, while share and invite replies
 * change parts of the record already loaded, so most tests load kInfoReply first. The record then
 * gives the tips count, and the two reminder flags beside it are set from the later replies.
 * Refusals and unreadable replies differ: a refusal returns normally, while text that can't be
 * read throws std::invalid_argument. What is left unchanged after each depends on the order in
 * which the parts of a reply are handled.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/LogCapture.h"
#include "game/sdk/facebook/QuorFBData.h"
#include "game/sdk/store/QuorSDKData.h"

namespace {

using QuorSDK::FBInviteData;
using QuorSDK::QuorFBData;
using QuorSDK::QuorSDKData;

// An FBInfo.php reply as the server sends it. The invite keys are deliberately out of
// alphabetical order: the rows must keep the reply's order.
constexpr const char* kInfoReply = R"({
  "errCode": 0, "tIsNeedShow": 1, "tInviteMsg": "Come and play",
  "fbShowData": {"tShareUrl": "http://127.0.0.1/share", "tPictureUrl": "http://127.0.0.1/pic.png",
                 "tMailRewardId": "fbshare", "tShareNum": 3, "tIsGetReward": 0},
  "fbInviteData": {"invateNum": "4", "tMaxInvateNum": "30",
                   "invateData": {"zeta": {"tTitle": "Invite 5", "tDesc": "five friends", "isGetReward": 0},
                                  "alpha": {"tTitle": "Invite 10", "tDesc": "ten friends", "isGetReward": 1},
                                  "mid": {"tTitle": "Invite 30", "tDesc": "thirty", "isGetReward": "0"}}}})";

// The SDK data is one shared instance, so it is reset both before and after each test. Otherwise a
// loaded record or a reminder flag would carry over into the next test.
class QuorFBDataTest : public ::testing::Test {
protected:
  QuorFBDataTest() { QuorSDKData::ResetInstance(); }
  ~QuorFBDataTest() override { QuorSDKData::ResetInstance(); }

  static QuorSDKData& Data() { return QuorSDKData::Instance(); }
  static const QuorFBData& FB() { return Data().mQuorFBData; }

  // Lists the invite ids in the order the record holds them. They are not sorted, so the tests can
  // check the order of the rows as well as their content.
  static std::vector<std::string> Ids()
  {
    std::vector<std::string> ids;
    for (const FBInviteData& invite : FB().fbInviteDataList) {
      ids.push_back(invite.tId);
    }
    return ids;
  }

  // Builds an accepted invite reply with the single reward b, already received. The extra text is
  // placed after fbInviteData and before the last brace, so it must be empty or begin with a
  // comma.
  static std::string InviteReply(int invited, const std::string& extra)
  {
    return R"({"errCode":0,"fbInviteData":{"invateNum":")" + std::to_string(invited) +
           R"(","tMaxInvateNum":"30","invateData":{"b":{"tTitle":"B","tDesc":"","isGetReward":1}}})" + extra +
           "}";
  }

  base::LogCapture log;
};

TEST_F(QuorFBDataTest, LoadsTheWholeReplyWithTheInviteRewardsInReplyOrder)
{
  Data().LoadFBData(kInfoReply);

  EXPECT_EQ(FB().tIsNeedShow, 1);
  EXPECT_EQ(FB().tInviteMsg, "Come and play");
  EXPECT_EQ(FB().fbShowData.tShareUrl, "http://127.0.0.1/share");
  EXPECT_EQ(FB().fbShowData.tPictureUrl, "http://127.0.0.1/pic.png");
  EXPECT_EQ(FB().fbShowData.tMailRewardId, "fbshare");
  EXPECT_EQ(FB().fbShowData.tShareNum, 3);
  EXPECT_EQ(FB().fbShowData.tIsGetReward, 0);
  EXPECT_EQ(FB().inviteNum, 4);
  EXPECT_EQ(FB().tMaxInvateNum, 30);
  // Sorted keys would give alpha, mid, zeta, so this fails if the reply passes through a container
  // that orders by key.
  EXPECT_EQ(Ids(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  ASSERT_EQ(FB().fbInviteDataList.size(), 3u);
  EXPECT_EQ(FB().fbInviteDataList[1].tTitle, "Invite 10");
  EXPECT_EQ(FB().fbInviteDataList[1].tDesc, "ten friends");
  EXPECT_EQ(FB().fbInviteDataList[1].isGetReward, 1);
  // A count sent as text maps like a number.
  EXPECT_EQ(FB().fbInviteDataList[2].isGetReward, 0);
  // One share reward and two invite rewards are still to be received.
  EXPECT_EQ(FB().GetTipsNum(), 3);
}

TEST_F(QuorFBDataTest, ARefusedOrBrokenInfoReplyKeepsThePreviousData)
{
  Data().LoadFBData(kInfoReply);
  const std::vector<std::string> before = Ids();

  // Both refusals return without throwing. The second sends its code as the text "7", which must
  // count as a refusal just like a number.
  Data().LoadFBData(R"({"errCode": 5, "errMsg": "no role"})");
  Data().LoadFBData(R"({"errCode": "7"})");
  EXPECT_EQ(Ids(), before);
  EXPECT_EQ(FB().tInviteMsg, "Come and play");

  // Read failures throw before anything is replaced.
  for (const char* broken :
       {"", "not json", "[1,2]", R"({"errCode":0})",
        R"({"errCode":0,"fbInviteData":{"invateNum":"x","tMaxInvateNum":"1"}})",
        R"({"errCode":0,"tIsNeedShow":{},"fbInviteData":{"invateNum":"1","tMaxInvateNum":"1"}})",
        R"({"errCode":0,"fbInviteData":{"invateNum":"1","tMaxInvateNum":"1","invateData":[3]}})"}) {
    // The broken replies cover empty text, text that is not JSON, a list at the top, missing
    // invite data, a count that is not a number, an object where a number belongs, and an invite
    // list with a bare number in it.
    EXPECT_THROW(Data().LoadFBData(broken), std::invalid_argument) << broken;
  }
  EXPECT_EQ(Ids(), before);
  EXPECT_EQ(FB().inviteNum, 4);
}

TEST_F(QuorFBDataTest, NullInviteDataGivesAnEmptyList)
{
  Data().LoadFBData(kInfoReply);
  // A null invateData is a valid way to say there are no invites, unlike the list holding a 3
  // above, which throws.
  Data().LoadFBData(R"({"errCode":0,"tIsNeedShow":0,"fbInviteData":{"invateNum":"0","tMaxInvateNum":"30",
                        "invateData":null}})");
  EXPECT_TRUE(FB().fbInviteDataList.empty());
  EXPECT_EQ(FB().tMaxInvateNum, 30);
  // A new record: members the reply leaves out are back to their defaults.
  EXPECT_EQ(FB().tInviteMsg, "");
  EXPECT_EQ(FB().fbShowData.tShareUrl, "");
}

TEST_F(QuorFBDataTest, TipsCountTheShareRewardAndTheInvitesNotYetReceived)
{
  QuorFBData data;
  EXPECT_EQ(data.GetTipsNum(), 1) << "the empty record still offers the share reward";
  // Invite a is not received and counts 1, invite b is received and counts 0. With the share
  // reward that makes 2, and 1 once the share reward is received too.
  data.fbInviteDataList = {FBInviteData{"a", "", "", 0}, FBInviteData{"b", "", "", 1}};
  EXPECT_EQ(data.CanShareRewardNum(), 1);
  EXPECT_EQ(data.RequestCanGetRewardNum(), 1);
  EXPECT_EQ(data.GetTipsNum(), 2);
  data.fbShowData.tIsGetReward = 1;
  EXPECT_EQ(data.GetTipsNum(), 1);
}

TEST_F(QuorFBDataTest, ShareReplyUpdatesTheCountsAndTheRewardReminder)
{
  struct Case {
    const char* remind;  // the member as JSON text, nullptr: absent
    bool before;
    bool after;
  };
  // A 1 sets the reminder, as text or as a number. A "0" leaves it as it was, so true stays true
  // and false stays false. Only an absent or null member clears it, which is why the table needs
  // the state before as well as after.
  const Case cases[] = {
      {R"("1")", false, true},  {"1", false, true},     {R"("0")", true, true},
      {R"("0")", false, false}, {nullptr, true, false}, {"null", true, false},
  };
  for (const Case& c : cases) {
    // The info reply is loaded again for each row, which puts the share reward back to 0 and the
    // share count back to 3 before the reply changes them.
    Data().LoadFBData(kInfoReply);
    Data().isNeedTipsGetReward = Data().isShowFbReward = c.before;
    std::string reply = R"({"errCode":0,"tIsGetReward":1,"tShareNum":"4")";
    if (c.remind != nullptr) {
      reply += std::string(R"(,"isNeedRemindReward":)") + c.remind;
    }
    Data().RefreshFBShareData(reply + "}");
    const std::string label = c.remind == nullptr ? "absent" : c.remind;
    EXPECT_EQ(Data().isNeedTipsGetReward, c.after) << label;
    EXPECT_EQ(Data().isShowFbReward, c.after) << label;
    EXPECT_EQ(FB().fbShowData.tIsGetReward, 1);
    EXPECT_EQ(FB().fbShowData.tShareNum, 4);
    // The received share reward no longer counts.
    EXPECT_EQ(FB().GetTipsNum(), 2);
  }
}

TEST_F(QuorFBDataTest, RefusedShareReplyKeepsTheCountsButStillSetsTheReminder)
{
  Data().LoadFBData(kInfoReply);
  // The error code guards only the counts. The reminder is handled for refused replies too, so it
  // is set here while the reward and the share count stay as loaded.
  Data().RefreshFBShareData(R"({"errCode":3,"isNeedRemindReward":"1"})");
  EXPECT_EQ(FB().fbShowData.tIsGetReward, 0);
  EXPECT_EQ(FB().fbShowData.tShareNum, 3);
  EXPECT_TRUE(Data().isNeedTipsGetReward);

  // tShareNum is missing, so the read fails although tIsGetReward is there. Both values must be
  // read before either is stored, or the reward would already be 1.
  EXPECT_THROW(Data().RefreshFBShareData(R"({"errCode":0,"tIsGetReward":1})"), std::invalid_argument);
  EXPECT_EQ(FB().fbShowData.tIsGetReward, 0) << "a half-read reply changes nothing";
  EXPECT_THROW(Data().RefreshFBShareData("{"), std::invalid_argument);
}

TEST_F(QuorFBDataTest, InviteReplyRefillsTheListAndSetsTheReminder)
{
  Data().LoadFBData(kInfoReply);
  // The old three rows are replaced, not added to, and the count moves from 4 to 6.
  Data().RereshFBInviteData(InviteReply(6, R"(,"isNeedRemindReward":"1")"));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(FB().inviteNum, 6);
  EXPECT_EQ(FB().tMaxInvateNum, 30);
  EXPECT_TRUE(Data().isNeedTipsGetReward);

  // This reply has no reminder member, and that clears the flag the reply before it had set.
  Data().RereshFBInviteData(InviteReply(7, ""));
  EXPECT_FALSE(Data().isNeedTipsGetReward);
  EXPECT_FALSE(Data().isShowFbReward);
}

TEST_F(QuorFBDataTest, InviteReplyWithoutTheCountEmptiesTheListThenFails)
{
  Data().LoadFBData(kInfoReply);
  Data().isNeedTipsGetReward = true;
  // A refusal carries no invite data: the handling stops with the list already emptied.
  EXPECT_THROW(Data().RereshFBInviteData(R"({"errCode":2,"errMsg":"bad friends"})"), std::invalid_argument);
  EXPECT_TRUE(FB().fbInviteDataList.empty());
  EXPECT_EQ(FB().inviteNum, 4);
  EXPECT_TRUE(Data().isNeedTipsGetReward) << "the reminder is not reached";

  Data().LoadFBData(kInfoReply);
  // With a count but a refusal, the list stays empty and the count follows the reply.
  Data().RereshFBInviteData(R"({"errCode":2,"fbInviteData":{"invateNum":"9"}})");
  EXPECT_TRUE(FB().fbInviteDataList.empty());
  EXPECT_EQ(FB().inviteNum, 9);
}

}  // namespace
