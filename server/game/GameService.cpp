#include "server/game/GameService.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <string>

#include "server/AccountStore.h"
#include "server/Crypto.h"
#include "server/Database.h"
#include "server/DatabaseError.h"
#include "server/Form.h"
#include "server/LoginThrottle.h"
#include "server/PasswordHasher.h"
#include "server/GameClock.h"
#include "server/RequestError.h"
#include "server/Router.h"
#include "server/game/GameErrorCode.h"
#include "server/game/GameFields.h"
#include "server/game/TravelCycle.h"

namespace server {

namespace {

constexpr std::int64_t kSessionSeconds = 30LL * 24 * 3600;
constexpr std::int64_t kStartDiamonds = 100;
constexpr const char* kDefaultBabyName = "Lumo";
constexpr std::int64_t kContainerCapacity = 12;
constexpr std::int64_t kMaxBuyCount = 99;
constexpr int kStartClovers = 6;
constexpr int kStartRipeClovers = 3;
constexpr int kLevelTwoChancePercent = 25;

struct Gift {
  int templateId;
  std::int64_t count;
};
constexpr std::array<Gift, 6> kStartItems = {{{1101, 3}, {1102, 2}, {1103, 1}, {1201, 1}, {1301, 1}, {1401, 1}}};
// Diamonds for a ripe clover, by level; higher levels pay the last entry.
constexpr std::array<std::int64_t, 5> kCloverPayout = {2, 5, 10, 20, 40};

const char* const kRelogin = "Your login has expired. Please log in again.";

// The register reply's "id" of a request not decided (busy, wait after failed attempts, a
// malformed form, a failure): the client then shows errMsg.
constexpr int kRegisterNotDecided = 3;

nlohmann::json RegisterReply(int id)
{
  if (id == 0) {
    return {{"errCode", 0}, {"id", 0}};
  }
  // The client reads only "id"; errCode and errMsg say the same for everyone else.
  return {{"errCode", static_cast<int>(id == 1 ? ErrorCode::kNameTaken : ErrorCode::kBadName)},
          {"errMsg", id == 1 ? "This account name is already taken." : "The account name or password is not valid."},
          {"id", id}};
}

RequestError WrongLogin()
{
  return RequestError(ErrorCode::kWrongPassword, "Wrong account or password.", "login refused");
}

int RequireTemplate(const Form& form, const GameTables::Data& tables)
{
  const int id = static_cast<int>(form.RequireInt("templateId", 1, 1LL << 30));
  if (!tables.FindItem(id)) {
    throw RequestError(gameerror::kUnknownItem, "This item does not exist.", "unknown templateId");
  }
  return id;
}

}  // namespace

GameService::GameService(const ServiceContext& context, std::uint64_t seed)
    : context_(context),
      store_(context.database),
      tables_(context.content),
      seed_(seed)
{
  // A game session opened with an SDK session must not outlive it: a password change ends
  // the SDK sessions because someone else may hold one.
  context_.accounts.OnSessionsEnded([this](std::int64_t account) { store_.EndSdkSession(account); });
}

void GameService::Register(Router& router)
{
  const std::pair<const char*, Handler> routes[] = {
      {"/validtoken", &GameService::TokenLogin},
      {"/Login.php", &GameService::SdkLogin},
      {"/TravelUpdate.php", &GameService::TravelUpdate},
      {"/BabyBagPush.php", &GameService::BagPush},
      {"/BabyBagPop.php", &GameService::BagPop},
      {"/DeskPush.php", &GameService::DeskPush},
      {"/DeskPop.php", &GameService::DeskPop},
      {"/RenameBaby.php", &GameService::Rename},
      {"/RemovePostCard.php", &GameService::RemovePostCard},
      {"/ItemBuy.php", &GameService::BuyItem},
      {"/FarmGetReward.php", &GameService::Harvest},
      {"/GetAchievement.php", &GameService::Achievements},
  };
  for (const auto& [path, handler] : routes) {
    router.Add(Router::kPost, path, [this, handler](const Request& request) { return (this->*handler)(request.form); });
  }
  // These hash passwords: they finish on the password hashing pool.
  const std::pair<const char*, DeferredHandler> hashing[] = {
      {"/login", &GameService::VisitorOrNamedLogin},
      {"/registerStroe", &GameService::RegisterName},
      {"/bindUser", &GameService::BindVisitor},
  };
  for (const auto& [path, handler] : hashing) {
    router.AddDeferred(Router::kPost, path, [this, handler](const Request& request, const DeferredReply& reply) {
      (this->*handler)(request, reply);
    });
  }
  router.AddReplyHeader(std::string(kGameTimeHeader), [this] { return std::to_string(context_.clock.NowMillis()); });
}

std::int64_t GameService::Now() const
{
  return context_.clock.NowSeconds();
}

std::int64_t GameService::RequirePlayer(const Form& form) const
{
  const auto player = GameFields::Id(form.Get("accountId"));
  const auto wallNow =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (!player || !store_.CheckSession(*player, form.Get("session"), wallNow)) {
    throw RequestError(ErrorCode::kNoSession, kRelogin, "no live game session for accountId");
  }
  return *player;
}

// ---- logins ----

void GameService::VisitorOrNamedLogin(const Request& request, const DeferredReply& reply)
{
  const Form& form = request.form;
  const auto kind = form.Get("visitor") == "1" ? GameStore::Kind::kVisitor : GameStore::Kind::kNamed;
  const std::string user = form.RequireBounded("usr");
  const std::string password = form.RequireBounded("pwd");
  const std::string device = form.GetBounded("device");
  const std::string versionName = form.GetBounded("versionName");
  const std::string account = ThrottleKey(kind, user);
  const std::string address = request.address;
  context_.throttle.Check(account, address);
  context_.hasher.Run(reply, [=, this] {
    return context_.throttle.Attempt(account, address,
                                     [&] { return EnterGame(kind, user, password, device, versionName); });
  });
}

std::string GameService::ThrottleKey(GameStore::Kind kind, std::string_view login)
{
  return (kind == GameStore::Kind::kVisitor ? "visitor:" : "named:") + std::string(login);
}

nlohmann::json GameService::TokenLogin(const Form& form)
{
  // The token is the SDK account id and its session, "<id>:<session>".
  const auto token = GameFields::AccessToken(form.RequireBounded("accessToken"));
  if (!token || !context_.accounts.CheckSession(token->first, token->second)) {
    throw RequestError(ErrorCode::kNoSession, kRelogin, "accessToken is no live SDK session");
  }
  return EnterGame(GameStore::Kind::kSdk, std::to_string(token->first), "", form.GetBounded("device"), "");
}

nlohmann::json GameService::SdkLogin(const Form& form)
{
  if (!Crypto::ConstantTimeEquals(form.Get("tKey"), context_.sdkKey)) {
    throw RequestError(ErrorCode::kBadKey, "This version of the game cannot log in. Please update it.",
                       "tKey missing or wrong");
  }
  const auto account = GameFields::Id(form.Get("platId"));
  if (!account || !context_.accounts.CheckSession(*account, form.RequireBounded("session"))) {
    throw RequestError(ErrorCode::kNoSession, kRelogin, "platId and session are no live SDK session");
  }
  return EnterGame(GameStore::Kind::kSdk, std::to_string(*account), "", form.GetBounded("deviceId"),
                   form.GetBounded("versionName"));
}

nlohmann::json GameService::EnterGame(GameStore::Kind kind, std::string_view loginKey, std::string_view password,
                                      std::string_view device, std::string_view versionName)
{
  const auto tables = tables_.Current();
  auto player = store_.FindLogin(kind, loginKey);
  if (kind != GameStore::Kind::kSdk && player) {
    // Hashing runs outside the database lock.
    const auto hash = store_.PasswordHash(*player);
    if (!hash || !Crypto::VerifyPassword(*hash, password)) {
      throw WrongLogin();
    }
  }
  if (!player) {
    if (kind == GameStore::Kind::kNamed) {
      throw WrongLogin();
    }
    if (kind == GameStore::Kind::kVisitor && (password.size() < 6 || password.size() > 32)) {
      throw RequestError(ErrorCode::kBadPassword, "The visitor login is not valid.", "visitor pwd length");
    }
    GameStore::NewPlayer fresh;
    fresh.kind = kind;
    fresh.loginKey = loginKey;
    fresh.passwordHash =
        kind == GameStore::Kind::kSdk ? std::string() : Crypto::HashPassword(password, context_.config.passwordCost);
    fresh.device = device;
    fresh.versionName = versionName;
    try {
      player = MakePlayer(fresh, *tables);
    } catch (const ConstraintError&) {
      // Another request of the same login made the player first; log in to that one.
      return EnterGame(kind, loginKey, password, device, versionName);
    }
  }
  nlohmann::json reply;
  context_.database.Transaction([&] {
    const std::int64_t now = Now();
    store_.NoteLogin(*player, device, versionName, now);
    TravelCycle(store_, *tables, seed_).Advance(*player, now);
    const std::string session = store_.OpenSession(
        *player,
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count(),
        kSessionSeconds);
    reply = StateReply(*player, session, *tables, true);
  });
  return reply;
}

std::int64_t GameService::MakePlayer(const GameStore::NewPlayer& fresh, const GameTables::Data& tables)
{
  std::int64_t id = 0;
  context_.database.Transaction([&] {
    GameStore::NewPlayer player = fresh;
    player.now = Now();
    player.diamond = kStartDiamonds;
    player.babyName = kDefaultBabyName;
    id = store_.CreatePlayer(player);
    for (const Gift& gift : kStartItems) {
      if (tables.FindItem(gift.templateId)) {
        store_.AddItem(id, gift.templateId, gift.count);
        store_.Collect(id, gift.templateId);
      }
    }
    // Half the clovers are ripe at once, so that a new player can harvest right away.
    for (int clover = 1; clover <= kStartClovers; ++clover) {
      const std::int64_t growth = tables.growthSeconds.front();
      store_.AddClover(id, {clover, 1, clover <= kStartRipeClovers ? player.now - growth - 1 : player.now});
    }
  });
  return id;
}

void GameService::RegisterName(const Request& request, const DeferredReply& reply)
{
  reply.AddToRefusals({{"id", kRegisterNotDecided}});
  const std::string user = request.form.RequireBounded("usr");
  const std::string password = request.form.RequireBounded("pwd");
  if (!GameFields::IsMailName(user) || !GameFields::IsAccountPassword(password)) {
    reply.Answer([] { return RegisterReply(2); });
    return;
  }
  const auto tables = tables_.Current();
  context_.hasher.Run(reply, [=, this] {
    GameStore::NewPlayer fresh;
    fresh.kind = GameStore::Kind::kNamed;
    fresh.loginKey = user;
    fresh.name = user;
    fresh.passwordHash = Crypto::HashPassword(password, context_.config.passwordCost);
    try {
      MakePlayer(fresh, *tables);
    } catch (const ConstraintError&) {
      return RegisterReply(1);
    }
    return RegisterReply(0);
  });
}

void GameService::BindVisitor(const Request& request, const DeferredReply& reply)
{
  reply.AddToRefusals({{"id", kRegisterNotDecided}});
  const Form& form = request.form;
  const std::string user = form.RequireBounded("usr");
  const std::string password = form.RequireBounded("pwd");
  const std::string device = form.RequireBounded("uniqueId");
  // The device id travels in the clear with every request of the device, so it proves
  // nothing: the bind must also carry the visitor's own password.
  const std::string proof = form.GetBounded(kVisitorProofField);
  if (!GameFields::IsMailName(user) || !GameFields::IsAccountPassword(password)) {
    reply.Answer([] { return RegisterReply(2); });
    return;
  }
  const std::string account = ThrottleKey(GameStore::Kind::kVisitor, device);
  const std::string address = request.address;
  context_.throttle.Check(account, address);
  context_.hasher.Run(reply, [=, this] {
    const auto visitor = store_.FindLogin(GameStore::Kind::kVisitor, device);
    const auto visitorHash = visitor ? store_.PasswordHash(*visitor) : std::nullopt;
    // Verified even without a visitor, so that a refusal takes as long either way.
    const bool proven = Crypto::VerifyPassword(visitorHash.value_or(context_.accounts.DecoyHash()), proof);
    if (!visitorHash || proof.empty() || !proven) {
      context_.throttle.RecordFailure(account, address);
      nlohmann::json refused = RegisterReply(2);
      refused["errCode"] = static_cast<int>(ErrorCode::kWrongPassword);
      refused["errMsg"] = "This device's visitor could not be bound.";
      return refused;
    }
    const std::string hash = Crypto::HashPassword(password, context_.config.passwordCost);
    try {
      return RegisterReply(store_.BindVisitor(*visitor, user, hash) ? 0 : 2);
    } catch (const ConstraintError&) {
      return RegisterReply(1);
    }
  });
}

// ---- the player's state ----

nlohmann::json GameService::StateReply(std::int64_t playerId, const std::string& session,
                                       const GameTables::Data& tables, bool login)
{
  const auto player = store_.Find(playerId);
  if (!player) {
    throw RequestError(gameerror::kNoPlayer, kRelogin, "player row missing");
  }
  const char* const kChannels[] = {"visitor", "account", "sdk"};
  nlohmann::json account = {
      {"id", std::to_string(player->id)},
      {"channel", kChannels[static_cast<int>(player->kind)]},
      {"channelId", player->kind == GameStore::Kind::kSdk ? player->loginKey : std::string()},
      {"device", player->device},
      {"versionId", player->versionName},
      {"ip", "127.0.0.1"},
      {"createTime", std::to_string(player->createTime)},
      {"lastLoginTime", std::to_string(player->lastLoginTime)},
      {"diamond", std::to_string(player->diamond)},
      {"session", session},
      {"name", player->name},
      {"changeNameNum", std::to_string(player->changeNameNum)},
      {"countryId", "0"},
      {"changeCountryNum", "0"},
      {"babyName", player->babyName},
      {"inTravel", player->inTravel ? "1" : "0"},
  };
  nlohmann::json farm = nlohmann::json::array();
  for (const auto& clover : store_.Clovers(playerId)) {
    farm.push_back({{"id", clover.id}, {"level", clover.level}, {"farm_time", clover.farmTime}});
  }
  nlohmann::json items = nlohmann::json::array();
  for (const auto& item : store_.Items(playerId)) {
    if (tables.FindItem(item.templateId)) {
      items.push_back({{"templateId", item.templateId}, {"count", item.count}, {"notReadCount", item.notRead}});
    }
  }
  auto units = [&](GameStore::Place place) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& placed : store_.Placed(playerId, place)) {
      for (std::int64_t unit = 0; unit < placed.count; ++unit) {
        list.push_back(placed.templateId);
      }
    }
    return nlohmann::json{{"items", list}};
  };
  nlohmann::json cards = nlohmann::json::array();
  for (const auto& card : store_.Cards(playerId)) {
    cards.push_back({{"id", card.id}, {"templateId", card.templateId}, {"read", card.read}, {"pointId", card.pointId}});
  }
  nlohmann::json reply = {
      {"errCode", 0},
      {"userID", std::to_string(player->id)},
      {"account", account},
      {"farm", farm},
      {"item", items},
      {"babyBag", units(GameStore::Place::kBag)},
      {"desk", units(GameStore::Place::kDesk)},
      {"inTravel_old", player->seenTravel ? 1 : 0},
      {"postCard", cards},
      {"diamondAdd", player->diamondAdd},
  };
  if (player->inTravel) {
    if (const auto journey = store_.FindJourney(playerId)) {
      std::string path;
      for (const int point : journey->path) {
        path += (path.empty() ? "" : ",") + std::to_string(point);
      }
      const auto leg = TravelCycle::CurrentLeg(*journey);
      reply["travel"] = {{"accountId", player->id},         {"pointId_from", journey->path.front()},
                         {"beginTime", journey->beginTime},  {"path", path},
                         {"thisPointId", leg.fromPoint},     {"thisBeginTime", leg.beginTime},
                         {"thisEndTime", leg.endTime}};
    }
  }
  // The client keeps a login reply, and a reply that tells it the pet left or came home, as its
  // snapshot of the state: the news such a reply carries have reached the player.
  const bool changed = player->seenTravel != player->inTravel;
  if (changed) {
    store_.SetSeenTravel(playerId, player->inTravel);
  }
  if (login || changed) {
    store_.MarkNewsSeen(playerId);
  }
  return reply;
}

