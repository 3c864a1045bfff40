#pragma once
// How a scanned file stands against the published state: kept in the tool's records, never
// written to a list.
#include <cstdint>

namespace publisher {

enum class DataType : std::int32_t { None = 0, Add = 1, Correct = 2 };

}  // namespace publisher
