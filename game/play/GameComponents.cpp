#include "game/play/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "game/content/LanguageLabel.h"
#include "game/core/GameControl.h"
#include "game/core/Load.h"
#include "game/core/Login.h"
#include "game/core/Logo.h"
#include "game/core/LogoPanel.h"
#include "game/core/ScreenFade.h"
#include "game/screens/GameUIDontClick.h"
#include "game/screens/ConnectPanel.h"
#include "game/screens/GameUIMessageBox.h"
#include "game/screens/One_Item.h"
#include "game/screens/One_Star.h"
#include "game/screens/One_YesNoBox.h"
#include "game/screens/ShowItemInfo.h"
#include "game/screens/ShowMessage.h"
#include "game/sdk/text/QuorMutiLanguage.h"

void RegisterGameComponents()
{
  engine::RegisterEngineComponents();
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<GameControl>("GameControl");
  registry.Register<LanguageLabel>("LanguageLabel");
  registry.Register<Logo>("Logo");
  registry.Register<LogoPanel>("LogoPanel");
  registry.Register<Login>("Login");
  registry.Register<Load>("Load");
  registry.Register<ScreenFade>("ScreenFade");
  registry.Register<GameUIDontClick>("GameUIDontClick");
  registry.Register<ShowMessage>("ShowMessage");
  registry.Register<GameUIMessageBox>("GameUIMessageBox");
  registry.Register<One_YesNoBox>("One_YesNoBox");
  registry.Register<ConnectPanel>("ConnectPanel");
  registry.Register<ShowItemInfo>("ShowItemInfo");
  registry.Register<One_Item>("One_Item");
  registry.Register<One_Star>("One_Star");
  registry.Register<QuorSDK::QuorMutiLanguage>("QuorMutiLanguage");
}
