#pragma once
// Started at the end of the version check; offers nothing the rest of the system uses.
#include "game/core/ManagerBase.h"

class AniManager : public ManagerBase<AniManager> {};
