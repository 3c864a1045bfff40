#pragma once
// The client's copy of the player's data, built from the login reply and completed once
// the data tables are loaded.
class PlayerData {
public:
  bool isInit = false;
};
