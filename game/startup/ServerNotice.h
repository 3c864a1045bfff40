#pragma once
// Tells the player when the servers cannot be reached, instead of leaving them with a spinner
// that comes and goes while the requests are tried again. Once a server has failed
// kTellAfterFailures transfers in a row (the engine's HTTP tally), a head tip says so in the
// player's language (kUnreachableTextId), again every kRepeatSeconds while it lasts, and the
// logo panel, when it is up, keeps the same line under its progress; once every server
// answers again, the line goes and a tip says the connection is back (kBackTextId). Nothing
// here sends or retries anything: the requesters do (start-up, login, update). A manager on
// the root object, made by the start-up steps before anything is sent; without the engine's
// HTTP client it has nothing to read and does nothing. Main thread only.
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
