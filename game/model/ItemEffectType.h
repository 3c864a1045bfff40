#pragma once
// The effect of using an item. Declared for the item record; no rule reads it yet.
#include <cstdint>

enum class ItemEffectType : std::int32_t { SomeGetOne = 0, Drop = 1 };
