/*
 * Follows a reply from the event argument to a typed record. A failed request arrives as an empty
 * optional and reads as no record; a successful one arrives as an array holding the body text,
 * which is parsed or refused with ReplyError. The last test raises a bad body through
 * NetWorkManager to two requesters, showing that a throw in one handler does not keep the next
 * from running.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/GameControl.h"
#include "game/model/errorCodeJson.h"
#include "game/net/HttpReply.h"
#include "game/net/NetWorkManager.h"
#include "game/net/ReplyError.h"
#include "support/GameFixture.h"

namespace {

// Builds what a successful request carries: an engaged optional around a one-entry array. The
// entry has to be a std::string, because Body refuses other types such as the int 42 below.
EventArgs Reply(std::string body) { return EventArgs(std::in_place, std::vector<std::any>{std::move(body)}); }

TEST(HttpReply, AFailedRequestReadsAsNoneAndAGoodBodyAsTheWholeRecord)
{
  EXPECT_FALSE(HttpReply::Read<errorCodeJson>(std::nullopt, "errorCodeJson").has_value());
  const auto refused =
      HttpReply::Read<errorCodeJson>(Reply(R"({"errCode":3,"errMsg":"no"})"), "errorCodeJson");
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->errCode, 3);
  EXPECT_EQ(refused->errMsg, "no");
}

TEST(HttpReply, BadBodiesAndBadArraysThrowReplyError)
{
  for (const char* body :
       {"", "<html>500</html>", "[1]", "{\"errMsg\":\"x\"}", "{\"errCode\":\"0\"}", "{\"errCode\":0"}) {
    SCOPED_TRACE(body);
    EXPECT_THROW(HttpReply::Read<errorCodeJson>(Reply(body), "errorCodeJson"), ReplyError);
  }
  // An engaged optional with an empty array is an error, unlike std::nullopt, which is the normal
  // sign of a failed request.
  EXPECT_THROW(HttpReply::Body(EventArgs(std::in_place)), ReplyError);
  EXPECT_THROW(HttpReply::Body(EventArgs(std::in_place, std::vector<std::any>{42})), ReplyError);
}

// A requester that follows the convention: remove itself, close its wait state, read the
// whole record, and only then change its state.
class Requester : public engine::Component {
public:
  bool waiting = true;
  int applied = 0;

  void OnReply(const EventArgs& objs)
  {
    // The handler passed here is bound afresh, so removal depends on two bindings of the same
    // object and method comparing equal.
    NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE,
                                            eventHandler::Bind(this, &Requester::OnReply));
    // This comes before Read because Read can throw; in the other order a non-JSON body would
    // leave the requester waiting.
    waiting = false;
    const auto reply = HttpReply::Read<errorCodeJson>(objs, "errorCodeJson");
    if (!reply || reply->errCode != 0) {
      return;
    }
    ++applied;
  }
};

struct HttpReplyDispatchTest : ::testing::Test, lumo::test::GameFixture {};

TEST_F(HttpReplyDispatchTest, ANonJsonReplyLeavesNoWaitStateAndNoChangeAndTheOthersRun)
{
  engine::GameObject::Create("GameControl")->AddComponent<GameControl>()->StopAllCoroutines();
  NetWorkManager* manager = NetWorkManager::instance();
  auto* first = engine::GameObject::Create("First")->AddComponent<Requester>();
  auto* second = engine::GameObject::Create("Second")->AddComponent<Requester>();
  manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, eventHandler::Bind(first, &Requester::OnReply));
  manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, eventHandler::Bind(second, &Requester::OnReply));

  // The event is raised directly, with no HTTP request, so both handlers are reached by this one
  // call.
  manager->DoEvent(NetWorkManager::EVENT_HTTPRECEIVE, Reply("Internal error"));
  for (const Requester* requester : {first, second}) {
    EXPECT_FALSE(requester->waiting);
    EXPECT_EQ(requester->applied, 0);
  }
  EXPECT_EQ(manager->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 0u);
  // The exception does not escape DoEvent, so the record name in the log is the trace that remains
  // of it.
  EXPECT_TRUE(log.Contains("errorCodeJson"));
}

}  // namespace
