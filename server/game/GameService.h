#pragma once
// The game server's endpoints: the logins (visitor, name and password, SDK account and
// SDK token), registration and binding, the travel refresh, travel bag and desk moves,
// the shop, the clover harvest, renaming the pet, postcard removal and the collection.
// The rules are written down in server/RULES.md. Every handler checks the common fields
// accountId and session first; refusals are RequestErrors (see GameErrorCode.h). Random
// choices come from generators seeded by `seed`, the player and the event, so a given seed
// replays the same journeys. Every reply carries the game clock (kGameTimeHeader: epoch
// milliseconds of the scaled clock), which the client's clock follows. Safe from several HTTP
// workers at a time (every unit of work is one database transaction).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/DeferredReply.h"
#include "server/Request.h"
#include "server/Service.h"
#include "server/ServiceContext.h"
#include "server/game/GameStore.h"
#include "server/game/GameTables.h"

namespace server {

class Form;

class GameService : public Service {
public:
  static constexpr std::uint64_t kDefaultSeed = 0x6c756d6f;
  // The field of /bindUser that proves the bind comes from the visitor: its password.
  static constexpr const char* kVisitorProofField = "visitorPwd";
  static constexpr std::string_view kGameTimeHeader = "X-Lumo-Game-Time";

  explicit GameService(const ServiceContext& context, std::uint64_t seed = kDefaultSeed);
  void Register(Router& router) override;

private:
  using Handler = nlohmann::json (GameService::*)(const Form&);
  using DeferredHandler = void (GameService::*)(const Request&, const DeferredReply&);

  // These hash passwords: they finish on the password hashing pool.
  void VisitorOrNamedLogin(const Request& request, const DeferredReply& reply);
  void RegisterName(const Request& request, const DeferredReply& reply);
  void BindVisitor(const Request& request, const DeferredReply& reply);
  nlohmann::json TokenLogin(const Form& form);
  nlohmann::json SdkLogin(const Form& form);
  nlohmann::json TravelUpdate(const Form& form);
  nlohmann::json BagPush(const Form& form);
  nlohmann::json BagPop(const Form& form);
  nlohmann::json DeskPush(const Form& form);
  nlohmann::json DeskPop(const Form& form);
  nlohmann::json Rename(const Form& form);
  nlohmann::json RemovePostCard(const Form& form);
  nlohmann::json BuyItem(const Form& form);
  nlohmann::json Harvest(const Form& form);
  nlohmann::json Achievements(const Form& form);

  // The player of the common fields accountId and session; refuses kNoSession.
  std::int64_t RequirePlayer(const Form& form) const;
  // Finds or makes the player of this login and answers with a fresh game session.
  nlohmann::json EnterGame(GameStore::Kind kind, std::string_view loginKey, std::string_view password,
                           std::string_view device, std::string_view versionName);
  std::int64_t MakePlayer(const GameStore::NewPlayer& player, const GameTables::Data& tables);
  // The whole state of a player (LoginData); `session` is set for login replies only.
  nlohmann::json StateReply(std::int64_t player, const std::string& session, const GameTables::Data& tables,
                            bool login);
  nlohmann::json Place(const Form& form, GameStore::Place place, bool push);
  std::int64_t Now() const;
  // The failed-login counter of a visitor (by device) or a named player.
  static std::string ThrottleKey(GameStore::Kind kind, std::string_view login);

  const ServiceContext& context_;
  GameStore store_;
  GameTables tables_;
  std::uint64_t seed_;
};

}  // namespace server
