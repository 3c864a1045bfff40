/*
 * Marks the game as being in the login state, refreshes the UI for it and drops any stored
 * crossTalkKey.
 */
#include "game/startup/Login.h"

#include "game/core/GameData.h"
#include "game/core/SaveManager.h"
#include "game/ui/framework/UIManager.h"

void Login::Awake()
{
  GameData::gameState = GameState::Login;
  if (UIManager* manager = UIManager::instance()) {
    manager->RefreshUI(GameState::Login);
  }
  if (SaveManager::ContainString("crossTalkKey")) {
    SaveManager::DeleteKey("crossTalkKey");
  }
}
