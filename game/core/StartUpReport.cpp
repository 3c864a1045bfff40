/*
 * Passes start-up reports to a single process-wide receiver, which SetReceiver replaces as a
 * whole. Each report tests its own callback, so a receiver may fill in only some of them.
 */
#include "game/core/StartUpReport.h"

#include "game/core/Debuger.h"

namespace {

// A function-local static is built on first use, so it exists for the first caller.
StartUpReport::Receiver& Installed()
{
  static StartUpReport::Receiver receiver;
  return receiver;
}

}  // namespace

void StartUpReport::SetReceiver(Receiver receiver) { Installed() = std::move(receiver); }

void StartUpReport::Stage(int state)
{
  if (const auto& stage = Installed().stage) {
    stage(state);
  }
}

void StartUpReport::Progress(float now, float max)
{
  if (const auto& progress = Installed().progress) {
    progress(now, max);
  }
}

void StartUpReport::ManifestLoaded()
{
  if (const auto& manifestLoaded = Installed().manifestLoaded) {
    manifestLoaded();
    return;
  }
  Debuger::LogError("the bundle manifest is ready, but no start-up receives the report");
}
