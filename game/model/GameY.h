#pragma once
// The currency kinds of the player's resource counters.
namespace GameY {

enum class ResType : int { None = 0, Ucoin = 1, Diamond = 2, MiniValue = 3 };

}  // namespace GameY
