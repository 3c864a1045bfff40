/*
 * Checks how LoginData and errorCodeJson turn a server's JSON body into typed records. One full
 * sample reply feeds both the test that reads its members and the test that copies the record,
 * while the others use short bodies written inline. Parse either returns a record, with defaults
 * standing in for absent optional members, or throws ReplyError. The tests share nothing but the
 * constant sample text, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/model/LoginData.h"
#include "game/model/errorCodeJson.h"
#include "game/net/ReplyError.h"

namespace {

// The account's id, diamond, inTravel and channel are JSON texts, while the farm, item and travel
// members checked below are mostly numbers; the expectations rely on that split. The account has
// no device, which the default-value check needs, and extraMember must simply not make Parse
// throw.
constexpr const char* kLoginReply = R"({
  "userID": "u-17", "errCode": 0, "inTravel_old": 1, "diamondAdd": 30,
  "account": {"id": "1001", "diamond": "250", "session": "s-abc", "name": "Mia", "babyName": "",
              "inTravel": "1", "channel": "7", "extraMember": 5},
  "farm": [{"id": 1, "level": 2, "farm_time": 1700000000}, {"id": 2, "level": 1, "farm_time": 0}],
  "item": [{"templateId": 5, "count": 3, "notReadCount": 1}],
  "babyBag": {"items": [5, 5, 7]},
  "desk": {"items": []},
  "travel": {"accountId": 1001, "pointId_from": 200000, "beginTime": 1700000100, "path": "200000,200001",
             "thisPointId": 200001, "thisBeginTime": 1700000200, "thisEndTime": 1700000300},
  "postCard": [{"id": 9, "templateId": 3, "read": 0, "pointId": 200001}]
})";

TEST(ReplyRecordsTest, LoginReplyIsReadByMemberName)
{
  const LoginData reply = LoginData::Parse(kLoginReply);
  EXPECT_EQ(reply.userID, "u-17");
  EXPECT_EQ(reply.errCode, 0);
  EXPECT_EQ(reply.inTravel_old, 1);
  EXPECT_EQ(reply.diamondAdd, 30);
  EXPECT_EQ(reply.account->id, "1001");
  EXPECT_EQ(reply.account->diamond, "250");
  EXPECT_EQ(reply.account->session, "s-abc");
  EXPECT_EQ(reply.account->inTravel, "1");
  EXPECT_EQ(reply.account->channel, "7");
  EXPECT_EQ(reply.account->device, "") << "absent members keep their default";
  // This has to be ASSERT: a shorter list must end the test here, because indexing past its end is
  // undefined behaviour.
  ASSERT_EQ(reply.farm.size(), 2U);
  EXPECT_EQ(reply.farm[0].farm_time, 1700000000);
  EXPECT_EQ(reply.farm[1].level, 1);
  ASSERT_EQ(reply.item.size(), 1U);
  EXPECT_EQ(reply.item[0].templateId, 5);
  EXPECT_EQ(reply.item[0].count, 3);
  EXPECT_EQ(reply.item[0].notReadCount, 1);
  // Order and duplicates both count, so the two 5s must stay separate entries.
  EXPECT_EQ(reply.babyBag.items, (std::vector<int>{5, 5, 7}));
  EXPECT_TRUE(reply.desk.items.empty());
  ASSERT_TRUE(reply.travel.has_value());
  EXPECT_EQ(reply.travel->pointId_from, 200000);
  EXPECT_EQ(reply.travel->path, "200000,200001");
  EXPECT_EQ(reply.travel->thisEndTime, 1700000300);
  ASSERT_EQ(reply.postCard->size(), 1U);
  EXPECT_EQ((*reply.postCard)[0].pointId, 200001);
}

// An explicit null travel gives an empty optional. The postCard pointer is dereferenced although
// the body has no such member, so Parse must still supply an empty list for it.
TEST(ReplyRecordsTest, AtHomeReplyHasNoTravelAndEmptyLists)
{
  const LoginData reply = LoginData::Parse(R"({"errCode": 0, "account": {"inTravel": "0"}, "travel": null})");
  EXPECT_FALSE(reply.travel.has_value());
  EXPECT_TRUE(reply.item.empty());
  EXPECT_TRUE(reply.postCard->empty());
  EXPECT_NE(reply.account, nullptr);
}

// A missing account is tolerated only because errCode is not 0; the same omission with errCode 0
// is one of the failing bodies further down.
TEST(ReplyRecordsTest, RefusalNeedsNoAccount)
{
  const LoginData reply = LoginData::Parse(R"({"errCode": 3, "errMsg": "wrong password"})");
  EXPECT_EQ(reply.errCode, 3);
  const errorCodeJson error = errorCodeJson::Parse(R"({"errCode": 3, "errMsg": "wrong password"})");
  EXPECT_EQ(error.errCode, 3);
  EXPECT_EQ(error.errMsg, "wrong password");
  EXPECT_EQ(errorCodeJson::Parse(R"({"errCode": 0})").errCode, 0);
}

// Copying a LoginData is shallow for account and postCard. Writing through the copy changes what
// the const original shows, since const does not reach through the pointers.
TEST(ReplyRecordsTest, CopiesShareAccountAndPostCards)
{
  const LoginData reply = LoginData::Parse(kLoginReply);
  LoginData copy = reply;
  copy.account->babyName = "Pip";
  copy.postCard->clear();
  EXPECT_EQ(reply.account->babyName, "Pip");
  EXPECT_TRUE(reply.postCard->empty());
}

TEST(ReplyRecordsTest, BadBodiesFailWithReplyError)
{
  struct Case {
    const char* body;
    const char* why;
  };
  // Bodies that test a later member carry errCode 0 and, where it is not itself the subject, a
  // valid empty account, so the fault named in why is the one that makes Parse throw. For example
  // 4294967296 is 2 to the power 32, one more than 32 unsigned bits can hold, and must be refused
  // rather than wrapped to 0.
  const Case cases[] = {
      {"", "empty body"},
      {"<html>502</html>", "not JSON"},
      {R"({"errCode": 0,)", "truncated"},
      {"[1, 2]", "not an object"},
      {"\"text\"", "not an object"},
      {"{}", "no errCode"},
      {R"({"errCode": null})", "null errCode"},
      {R"({"errCode": "0", "account": {}})", "errCode as text"},
      {R"({"errCode": 0})", "accepted without account"},
      {R"({"errCode": 0, "account": []})", "account not an object"},
      {R"({"errCode": 0, "account": {"diamond": 250}})", "account member not a text"},
      {R"({"errCode": 0, "account": {}, "item": {"templateId": 5}})", "item not an array"},
      {R"({"errCode": 0, "account": {}, "item": [{"count": 1.5}]})", "fractional count"},
      {R"({"errCode": 0, "account": {}, "item": [7]})", "item entry not an object"},
      {R"({"errCode": 0, "account": {}, "babyBag": {"items": [5, "7"]}})", "bag id as text"},
      {R"({"errCode": 0, "account": {}, "babyBag": {"items": [4294967296]}})", "bag id out of range"},
      {R"({"errCode": 0, "account": {}, "travel": {"path": 12}})", "travel path not a text"},
      {R"({"errCode": 0, "account": {}, "postCard": [{"read": true}]})", "read as bool"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(LoginData::Parse(c.body), ReplyError) << c.why;
  }
  EXPECT_THROW(errorCodeJson::Parse("{}"), ReplyError);
  EXPECT_THROW(errorCodeJson::Parse("not json"), ReplyError);
}

TEST(ReplyRecordsTest, ErrorNamesTheRecord)
{
  // EXPECT_THROW alone would not show the message, so the exception is caught by hand; FAIL covers
  // the case where nothing is thrown.
  try {
    LoginData::Parse(R"({"errCode": 0, "account": {"diamond": 250}})");
    FAIL() << "expected a ReplyError";
  } catch (const ReplyError& e) {
    EXPECT_NE(std::string(e.what()).find("LoginData"), std::string::npos) << e.what();
  }
}

}  // namespace
