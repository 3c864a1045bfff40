// The SDK pages that act for a logged-in account: Facebook rewards, rating, pay orders and
// role reports, through HTTP.
#include <string>

#include "server/ServerFixture.h"

namespace lumo::test {
namespace {

class SdkPlayerPagesTest : public ServerFixture {
protected:
  void SetUp() override
  {
    ServerFixture::SetUp();
    if (IsSkipped()) {
      return;
    }
    Config().shareUrl = "http://127.0.0.1:1/share";
    Start();
    const auto login = Post("/sdk/QuickLogin.php", Sdk({}, "phone-a"));
    ASSERT_EQ(login["errCode"], 0);
    accountId_ = login["tAccountId"].get<std::string>();
  }

  // A page's form for the role (account, user 900, server 1) from `device`.
  Fields Role(Fields own, const std::string& device = "phone-a") const
  {
    own.emplace("tAccountId", accountId_);
    own.emplace("tUserId", "900");
    own.emplace("tServerId", "1");
    return Sdk(own, device);
  }

  int CountRows(const std::string& table) { return std::stoi(StoreRows("SELECT COUNT(*) FROM " + table).at(0)); }

  std::string accountId_;
};

TEST_P(SdkPlayerPagesTest, AccountPagesNeedALiveSessionOfThatAccountOnTheDevice)
{
  const char* const pages[] = {"/sdk/FBInfo.php",       "/sdk/FBShare.php",      "/sdk/FBInvite.php",
                               "/sdk/FiveStarInfo.php", "/sdk/FiveStarOpen.php", "/sdk/PayReq.php",
                               "/sdk/RoleEnter.php"};
  const Fields own{{"tInviteFriend", "f1"}, {"tStageId", "3"}, {"tPayChannel", "1"}};
  for (const char* page : pages) {
    EXPECT_EQ(Post(page, Role(own, "phone-b"))["errCode"], Code(server::ErrorCode::kNoSession))
        << page << ": another device";
    Fields otherAccount = Role(own);
    otherAccount["tAccountId"] = std::to_string(std::stoll(accountId_) + 1);
    EXPECT_EQ(Post(page, otherAccount)["errCode"], Code(server::ErrorCode::kNoSession))
        << page << ": another account";
    Fields noAccount = Role(own);
    noAccount["tAccountId"] = "first";
    EXPECT_EQ(Post(page, noAccount)["errCode"], Code(server::ErrorCode::kBadField))
        << page << ": not an account id";
    EXPECT_EQ(Post(page, Role(own))["errCode"], 0) << page;
  }
}

TEST_P(SdkPlayerPagesTest, FirstShareEarnsTheRewardOnce)
{
  auto info = Post("/sdk/FBInfo.php", Role({}));
  ASSERT_EQ(info["errCode"], 0);
  EXPECT_EQ(info["tIsNeedShow"], 1);
  EXPECT_EQ(info["fbShowData"]["tIsGetReward"], 0);
  EXPECT_EQ(info["fbShowData"]["tShareNum"], 0);
  EXPECT_EQ(info["fbInviteData"]["invateNum"], "0");

  const auto first = Post("/sdk/FBShare.php", Role({}));
  EXPECT_EQ(first["tIsGetReward"], 1);
  EXPECT_EQ(first["tShareNum"], "1");
  EXPECT_EQ(first["isNeedRemindReward"], "1");
  const auto second = Post("/sdk/FBShare.php", Role({}));
  EXPECT_EQ(second["tShareNum"], "2");
  EXPECT_EQ(second["isNeedRemindReward"], "0");

  info = Post("/sdk/FBInfo.php", Role({}));
  EXPECT_EQ(info["fbShowData"]["tIsGetReward"], 1);
  EXPECT_EQ(info["fbShowData"]["tShareNum"], 2);
}

TEST_P(SdkPlayerPagesTest, InvitesCountDistinctFriendsAndRemindOnANewGoal)
{
  const auto invite = [&](const std::string& friends) {
    return Post("/sdk/FBInvite.php", Role({{"tInviteFriend", friends}}));
  };
  auto reply = invite("f1, f2");
  EXPECT_EQ(reply["fbInviteData"]["invateNum"], "2");
  EXPECT_EQ(reply["isNeedRemindReward"], "1");
  EXPECT_EQ(reply["fbInviteData"]["invateData"]["invite1"]["isGetReward"], 1);
  EXPECT_EQ(reply["fbInviteData"]["invateData"]["invite5"]["isGetReward"], 0);

  reply = invite(R"(["f2","f3"])");
  EXPECT_EQ(reply["fbInviteData"]["invateNum"], "3");
  EXPECT_EQ(reply["isNeedRemindReward"], "0");
  reply = invite(R"({"request":"r1","to":["f4",5]})");
  EXPECT_EQ(reply["fbInviteData"]["invateNum"], "5");
  EXPECT_EQ(reply["isNeedRemindReward"], "1");
  EXPECT_EQ(reply["fbInviteData"]["tMaxInvateNum"], "10");

  for (const char* bad : {"", "f1,,f2", "[]", R"({"to":"f1"})", "[{}]", "f 1"}) {
    EXPECT_EQ(invite(bad)["errCode"], Code(server::ErrorCode::kBadField)) << bad;
  }
  EXPECT_EQ(Post("/sdk/FBInfo.php", Role({}))["fbInviteData"]["invateNum"], "5");
}

TEST_P(SdkPlayerPagesTest, RatingPromptStopsOnceOpened)
{
  auto info = Post("/sdk/FiveStarInfo.php", Role({}));
  EXPECT_EQ(info["isNeedShow"], 1);
  EXPECT_EQ(info["status"], 0);
  EXPECT_EQ(Post("/sdk/FiveStarOpen.php", Role({}))["status"], 1);
  info = Post("/sdk/FiveStarInfo.php", Role({}));
  EXPECT_EQ(info["isNeedShow"], 0);
  EXPECT_EQ(info["status"], 1);
  // Per role: the same account on another server is asked again.
  Fields otherServer = Role({});
  otherServer["tServerId"] = "2";
  EXPECT_EQ(Post("/sdk/FiveStarInfo.php", otherServer)["isNeedShow"], 1);
}

TEST_P(SdkPlayerPagesTest, PayRequestsRecordAnOrderAndNameTheProduct)
{
  const Fields order{{"tExtra1", "1t900t3"}, {"tTime", "1700000000000"}, {"tPayChannel", "7"},
                     {"tStageId", "3"},      {"tNickName", "Pat"},       {"tLv", "1"}};
  const auto reply = Post("/sdk/PayReq.php", Role(order));
  ASSERT_EQ(reply["errCode"], 0);
  EXPECT_EQ(reply["extra"], "1t900t3");
  EXPECT_EQ(reply["tChannelConfig"], "com.marlow.pql.stage3");
  EXPECT_TRUE(reply.contains("tCallBackUrl"));
  EXPECT_NE(Post("/sdk/PayReq.php", Role(order))["tOrderId"], reply["tOrderId"]);
  EXPECT_EQ(CountRows("sdk_orders"), 2);

  const std::pair<std::string, std::string> badFields[] = {
      {"tStageId", "0"}, {"tStageId", "three"}, {"tPayChannel", ""}, {"tExtra1", std::string(300, 'x')}};
  for (const auto& [field, value] : badFields) {
    Fields bad = Role(order);
    bad[field] = value;
    EXPECT_EQ(Post("/sdk/PayReq.php", bad)["errCode"], Code(server::ErrorCode::kBadField))
        << field << "=" << value.substr(0, 10);
  }
  EXPECT_EQ(CountRows("sdk_orders"), 2);
}

TEST_P(SdkPlayerPagesTest, RoleReportsAreKeptAndLevelsFollow)
{
  const Fields levelUp{{"tLv", "10"}, {"tUserId", "900"}};
  EXPECT_EQ(Post("/sdk/RoleLvUp.php", Sdk(levelUp, "phone-a"))["errCode"],
            Code(server::ErrorCode::kUnknownRole))
      << "no role yet";
  EXPECT_EQ(Post("/sdk/RoleEnter.php", Role({{"tName", "Pat"}, {"tLv", "1"}}))["errCode"], 0);
  EXPECT_EQ(Post("/sdk/RoleEnter.php", Role({{"tName", "Pat"}, {"tLv", "2"}}))["errCode"], 0);
  EXPECT_EQ(CountRows("sdk_roles"), 1);
  EXPECT_EQ(Post("/sdk/RoleLvUp.php", Sdk(levelUp, "phone-a"))["errCode"], 0);
  EXPECT_EQ(Post("/sdk/RoleLvUp.php", Sdk(levelUp, "phone-b"))["errCode"],
            Code(server::ErrorCode::kUnknownRole))
      << "not this device's role";
  EXPECT_EQ(Post("/sdk/RoleLvUp.php", Sdk({{"tUserId", "900"}}, "phone-a"))["errCode"],
            Code(server::ErrorCode::kBadField));
}

LUMO_ON_EVERY_STORE(SdkPlayerPagesTest);

}  // namespace
}  // namespace lumo::test
