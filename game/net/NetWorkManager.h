#pragma once
// The one request channel to the game server. Its event table carries the HTTP replies
// (EVENT_HTTPRECEIVE).
#include "game/core/ManagerBase.h"

class NetWorkManager : public ManagerBase<NetWorkManager> {
public:
  static constexpr int EVENT_HTTPRECEIVE = -10004;

  // Drops every pending reply handler (the saved registrations come back).
  void DisConnect() { ClearEvent(); }
};