nlohmann::json GameService::TravelUpdate(const Form& form)
{
  const auto tables = tables_.Current();
  std::int64_t player = 0;
  nlohmann::json reply;
  // Most polls change nothing: they are answered from a reader connection beside the writer,
  // and only a poll that moves the journey on or reports a change takes the writer.
  context_.database.Read([&] {
    player = RequirePlayer(form);
    const auto found = store_.Find(player);
    if (found && found->seenTravel == found->inTravel && !TravelCycle(store_, *tables, seed_).IsDue(*found, Now())) {
      reply = StateReply(player, form.Get("session"), *tables, false);
    }
  });
  if (!reply.is_null()) {
    return reply;
  }
  context_.database.Transaction([&] {
    TravelCycle(store_, *tables, seed_).Advance(player, Now());
    // The refresh carries no new session: the client keeps the one of its login.
    reply = StateReply(player, form.Get("session"), *tables, false);
  });
  return reply;
}

// ---- travel bag and desk ----

nlohmann::json GameService::Place(const Form& form, GameStore::Place place, bool push)
{
  const std::int64_t player = RequirePlayer(form);
  const auto tables = tables_.Current();
  const int templateId = RequireTemplate(form, *tables);
  const auto* item = tables->FindItem(templateId);
  context_.database.Transaction([&] {
    TravelCycle(store_, *tables, seed_).Advance(player, Now());
    const auto placed = store_.Placed(player, place);
    if (place == GameStore::Place::kBag && store_.Find(player).value().inTravel) {
      throw RequestError(gameerror::kPetAway, "The travel bag can only be changed while your pet is at home.",
                         "pet travelling");
    }
    if (!push) {
      const bool there = std::any_of(placed.begin(), placed.end(), [&](const auto& p) { return p.templateId == templateId; });
      if (!there) {
        throw RequestError(gameerror::kNotPlaced, "This item is not there.", "templateId not placed");
      }
      store_.AddPlaced(player, place, templateId, -1);
      store_.AddItem(player, templateId, 1);
      return;
    }
    if (item->type < GameTables::kFood || item->type > GameTables::kLastTool) {
      throw RequestError(gameerror::kWrongKind, "This item cannot be put there.", "templateId of wrong kind");
    }
    if (store_.ItemCount(player, templateId) < 1) {
      throw RequestError(gameerror::kNotOwned, "You do not have this item.", "templateId not owned");
    }
    std::int64_t units = 0;
    for (const auto& p : placed) {
      units += p.count;
      const auto* other = tables->FindItem(p.templateId);
      if (place == GameStore::Place::kBag && item->type >= GameTables::kFirstTool && other && other->type == item->type) {
        throw RequestError(gameerror::kToolKindTaken, "Only one tool of the same kind can be carried at a time.",
                           "tool kind already in the bag");
      }
    }
    if (units >= kContainerCapacity) {
      throw RequestError(gameerror::kContainerFull, "There is no more room.", "container full");
    }
    store_.AddItem(player, templateId, -1);
    store_.AddPlaced(player, place, templateId, 1);
  });
  return {{"errCode", 0}};
}

