#pragma once
// The engine of a UI benchmark: the engine's components registered, a loop on a virtual
// clock, a UI root with its camera to put panels under, and the log kept quiet. Frame steps
// the loop by one frame of 45 per second.
#include <memory>

#include "base/LogCapture.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"

class UiLoop {
public:
  UiLoop()
  {
    engine::RegisterEngineComponents();
    auto owned = std::make_unique<engine::VirtualClock>();
    clock = owned.get();
    loop = std::make_unique<engine::Engine>(std::move(owned));
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->AddComponent<engine::UIRoot>();
    camera = engine::GameObject::Create("Camera", root);
    camera->AddComponent<engine::UICamera>();
  }

  void Frame()
  {
    clock->Advance(1.0 / 45);
    loop->Step();
  }

  base::LogCapture quiet;
  engine::VirtualClock* clock = nullptr;
  std::unique_ptr<engine::Engine> loop;
  engine::GameObject* camera = nullptr;
};
