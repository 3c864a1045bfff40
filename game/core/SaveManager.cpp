/*
 * Maps typed saves and loads onto the string, int and float calls of the shared preference store.
 * The three Contain methods ask only whether the key exists, not what type it holds, so the caller
 * must load a key as the type it was saved with.
 */
#include "game/core/SaveManager.h"

#include "engine/core/Services.h"
#include "engine/io/PreferenceStore.h"

namespace {
engine::PreferenceStore& Store() { return engine::Services::Preferences(); }
}  // namespace

void SaveManager::Save(std::string_view n, std::string_view v) { Store().SetString(n, v); }
// The store's integers are 32-bit signed: a value above the signed range keeps its bits.
void SaveManager::Save(std::string_view n, std::uint32_t v) { Store().SetInt(n, static_cast<int>(v)); }
void SaveManager::Save(std::string_view n, int v) { Store().SetInt(n, v); }
void SaveManager::Save(std::string_view n, float v) { Store().SetFloat(n, v); }
void SaveManager::Save(std::string_view n, bool b) { Store().SetInt(n, b ? 1 : 0); }

// A result equal to the default may also mean an absent key; ask ContainString first where that
// matters.
std::string SaveManager::LoadString(std::string_view n) { return Store().GetString(n, ""); }
// An unsigned value above 2147483647 comes back negative: 4294967295 reads as -1, and a cast to
// uint32_t restores it.
int SaveManager::LoadInt(std::string_view n) { return Store().GetInt(n, 0); }
float SaveManager::LoadFloat(std::string_view n) { return Store().GetFloat(n, 0.0f); }
bool SaveManager::LoadBool(std::string_view n) { return Store().GetInt(n, 0) == 1; }

bool SaveManager::ContainString(std::string_view n) { return Store().HasKey(n); }
bool SaveManager::ContainFloat(std::string_view n) { return Store().HasKey(n); }
bool SaveManager::ContainInt(std::string_view n) { return Store().HasKey(n); }

void SaveManager::DeleteKey(std::string_view n) { Store().DeleteKey(n); }
void SaveManager::Flush() { Store().Save(); }
