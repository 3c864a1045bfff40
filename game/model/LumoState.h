#pragma once
// What the pet does at home; none while it is away travelling.
#include <cstdint>

enum class LumoState : std::int32_t { none = 0, chifan = 1, kanshu = 2, xiezi = 3, shoushi = 4 };
