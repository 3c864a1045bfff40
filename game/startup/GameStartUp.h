#pragma once
// Plugs the start-up and the layers above the core into the core's hooks: the root
// object's start steps (the version step, the SDK's platform question, the bundles of a
// scene being left), the lookup of the game's texts and the head tip (GameText), and the
// reports that the logo panel shows and the logo gate waits for (StartUpReport). Call it
// once per process before the root object is created: the executable does, and so does
// every test world. Calling it again changes nothing. Main thread only.
class GameStartUp {
public:
  static void Install();
};
