#pragma once
// Tells the player that the servers cannot be reached while the requesters (start-up, login,
// update) keep trying: once a server failed kTellAfterFailures transfers in a row (the engine's
// HTTP tally), a head tip (kUnreachableTextId, again every kRepeatSeconds) and the logo panel's
// notice line; once none has, the line goes and a tip says so (kBackTextId). Sends nothing.
// A manager on the root object; without the engine's HTTP client it does nothing. Main thread.
#include "game/core/ManagerBase.h"

class ServerNotice : public ManagerBase<ServerNotice> {
public:
  static constexpr int kTellAfterFailures = 2;
  static constexpr float kRepeatSeconds = 10;
  static constexpr int kUnreachableTextId = -45101;
  static constexpr int kBackTextId = -45102;

  void Update() override;
  // Whether the player is being told now.
  bool Telling() const { return telling_; }

private:
  void Tell();
  void Back();

  bool telling_ = false;
  float lastTold_ = 0;
};
