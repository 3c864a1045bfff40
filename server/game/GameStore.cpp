#include "server/game/GameStore.h"

#include <stdexcept>

#include "base/DecimalText.h"
#include "server/Crypto.h"
#include "server/Database.h"
#include "server/Statement.h"

namespace server {

namespace {

// In SQLite's words; PostgreSQL reads them in its own (PostgresDatabase::InPostgresWords).
constexpr Database::SchemaStep kSchema[] = {
    {R"(CREATE TABLE IF NOT EXISTS game_players (
      id INTEGER PRIMARY KEY AUTOINCREMENT, kind INTEGER NOT NULL, login_key TEXT NOT NULL,
      password_hash TEXT, session_digest TEXT, session_expires INTEGER NOT NULL DEFAULT 0,
      diamond INTEGER NOT NULL, name TEXT NOT NULL, baby_name TEXT NOT NULL,
      change_name_num INTEGER NOT NULL DEFAULT 0, device TEXT NOT NULL, version_name TEXT NOT NULL,
      create_time INTEGER NOT NULL, last_login_time INTEGER NOT NULL,
      in_travel INTEGER NOT NULL DEFAULT 0, seen_travel INTEGER NOT NULL DEFAULT 0,
      diamond_add INTEGER NOT NULL DEFAULT 0, home_since INTEGER NOT NULL,
      journeys INTEGER NOT NULL DEFAULT 0, UNIQUE (kind, login_key)))"},
    {R"(CREATE TABLE IF NOT EXISTS game_items (
      player INTEGER NOT NULL REFERENCES game_players(id), template INTEGER NOT NULL,
      count INTEGER NOT NULL, not_read INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player, template)))"},
    {R"(CREATE TABLE IF NOT EXISTS game_placed (
      player INTEGER NOT NULL REFERENCES game_players(id), place INTEGER NOT NULL,
      template INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (player, place, template)))"},
    {R"(CREATE TABLE IF NOT EXISTS game_clovers (
      player INTEGER NOT NULL REFERENCES game_players(id), id INTEGER NOT NULL,
      level INTEGER NOT NULL, farm_time INTEGER NOT NULL, PRIMARY KEY (player, id)))"},
    {R"(CREATE TABLE IF NOT EXISTS game_cards (
      id INTEGER PRIMARY KEY AUTOINCREMENT, player INTEGER NOT NULL REFERENCES game_players(id),
      template INTEGER NOT NULL, point INTEGER NOT NULL, read INTEGER NOT NULL DEFAULT 0,
      sent_time INTEGER NOT NULL))"},
    {"CREATE INDEX IF NOT EXISTS game_cards_player ON game_cards(player)"},
    {R"(CREATE TABLE IF NOT EXISTS game_collection (
      player INTEGER NOT NULL REFERENCES game_players(id), template INTEGER NOT NULL,
      PRIMARY KEY (player, template)))"},
    {R"(CREATE TABLE IF NOT EXISTS game_journeys (
      player INTEGER PRIMARY KEY REFERENCES game_players(id), begin_time INTEGER NOT NULL,
      path TEXT NOT NULL, leg_ends TEXT NOT NULL, legs_done INTEGER NOT NULL))"},
};

template <typename T>
std::string Join(const std::vector<T>& values)
{
  std::string text;
  for (const T value : values) {
    text += (text.empty() ? "" : ",") + std::to_string(value);
  }
  return text;
}

template <typename T>
std::vector<T> Split(std::string_view text)
{
  std::vector<T> values;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const auto part = text.substr(0, comma);
    const std::optional<T> value = base::ParseDecimal<T>(part);
    if (!value) {
      throw std::runtime_error("stored journey is malformed");
    }
    values.push_back(*value);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return values;
}

std::vector<GameStore::Count> Counts(Statement& statement)
{
  std::vector<GameStore::Count> counts;
  while (statement.Step()) {
    counts.push_back({static_cast<int>(statement.Int(0)), statement.Int(1), statement.Int(2)});
  }
  return counts;
}

}  // namespace

GameStore::GameStore(Database& database) : database_(database)
{
  database_.Define(kSchema);
}

