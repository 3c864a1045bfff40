/*
 * Clears sound and downloads, picks the scene from gameNextState and loads it from a coroutine. A
 * next state other than Main or Login starts no loading.
 */
#include "game/startup/Load.h"

#include "engine/task/Wait.h"
#include "game/content/DownloadManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GameControl.h"
#include "game/core/GameData.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/ui/framework/UIManager.h"

void Load::Start()
{
  if (AudioManager* audio = AudioManager::instance()) {
    audio->Clear();
  }
  if (DownloadManager* downloads = DownloadManager::instance()) {
    downloads->Clear(std::nullopt, true);
  }
  if (GameData::gameNextState == GameState::Main) {
    StartCoroutine(Loading(GameData::MAP_MAINCITY, {"Main"}), "Loading");
  } else if (GameData::gameNextState == GameState::Login) {
    // Dropped before the coroutine starts, so Loading has no player data to wait for on the way to
    // login.
    NetData::playerData.reset();
    StartCoroutine(Loading("", {"Login"}), "Loading");
  }
  GameData::gameState = GameState::Load;
  if (UIManager* manager = UIManager::instance()) {
    manager->RefreshUI(GameState::Load);
  }
}

// The parameters are taken by value because the coroutine outlives the caller's temporaries across
// its waits.
engine::Task Load::Loading(std::string s1, std::vector<std::string> s2)
{
  co_await engine::WaitSeconds(0.2);
  if (NetData::playerData) {
    // Player data that is reset during the wait ends it too.
    co_await engine::WaitUntil([] { return !NetData::playerData || NetData::playerData->isInit; });
  }
  if (GameControl::instance) {
    GameControl::instance->LoadScene(s1, s2);
  }
}
