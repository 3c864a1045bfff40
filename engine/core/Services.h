#pragma once
// The platform services of the process: build settings, folders and the preference
// store. The executable (or a test) installs them once at start-up; code that needs one
// before it is installed gets an EngineError naming it. Main thread only.
#include <memory>

namespace engine {

class BuildSettings;
class Folders;
class PreferenceStore;

class Services {
public:
  static const BuildSettings& Settings();
  static BuildSettings& MutableSettings();
  static void SetSettings(std::unique_ptr<BuildSettings> settings);

  static const Folders& GetFolders();
  static void SetFolders(std::unique_ptr<Folders> folders);

  static PreferenceStore& Preferences();
  static void SetPreferences(std::unique_ptr<PreferenceStore> store);

  static bool Installed();
  // Drops every service (for tests that set up a fresh process state).
  static void Reset();
};

}  // namespace engine
