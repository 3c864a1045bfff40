/*
 * Reads and writes the account history text under one key of the engine's preference store, saving
 * the store right after each write.
 */
#include "game/sdk/store/QuorPlayerPref.h"

#include "engine/core/Services.h"
#include "engine/io/PreferenceStore.h"

namespace QuorSDK {

std::string QuorPlayerPref::GetAccountInfo()
{
  return engine::Services::Preferences().GetString(kAccountInfo);
}

void QuorPlayerPref::SetAccountInfo(std::string_view text)
{
  engine::PreferenceStore& preferences = engine::Services::Preferences();
  preferences.SetString(kAccountInfo, text);
  preferences.Save();
}

}  // namespace QuorSDK
