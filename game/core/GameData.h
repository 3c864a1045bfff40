#pragma once
// Game-wide static values: package and content versions, the platform, the game state.
#include <cstdint>
#include <string>

#include "game/core/GameState.h"

class GameData {
public:
  static inline std::string VERSION_PACKAGE = "1.9.0";
  static inline std::string version = "1.9.0";
  static inline int cacheVersion = 0;
  static inline std::uint8_t platformType = 0;
  static inline GameState gameState = GameState::None;
  static inline GameState gameNextState = GameState::None;
  static inline bool saveQuility = false;

  static constexpr const char* MAP_MAINCITY = "Map_MainCity";
  static constexpr const char* PhotoPath = "Texture/";

  // The analytics application id: the second one for the online server set.
  static std::string ANALYTICS_APPID();

  static void Init();
  // Back to the values of a fresh process (tests).
  static void Reset();
};
