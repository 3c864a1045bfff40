#include "game/city/GameCity.h"

#include "game/startup/GameStartUp.h"
#include "game/startup/MainCityLink.h"

void GameCity::Install()
{
  GameStartUp::Install();
  // The main city plugs its entry, log-out and pause calls in here.
  MainCityLink::Plug({});
}
