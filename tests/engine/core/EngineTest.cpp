#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/EngineError.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebRequest.h"

namespace {

TEST(EngineTest, TheLoopRunsOnAfterItsHttpClientIsTakenAwayAndPumpsTheNextOne)
{
  // A real clock: only the real-time loop waits for its next frame.
  engine::Engine loop(std::make_unique<engine::RealClock>());
  loop.SetTargetFrameRate(500);
  loop.SetHttp(std::make_unique<engine::HttpClient>());
  loop.SetHttp(nullptr);
  EXPECT_FALSE(loop.HasHttp());
  EXPECT_THROW(loop.Http(), engine::EngineError);
  loop.Run(3);
  EXPECT_EQ(loop.Frame().frameCount, 3u);

  // A client installed again is pumped: a request to a closed loopback port fails in a frame.
  loop.SetHttp(std::make_unique<engine::HttpClient>());
  const auto request = engine::WebRequest::Get("http://127.0.0.1:1/");
  loop.Http().Start(request);
  for (int frame = 0; frame < 500 && !request->IsDone(); ++frame) {
    loop.Run(1);
  }
  EXPECT_TRUE(request->IsDone()) << "waited for the refused request to be handed over";
  EXPECT_FALSE(request->Error().empty());
}

}  // namespace
