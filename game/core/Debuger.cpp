/*
 * Forwards masked lines to the process log; while EnableLog is off, masking is skipped too.
 */
#include "game/core/Debuger.h"

#include "base/Log.h"

void Debuger::Log(std::string_view text)
{
  if (EnableLog) {
    base::Log::Info(base::Log::Mask(text));
  }
}

void Debuger::LogError(std::string_view text)
{
  if (EnableLog) {
    base::Log::Error(base::Log::Mask(text));
  }
}
