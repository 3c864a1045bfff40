/*
 * Passes SDK lines to the process log at their own level, masking each first, and drops them while
 * isLog is off.
 */
#include "game/sdk/core/SDKLog.h"

#include "base/Log.h"

namespace QuorSDK {

void SDKLog::Log(std::string_view text)
{
  if (isLog) {
    base::Log::Info(base::Log::Mask(text));
  }
}

void SDKLog::LogWarning(std::string_view text)
{
  if (isLog) {
    base::Log::Warning(base::Log::Mask(text));
  }
}

void SDKLog::LogError(std::string_view text)
{
  if (isLog) {
    base::Log::Error(base::Log::Mask(text));
  }
}

}  // namespace QuorSDK
