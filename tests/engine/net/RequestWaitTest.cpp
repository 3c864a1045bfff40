/*
 * Runs a coroutine that awaits an HTTP request sent through the engine's own client. The test
 * alternates between waiting on that client and running a frame, until the component records the
 * frame in which its task resumed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/net/HttpClient.h"
#include "engine/net/RequestWait.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

class Fetcher : public engine::Component {
public:
  std::string body;
  // Zero means the task has not finished; the test's loop and its final check rely on that.
  std::uint64_t doneFrame = 0;

  engine::Task Fetch(std::string url)
  {
    auto request = engine::WebRequest::Get(url);
    // The task is suspended here until the request is done, so the error and text below are final.
    co_await engine::Send(request);
    body = request->Error().empty() ? request->Text() : "error: " + request->Error();
    doneFrame = engine::Time::frameCount();
  }
};

struct RequestWaitTest : ::testing::Test, lumo::test::EngineFixture {};

TEST_F(RequestWaitTest, ATaskWaitsForItsRequestThroughTheEnginesClient)
{
  lumo::test::LoopbackHttpServer server;
  server.Server().Get("/hello", [](const httplib::Request&, httplib::Response& reply) {
    reply.set_content("你好", "text/plain");
  });
  server.Start();
  engine.SetHttp(std::make_unique<engine::HttpClient>());
  auto* fetcher = engine::GameObject::Create("F")->AddComponent<Fetcher>();
  fetcher->StartCoroutine(fetcher->Fetch(server.Url("/hello")));
  // At 5 ms a wait, 2000 rounds give up after roughly ten seconds.
  for (int frame = 0; frame < 2000 && fetcher->doneFrame == 0; ++frame) {
    engine.Http().Wait(std::chrono::milliseconds(5));
    Frames(1);
  }
  ASSERT_NE(fetcher->doneFrame, 0u) << "the request never completed";
  EXPECT_EQ(fetcher->body, "你好");
}

}  // namespace
