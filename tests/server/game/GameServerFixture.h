#pragma once
// A back end with the game rules plugged in (seeded), its data tables published from
// data/tables as the table archive the client loads, and helpers for the game's requests:
// a visitor login, the common fields, and the client's own reading of a state reply.
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/model/LoginData.h"
#include "server/ServerFixture.h"
#include "server/game/GameErrorCode.h"

namespace lumo::test {

class GameServerFixture : public ServerFixture {
protected:
  struct Player {
    std::string accountId;
    std::string session;
  };

  // The visitor password of every visitor the fixture logs in.
  static constexpr const char* kVisitorPwd = "visit1";

  GameServerFixture();
  ~GameServerFixture() override;

  // Publishes the tables and starts the server with the game service.
  void StartGame(std::uint64_t seed = 7);
  // Publishes data/tables as table archive 7 of version 1900000.
  void PublishTables();
  server::Server& Game() { return *game_; }

  nlohmann::json GamePost(const std::string& path, const Fields& fields);
  // A visitor login of `device`; fails the test when it is refused.
  Player Visitor(const std::string& device, nlohmann::json* reply = nullptr);
  // The three common fields of `player` plus `own`.
  static Fields Common(const Player& player, const Fields& own = {});
  // TravelUpdate read as the client reads it.
  LoginData Update(const Player& player);
  // Packs food, lets the pet travel and come home; the state after its return.
  LoginData Journey(const Player& player);
  // Moves game time on.
  void Advance(std::int64_t seconds);
  std::int64_t Now();

private:
  std::unique_ptr<server::Server> game_;
  std::unique_ptr<httplib::Client> gameClient_;
};

}  // namespace lumo::test
