#pragma once
// The client process: installs the platform services (settings, folders, preferences,
// analytics, device facts, native plugin), loads the start scene and runs the frame
// loop until the player quits, the frame limit is reached, a signal arrives or a script
// says so (or ends). The log goes to DATA/client.log, and to standard error only with
// `verbose` or the SDK's debug switch on (SDKManager::kDebugSetting). Run throws
// std::runtime_error when the assets folder has no start scene. Tests use it in-process with
// a virtual clock. With a window (options.window) the window's back button is the SDK's exit
// (Back): it closes the top layer of the account window while one is open; a window that
// cannot be opened throws EngineError.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/sdl/WindowFrontEnd.h"
#include "game/play/ClientOptions.h"
#include "game/play/TextFrontEnd.h"

class ClientApp {
public:
  explicit ClientApp(ClientOptions options);
  ~ClientApp();
  ClientApp(const ClientApp&) = delete;
  ClientApp& operator=(const ClientApp&) = delete;

  // Runs to the end; the process exit status.
  int Run();
  engine::Engine& Engine() { return *engine_; }
  TextFrontEnd* FrontEnd() { return frontEnd_.get(); }
  engine::WindowFrontEnd* Window() { return window_.get(); }

  // What the back button does: the SDK's exit, once the SDK has started.
  static void Back();

  // Set from a signal handler: ends the run cleanly at the next frame.
  static void RequestStop();

private:
  void InstallServices();
  void RegisterScenes();

  ClientOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<TextFrontEnd> frontEnd_;
  std::unique_ptr<engine::WindowFrontEnd> window_;
};
