/*
 * Plugs the main city's entry, log-out and pause handling into the start-up. Each hook looks the
 * panel up when it is called and does nothing if there is none.
 */
#include "game/city/GameCity.h"

#include "game/city/MainCity.h"
#include "game/city/PanelLookup.h"
#include "game/startup/GameStartUp.h"
#include "game/startup/MainCityLink.h"

namespace {

MainCity* City(const char* call) { return PanelLookup::Find<MainCity>(call, "main city"); }

}  // namespace

void GameCity::Install()
{
  GameStartUp::Install();
  // The lambdas capture nothing, so no hook holds on to a panel that has since been destroyed.
  MainCityLink::Plug({
      .open =
          [] {
            if (MainCity* city = City("entry")) {
              city->ButtonOpen();
            }
          },
      .logoutDone =
          [] {
            if (MainCity* city = City("log-out")) {
              city->LogoutCallBack();
            }
          },
      .applicationPaused =
          [] {
            if (MainCity* city = City("application pause")) {
              city->ApplicationPauseBack();
            }
          },
  });
}
