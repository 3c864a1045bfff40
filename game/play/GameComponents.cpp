#include "game/play/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "game/core/GameControl.h"
#include "game/core/Load.h"
#include "game/core/Login.h"
#include "game/core/Logo.h"
#include "game/core/LogoPanel.h"
#include "game/core/ScreenFade.h"
#include "game/screens/GameUIDontClick.h"

void RegisterGameComponents()
{
  engine::RegisterEngineComponents();
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<GameControl>("GameControl");
  registry.Register<Logo>("Logo");
  registry.Register<LogoPanel>("LogoPanel");
  registry.Register<Login>("Login");
  registry.Register<Load>("Load");
  registry.Register<ScreenFade>("ScreenFade");
  registry.Register<GameUIDontClick>("GameUIDontClick");
}
