#pragma once
// Drives the client from process start to the moment the content on the device matches
// the published version: starts the other managers, loads the language table, and
// raises EVENT_VERSIONOK when the version step is complete.
#include <string>

#include "engine/task/Task.h"
#include "game/core/ManagerBase.h"

class VersionManager : public ManagerBase<VersionManager> {
public:
  static constexpr int EVENT_VERSIONOK = -70001;
  static constexpr const char* VN = "type";

  std::string newVersion;
  int newCacheVersion = 0;
  bool isInit = false;

  void Init() override;
  void LoadVersion();
  void SaveVersion(const std::string& version);

private:
  engine::Task LoadLanguage();
};