std::int64_t GameStore::CreatePlayer(const NewPlayer& player)
{
  Statement insert(database_,
                   "INSERT INTO game_players (kind, login_key, password_hash, diamond, name, baby_name, device, "
                   "version_name, create_time, last_login_time, home_since) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
  insert.Bind(1, static_cast<std::int64_t>(player.kind)).Bind(2, player.loginKey);
  if (player.passwordHash.empty()) {
    insert.BindNull(3);
  } else {
    insert.Bind(3, player.passwordHash);
  }
  insert.Bind(4, player.diamond).Bind(5, player.name).Bind(6, player.babyName).Bind(7, player.device);
  insert.Bind(8, player.versionName).Bind(9, player.now).Bind(10, player.now).Bind(11, player.now);
  return insert.ReturnedId();
}

std::optional<std::int64_t> GameStore::FindLogin(Kind kind, std::string_view loginKey) const
{
  Statement select(database_, "SELECT id FROM game_players WHERE kind = ? AND login_key = ?");
  select.Bind(1, static_cast<std::int64_t>(kind)).Bind(2, loginKey);
  return select.Step() ? std::optional(select.Int(0)) : std::nullopt;
}

std::optional<std::string> GameStore::PasswordHash(std::int64_t player) const
{
  Statement select(database_, "SELECT password_hash FROM game_players WHERE id = ?");
  select.Bind(1, player);
  return select.Step() ? select.OptionalText(0) : std::nullopt;
}

std::optional<GameStore::Player> GameStore::Find(std::int64_t player) const
{
  Statement select(database_,
                   "SELECT id, kind, login_key, diamond, name, baby_name, change_name_num, device, version_name, "
                   "create_time, last_login_time, in_travel, seen_travel, diamond_add, home_since, journeys "
                   "FROM game_players WHERE id = ?");
  select.Bind(1, player);
  if (!select.Step()) {
    return std::nullopt;
  }
  Player found;
  found.id = select.Int(0);
  found.kind = static_cast<Kind>(select.Int(1));
  found.loginKey = select.Text(2);
  found.diamond = select.Int(3);
  found.name = select.Text(4);
  found.babyName = select.Text(5);
  found.changeNameNum = select.Int(6);
  found.device = select.Text(7);
  found.versionName = select.Text(8);
  found.createTime = select.Int(9);
  found.lastLoginTime = select.Int(10);
  found.inTravel = select.Int(11) != 0;
  found.seenTravel = select.Int(12) != 0;
  found.diamondAdd = select.Int(13);
  found.homeSince = select.Int(14);
  found.journeys = select.Int(15);
  return found;
}

bool GameStore::BindVisitor(std::int64_t player, std::string_view name, std::string_view passwordHash)
{
  Statement update(database_,
                   "UPDATE game_players SET kind = ?, login_key = ?, password_hash = ?, name = ? "
                   "WHERE id = ? AND kind = ?");
  update.Bind(1, static_cast<std::int64_t>(Kind::kNamed)).Bind(2, name).Bind(3, passwordHash).Bind(4, name);
  update.Bind(5, player).Bind(6, static_cast<std::int64_t>(Kind::kVisitor));
  update.Run();
  return update.Changes() > 0;
}

std::string GameStore::OpenSession(std::int64_t player, std::int64_t now, std::int64_t seconds)
{
  std::string token = Crypto::RandomHex(32);
  Statement update(database_, "UPDATE game_players SET session_digest = ?, session_expires = ? WHERE id = ?");
  update.Bind(1, Crypto::TokenDigest(token)).Bind(2, now + seconds).Bind(3, player).Run();
  return token;
}

bool GameStore::CheckSession(std::int64_t player, std::string_view token, std::int64_t now) const
{
  if (token.empty()) {
    return false;
  }
  Statement select(database_, "SELECT session_digest, session_expires FROM game_players WHERE id = ?");
  select.Bind(1, player);
  if (!select.Step() || select.IsNull(0) || select.Int(1) <= now) {
    return false;
  }
  return Crypto::ConstantTimeEquals(select.Text(0), Crypto::TokenDigest(token));
}

void GameStore::EndSdkSession(std::int64_t sdkAccount)
{
  Statement update(database_,
                   "UPDATE game_players SET session_digest = NULL, session_expires = 0 WHERE kind = ? AND "
                   "login_key = ?");
  update.Bind(1, static_cast<std::int64_t>(Kind::kSdk)).Bind(2, std::to_string(sdkAccount)).Run();
}

void GameStore::NoteLogin(std::int64_t player, std::string_view device, std::string_view versionName,
                          std::int64_t now)
{
  Statement update(database_,
                   "UPDATE game_players SET device = ?, version_name = ?, last_login_time = ? WHERE id = ?");
  update.Bind(1, device).Bind(2, versionName).Bind(3, now).Bind(4, player).Run();
}

void GameStore::SetDiamond(std::int64_t player, std::int64_t diamond)
{
  Statement(database_, "UPDATE game_players SET diamond = ? WHERE id = ?").Bind(1, diamond).Bind(2, player).Run();
}

void GameStore::SetBabyName(std::int64_t player, std::string_view babyName)
{
  Statement update(database_,
                   "UPDATE game_players SET baby_name = ?, change_name_num = change_name_num + 1 WHERE id = ?");
  update.Bind(1, babyName).Bind(2, player).Run();
}

void GameStore::SetTravelState(std::int64_t player, bool inTravel, std::int64_t homeSince, std::int64_t journeys)
{
  Statement update(database_, "UPDATE game_players SET in_travel = ?, home_since = ?, journeys = ? WHERE id = ?");
  update.Bind(1, std::int64_t{inTravel ? 1 : 0}).Bind(2, homeSince).Bind(3, journeys).Bind(4, player).Run();
}

void GameStore::AddDiamondNews(std::int64_t player, std::int64_t diamonds)
{
  Statement update(database_, "UPDATE game_players SET diamond_add = diamond_add + ? WHERE id = ?");
  update.Bind(1, diamonds).Bind(2, player).Run();
}

void GameStore::SetSeenTravel(std::int64_t player, bool seen)
{
  Statement update(database_, "UPDATE game_players SET seen_travel = ? WHERE id = ?");
  update.Bind(1, std::int64_t{seen ? 1 : 0}).Bind(2, player).Run();
}

void GameStore::MarkNewsSeen(std::int64_t player)
{
  Statement(database_, "UPDATE game_players SET diamond_add = 0 WHERE id = ?").Bind(1, player).Run();
  Statement(database_, "UPDATE game_items SET not_read = 0 WHERE player = ?").Bind(1, player).Run();
  Statement(database_, "UPDATE game_cards SET read = 1 WHERE player = ?").Bind(1, player).Run();
}

std::vector<GameStore::Count> GameStore::Items(std::int64_t player) const
{
  Statement select(database_,
                   "SELECT template, count, not_read FROM game_items WHERE player = ? ORDER BY template");
  select.Bind(1, player);
  return Counts(select);
}

std::int64_t GameStore::ItemCount(std::int64_t player, int templateId) const
{
  Statement select(database_, "SELECT count FROM game_items WHERE player = ? AND template = ?");
  select.Bind(1, player).Bind(2, std::int64_t{templateId});
  return select.Step() ? select.Int(0) : 0;
}

void GameStore::AddItem(std::int64_t player, int templateId, std::int64_t delta, std::int64_t news)
{
  Statement upsert(database_,
                   "INSERT INTO game_items (player, template, count, not_read) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (player, template) DO UPDATE SET count = game_items.count + excluded.count, "
                   "not_read = game_items.not_read + excluded.not_read");
  upsert.Bind(1, player).Bind(2, std::int64_t{templateId}).Bind(3, delta).Bind(4, news).Run();
}

std::vector<GameStore::Count> GameStore::Placed(std::int64_t player, Place place) const
{
  Statement select(database_,
                   "SELECT template, count, 0 FROM game_placed WHERE player = ? AND place = ? AND count > 0 "
                   "ORDER BY template");
  select.Bind(1, player).Bind(2, static_cast<std::int64_t>(place));
  return Counts(select);
}

void GameStore::AddPlaced(std::int64_t player, Place place, int templateId, std::int64_t delta)
{
  Statement upsert(database_,
                   "INSERT INTO game_placed (player, place, template, count) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (player, place, template) DO UPDATE SET count = game_placed.count + excluded.count");
  upsert.Bind(1, player).Bind(2, static_cast<std::int64_t>(place)).Bind(3, std::int64_t{templateId});
  upsert.Bind(4, delta).Run();
  Statement(database_, "DELETE FROM game_placed WHERE player = ? AND count <= 0").Bind(1, player).Run();
}

std::vector<GameStore::Clover> GameStore::Clovers(std::int64_t player) const
{
  Statement select(database_, "SELECT id, level, farm_time FROM game_clovers WHERE player = ? ORDER BY id");
  select.Bind(1, player);
  std::vector<Clover> clovers;
  while (select.Step()) {
    clovers.push_back({static_cast<int>(select.Int(0)), static_cast<int>(select.Int(1)), select.Int(2)});
  }
  return clovers;
}

void GameStore::AddClover(std::int64_t player, const Clover& clover)
{
  Statement insert(database_, "INSERT INTO game_clovers (player, id, level, farm_time) VALUES (?, ?, ?, ?)");
  insert.Bind(1, player).Bind(2, std::int64_t{clover.id}).Bind(3, std::int64_t{clover.level});
  insert.Bind(4, clover.farmTime).Run();
}

void GameStore::SetClover(std::int64_t player, const Clover& clover)
{
  Statement update(database_, "UPDATE game_clovers SET level = ?, farm_time = ? WHERE player = ? AND id = ?");
  update.Bind(1, std::int64_t{clover.level}).Bind(2, clover.farmTime).Bind(3, player);
  update.Bind(4, std::int64_t{clover.id}).Run();
}

std::vector<GameStore::Card> GameStore::Cards(std::int64_t player) const
{
  Statement select(database_, "SELECT id, template, read, point FROM game_cards WHERE player = ? ORDER BY id");
  select.Bind(1, player);
  std::vector<Card> cards;
  while (select.Step()) {
    cards.push_back({select.Int(0), static_cast<int>(select.Int(1)), static_cast<int>(select.Int(2)),
                     static_cast<int>(select.Int(3))});
  }
  return cards;
}

void GameStore::AddCard(std::int64_t player, int templateId, int pointId, std::int64_t time)
{
  Statement insert(database_, "INSERT INTO game_cards (player, template, point, sent_time) VALUES (?, ?, ?, ?)");
  insert.Bind(1, player).Bind(2, std::int64_t{templateId}).Bind(3, std::int64_t{pointId}).Bind(4, time).Run();
}

bool GameStore::RemoveCard(std::int64_t player, std::int64_t card)
{
  Statement remove(database_, "DELETE FROM game_cards WHERE id = ? AND player = ?");
  remove.Bind(1, card).Bind(2, player).Run();
  return remove.Changes() > 0;
}

std::vector<int> GameStore::Collection(std::int64_t player) const
{
  Statement select(database_, "SELECT template FROM game_collection WHERE player = ? ORDER BY template");
  select.Bind(1, player);
  std::vector<int> ids;
  while (select.Step()) {
    ids.push_back(static_cast<int>(select.Int(0)));
  }
  return ids;
}

void GameStore::Collect(std::int64_t player, int templateId)
{
  Statement insert(database_, "INSERT INTO game_collection (player, template) VALUES (?, ?) ON CONFLICT DO NOTHING");
  insert.Bind(1, player).Bind(2, std::int64_t{templateId}).Run();
}

std::optional<GameStore::Journey> GameStore::FindJourney(std::int64_t player) const
{
  Statement select(database_, "SELECT begin_time, path, leg_ends, legs_done FROM game_journeys WHERE player = ?");
  select.Bind(1, player);
  if (!select.Step()) {
    return std::nullopt;
  }
  Journey journey;
  journey.beginTime = select.Int(0);
  journey.path = Split<int>(select.Text(1));
  journey.legEnds = Split<std::int64_t>(select.Text(2));
  journey.legsDone = static_cast<int>(select.Int(3));
  if (journey.path.size() != journey.legEnds.size() + 1) {
    throw std::runtime_error("stored journey is malformed");
  }
  return journey;
}

void GameStore::SaveJourney(std::int64_t player, const Journey& journey)
{
  Statement upsert(database_,
                   "INSERT INTO game_journeys (player, begin_time, path, leg_ends, legs_done) VALUES (?, ?, ?, ?, ?) "
                   "ON CONFLICT (player) DO UPDATE SET begin_time = excluded.begin_time, path = excluded.path, "
                   "leg_ends = excluded.leg_ends, legs_done = excluded.legs_done");
  upsert.Bind(1, player).Bind(2, journey.beginTime).Bind(3, Join(journey.path)).Bind(4, Join(journey.legEnds));
  upsert.Bind(5, std::int64_t{journey.legsDone}).Run();
}

void GameStore::EndJourney(std::int64_t player)
{
  Statement(database_, "DELETE FROM game_journeys WHERE player = ?").Bind(1, player).Run();
}

}  // namespace server
