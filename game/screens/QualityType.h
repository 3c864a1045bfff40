#pragma once
// The quality grades of items, as the quality frames are named after them.
enum class QualityType : int { None = 0, White = 1, Green = 2, Blue = 3, Purple = 4, Orange = 5, Red = 6 };
