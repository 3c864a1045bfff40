/*
 * Holds the three services in one shared static state, whose setters must run before the
 * accessors, since these throw EngineError for a service that is not set.
 */
#include "engine/core/Services.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/EngineError.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"

namespace engine {

namespace {

struct ServiceState {
  std::unique_ptr<BuildSettings> settings;
  std::unique_ptr<Folders> folders;
  std::unique_ptr<PreferenceStore> preferences;
};

ServiceState& State()
{
  // Built on first use, so calls made during static initialisation elsewhere find it ready.
  static ServiceState state;
  return state;
}

// The returned reference lasts until that service is replaced or reset; setting nullptr makes this
// throw again.
template <class T>
T& Require(const std::unique_ptr<T>& service, const char* name)
{
  if (!service) {
    throw EngineError(std::string("the ") + name + " service is not installed");
  }
  return *service;
}

}  // namespace

const BuildSettings& Services::Settings() { return Require(State().settings, "build settings"); }
BuildSettings& Services::MutableSettings() { return Require(State().settings, "build settings"); }
void Services::SetSettings(std::unique_ptr<BuildSettings> settings) { State().settings = std::move(settings); }

const Folders& Services::GetFolders() { return Require(State().folders, "folders"); }
void Services::SetFolders(std::unique_ptr<Folders> folders) { State().folders = std::move(folders); }

PreferenceStore& Services::Preferences() { return Require(State().preferences, "preference store"); }
void Services::SetPreferences(std::unique_ptr<PreferenceStore> store) { State().preferences = std::move(store); }

bool Services::Installed() { return State().settings && State().folders && State().preferences; }

void Services::Reset()
{
  // The reverse of the member order, which is also how the static state is torn down at exit.
  State().preferences.reset();
  State().folders.reset();
  State().settings.reset();
}

}  // namespace engine
