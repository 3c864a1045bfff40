#pragma once
// Whether the account window's loading overlay is up while SDK requests run. The window
// installs its show and hide hooks when it is made; until then (and without hooks) only
// the state is kept. The overlay is one layer, not a counter: whichever request finishes
// first hides it, as several may run at once. Hooks run on the main thread; one that
// throws propagates to the caller. ResetHooks() is for tests.
#include <functional>

namespace QuorSDK {

class QuorLoadingOverlay {
public:
  using Hook = std::function<void()>;

  static void SetHooks(Hook show, Hook hide);
  static void ResetHooks();

  static void Show();
  // Hides it; harmless (the hook still runs) when it was not shown.
  static void Hide();
  static bool IsShown() { return shown_; }

private:
  static inline bool shown_ = false;
  static inline Hook show_;
  static inline Hook hide_;
};

}  // namespace QuorSDK
