/*
 * Logs one info line for each call and returns; callers get no sign that nothing opened.
 */
#include "game/city/PlannedCity.h"

#include "base/Log.h"

void PlannedCity::OpenHome()
{
  base::Log::Info("MainCity.OpenHome: not built yet");
}

void PlannedCity::OpenPark()
{
  base::Log::Info("MainCity.OpenPark: not built yet");
}

void PlannedCity::SetBagTipBtn()
{
  base::Log::Info("GameUIHome.SetBagTipBtn: not built yet");
}
