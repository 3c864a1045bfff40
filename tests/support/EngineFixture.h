#pragma once
// An engine on a virtual clock for one test, with its log captured.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "base/LogCapture.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"

namespace lumo::test {

class EngineFixture {
public:
  EngineFixture() : engine(std::make_unique<engine::VirtualClock>()) {}

  void Frames(int count) { engine.RunFrames(count, 1.0 / 45); }

  // Frames as the real loop runs them (HTTP moved between them when the engine has a
  // client) until `done`, for at most `frames` frames; a failure names what it waited for.
  ::testing::AssertionResult RunUntil(const std::function<bool()>& done, std::string_view what,
                                      int frames = 3000)
  {
    for (int frame = 0; frame < frames; ++frame) {
      if (done()) {
        return ::testing::AssertionSuccess();
      }
      if (engine.HasHttp()) {
        engine.Http().Wait(std::chrono::milliseconds(5));
      }
      Frames(1);
    }
    return ::testing::AssertionFailure() << "gave up waiting for " << what << " after " << frames << " frames";
  }

  base::LogCapture log;
  engine::Engine engine;
};

}  // namespace lumo::test
