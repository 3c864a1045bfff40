#pragma once
// The platforms a content version is published for. The value is the index of the screen's
// platform choice list; the name is the platform folder in every share path.
#include <cstdint>
#include <optional>
#include <string_view>

namespace publisher {

enum class PlatformType : std::int32_t { Android = 0, IOS = 1, PC = 2 };

constexpr int kPlatformCount = 3;

// Throws PublishError for an index outside the list.
PlatformType PlatformFromIndex(int index);
std::string_view PlatformName(PlatformType platform);
// None for a name that is not one of "Android", "IOS", "PC" (exact case).
std::optional<PlatformType> PlatformFromName(std::string_view name);

}  // namespace publisher
