#pragma once
// Which server set the build talks to.
enum class ForceLoginServerEnum : int {
  ForceLoginServerEnumNo = 0,
  ForceLoginServerEnumChinaTest = 1,
  ForceLoginServerEnumOnline = 2,
  ForceLoginServerEnumThtWindow = 3,
};
