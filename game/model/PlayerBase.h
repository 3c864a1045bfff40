#pragma once
// The platform's view of a player, shared with the SDK reports. The game's HTTP login does
// not fill it: the reports read vip, level and serverID as they stand.
#include <cstdint>
#include <string>

class PlayerBase {
public:
  int id = 0;
  std::uint8_t vip = 0;
  std::string name;
  int level = 0;
  std::string accountId;
  std::string connectID;
  int serverID = 0;
  int initRid = 0;

  // The role id is the id the player started with.
  int rid() const { return initRid; }
  void rid(int value) { initRid = value; }
};
