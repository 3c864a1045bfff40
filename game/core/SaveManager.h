#pragma once
// The typed front of the engine's preference store, which survives restarts. Absent
// keys read as empty, 0 or false; a bool is stored as the integer 1 or 0 and reads true
// only for exactly 1.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/ManagerBase.h"

class SaveManager : public ManagerBase<SaveManager> {
public:
  static void Save(std::string_view n, std::string_view v);
  static void Save(std::string_view n, const char* v) { Save(n, std::string_view(v)); }
  static void Save(std::string_view n, std::uint32_t v);
  static void Save(std::string_view n, int v);
  static void Save(std::string_view n, float v);
  static void Save(std::string_view n, bool b);

  static std::string LoadString(std::string_view n);
  static int LoadInt(std::string_view n);
  static float LoadFloat(std::string_view n);
  static bool LoadBool(std::string_view n);

  static bool ContainString(std::string_view n);
  static bool ContainFloat(std::string_view n);
  static bool ContainInt(std::string_view n);

  static void DeleteKey(std::string_view n);
  // Makes every write durable now.
  static void Flush();
};
