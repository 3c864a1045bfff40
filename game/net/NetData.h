#pragma once
// The process-wide session values of the game server link.
#include <memory>
#include <string>

#include "game/model/PlayerData.h"

class NetData {
public:
  static inline std::string basicUrl;
  static inline std::shared_ptr<PlayerData> playerData;
};
