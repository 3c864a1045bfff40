#pragma once
// What the managers below the start-up report to it while the logo screen is up: the
// loading stage and progress that the logo panel shows, and the bundle manifest being
// ready (one of the conditions of the gate to the login). The start-up layer plugs in the
// receiver once (GameStartUp::Install). Without one, stage and progress change nothing
// (as with no panel shown) and a ready manifest is logged as lost. Main thread only.
#include <functional>

class StartUpReport {
public:
  struct Receiver {
    std::function<void(int state)> stage;
    std::function<void(float now, float max)> progress;
    std::function<void()> manifestLoaded;
  };

  // A receiver with empty members unplugs.
  static void SetReceiver(Receiver receiver);

  static void Stage(int state);
  // Byte counts or item counts: the panel shows them in its own units.
  static void Progress(float now, float max);
  static void ManifestLoaded();
};