nlohmann::json GameService::BagPush(const Form& form)
{
  return Place(form, GameStore::Place::kBag, true);
}

nlohmann::json GameService::BagPop(const Form& form)
{
  return Place(form, GameStore::Place::kBag, false);
}

nlohmann::json GameService::DeskPush(const Form& form)
{
  return Place(form, GameStore::Place::kDesk, true);
}

nlohmann::json GameService::DeskPop(const Form& form)
{
  return Place(form, GameStore::Place::kDesk, false);
}

// ---- the other screens ----

nlohmann::json GameService::Rename(const Form& form)
{
  const std::int64_t player = RequirePlayer(form);
  const std::string name = form.GetBounded("name");
  if (!GameFields::IsPetName(name)) {
    throw RequestError(gameerror::kBadPetName, "The name must have 1 to 12 letters.", "bad pet name");
  }
  store_.SetBabyName(player, name);
  return {{"errCode", 0}};
}

nlohmann::json GameService::RemovePostCard(const Form& form)
{
  const std::int64_t player = RequirePlayer(form);
  const auto card = GameFields::Id(form.Get("id"));
  if (!card || !store_.RemoveCard(player, *card)) {
    throw RequestError(gameerror::kNoSuchPostcard, "This postcard is not in your album.", "postcard not owned");
  }
  return {{"errCode", 0}};
}

