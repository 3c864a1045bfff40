#pragma once
// An engine on a virtual clock for one test, with its log captured.
#include <memory>

#include "base/LogCapture.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace lumo::test {

class EngineFixture {
public:
  EngineFixture() : engine(std::make_unique<engine::VirtualClock>()) {}

  void Frames(int count) { engine.RunFrames(count, 1.0 / 45); }

  base::LogCapture log;
  engine::Engine engine;
};

}  // namespace lumo::test
