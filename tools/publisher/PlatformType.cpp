/*
 * Converts between a platform's number, its enum value and its folder name. The functions share
 * one table whose order follows the enum's values, so a new platform needs the enum, the count and
 * the table changed together.
 */
#include "tools/publisher/PlatformType.h"

#include <string>

#include "tools/publisher/PublishError.h"

namespace publisher {

namespace {

constexpr std::string_view kNames[kPlatformCount] = {"Android", "IOS", "PC"};

}  // namespace

PlatformType PlatformFromIndex(int index)
{
  if (index < 0 || index >= kPlatformCount) {
    throw PublishError("platform choice " + std::to_string(index) + " is not one of 0 Android, 1 IOS, 2 PC");
  }
  return static_cast<PlatformType>(index);
}

std::string_view PlatformName(PlatformType platform) { return kNames[static_cast<int>(platform)]; }

std::optional<PlatformType> PlatformFromName(std::string_view name)
{
  for (int i = 0; i < kPlatformCount; ++i) {
    if (kNames[i] == name) {
      return static_cast<PlatformType>(i);
    }
  }
  return std::nullopt;
}

}  // namespace publisher