nlohmann::json GameService::BuyItem(const Form& form)
{
  const std::int64_t player = RequirePlayer(form);
  const auto tables = tables_.Current();
  const int templateId = RequireTemplate(form, *tables);
  const std::int64_t count = form.RequireInt("count", 1, kMaxBuyCount);
  const auto* item = tables->FindItem(templateId);
  if (!item->shopShow || item->price <= 0) {
    throw RequestError(gameerror::kNotForSale, "This item is not for sale.", "item not in the shop");
  }
  nlohmann::json reply;
  context_.database.Transaction([&] {
    const std::int64_t diamond = store_.Find(player).value().diamond;
    const std::int64_t cost = item->price * count;
    if (diamond < cost) {
      throw RequestError(gameerror::kNotEnoughDiamonds, "Not enough diamonds to buy this.", "not enough diamonds");
    }
    store_.SetDiamond(player, diamond - cost);
    store_.AddItem(player, templateId, count);
    store_.Collect(player, templateId);
    reply = {{"errCode", 0},
             {"item_change", {{"templateId", templateId}, {"count", store_.ItemCount(player, templateId)}}},
             {"now_diamond", diamond - cost}};
  });
  return reply;
}

nlohmann::json GameService::Harvest(const Form& form)
{
  const std::int64_t player = RequirePlayer(form);
  const auto tables = tables_.Current();
  const std::vector<int> ids = GameFields::FarmIds(form.GetBounded("farmIds"));
  nlohmann::json reply;
  context_.database.Transaction([&] {
    const std::int64_t now = Now();
    const auto clovers = store_.Clovers(player);
    std::int64_t diamond = store_.Find(player).value().diamond;
    nlohmann::json changes = nlohmann::json::array();
    for (const int id : ids) {
      const auto clover = std::find_if(clovers.begin(), clovers.end(), [&](const auto& c) { return c.id == id; });
      if (clover == clovers.end()) {
        throw RequestError(gameerror::kNoSuchClover, "This clover is not in your park.", "farm id not owned");
      }
      GameStore::Clover after = *clover;
      const auto level = static_cast<std::size_t>(std::max(1, clover->level));
      const std::int64_t growth = tables->growthSeconds[std::min(level, tables->growthSeconds.size()) - 1];
      if (clover->farmTime + growth < now) {
        diamond += kCloverPayout[std::min(level, kCloverPayout.size()) - 1];
        auto random = TravelCycle::Generator(seed_, player, (static_cast<std::int64_t>(id) << 40) ^ clover->farmTime);
        after.level = std::uniform_int_distribution<int>(1, 100)(random) <= kLevelTwoChancePercent ? 2 : 1;
        after.farmTime = now;
        store_.SetClover(player, after);
      }
      changes.push_back({{"id", after.id}, {"level", after.level}, {"farm_time", after.farmTime}});
    }
    store_.SetDiamond(player, diamond);
    reply = {{"errCode", 0}, {"farm_change", changes}, {"now_diamond", diamond}};
  });
  return reply;
}

nlohmann::json GameService::Achievements(const Form& form)
{
  const std::int64_t player = RequirePlayer(form);
  const auto tables = tables_.Current();
  nlohmann::json items = nlohmann::json::array();
  for (const int id : store_.Collection(player)) {
    const auto* item = tables->FindItem(id);
    if (item && (item->type == GameTables::kTreasure || item->type == GameTables::kSpecialty)) {
      items.push_back(id);
    }
  }
  return {{"errCode", 0}, {"items", items}};
}

}  // namespace server
