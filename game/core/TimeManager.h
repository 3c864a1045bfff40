#pragma once
// The game clock service.
#include "game/core/ManagerBase.h"

class TimeManager : public ManagerBase<TimeManager> {};
