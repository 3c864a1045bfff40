/*
 * Forwards three calls to whatever functions were plugged in, each through one helper that tests
 * for an empty function first, since calling an empty std::function throws std::bad_function_call.
 */
#include "game/startup/MainCityLink.h"

#include <string>

#include "base/Log.h"

namespace {

void CallOrLog(const std::function<void()>& call, const char* what)
{
  if (!call) {
    base::Log::Warning(std::string("no main city is plugged in: ") + what + " does nothing");
    return;
  }
  call();
}

}  // namespace

void MainCityLink::Open() { CallOrLog(calls_.open, "opening the main city"); }

void MainCityLink::LogoutDone() { CallOrLog(calls_.logoutDone, "the log-out call-back"); }

void MainCityLink::ApplicationPaused() { CallOrLog(calls_.applicationPaused, "the application pause"); }
