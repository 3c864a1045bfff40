#pragma once
// The game's player records in the back end's database: the player row (login, diamonds,
// names, travel flags), items, the travel bag and desk, clovers, postcards, the collection
// and the running journey. Its tables are created when it is made (CREATE ... IF NOT
// EXISTS, so an existing database keeps its rows). Every call is one or a few prepared
// statements on the shared connection; callers that need several calls to be one unit of
// work wrap them in Database::Transaction. Sessions are kept as digests of the token only
// the client holds. Failures throw DatabaseError (a UNIQUE clash ConstraintError).
// Thread-safe through the database lock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

class GameStore {
public:
  // How the player logs in: a device's visitor, a name and password, or an SDK account.
  enum class Kind { kVisitor, kNamed, kSdk };

  struct Player {
    std::int64_t id = 0;
    Kind kind = Kind::kVisitor;
    std::string loginKey;
    std::int64_t diamond = 0;
    std::string name;
    std::string babyName;
    std::int64_t changeNameNum = 0;
    std::string device;
    std::string versionName;
    std::int64_t createTime = 0;
    std::int64_t lastLoginTime = 0;
    bool inTravel = false;
    bool seenTravel = false;  // the travel flag as the last login or refresh reply showed it
    std::int64_t diamondAdd = 0;
    std::int64_t homeSince = 0;
    std::int64_t journeys = 0;
  };
  struct NewPlayer {
    Kind kind = Kind::kVisitor;
    std::string loginKey;
    std::string passwordHash;  // empty for SDK accounts
    std::string name;
    std::string babyName;
    std::string device;
    std::string versionName;
    std::int64_t diamond = 0;
    std::int64_t now = 0;
  };
  struct Count {
    int templateId = 0;
    std::int64_t count = 0;
    std::int64_t notRead = 0;
  };
  struct Clover {
    int id = 0;
    int level = 1;
    std::int64_t farmTime = 0;
  };
  struct Card {
    std::int64_t id = 0;
    int templateId = 0;
    int read = 0;
    int pointId = 0;
  };
  struct Journey {
    std::int64_t beginTime = 0;
    std::vector<int> path;            // home, the points, home
    std::vector<std::int64_t> legEnds;  // end of leg i (path[i] to path[i + 1])
    int legsDone = 0;
  };
  // The travel bag and the desk.
  enum class Place { kBag = 0, kDesk = 1 };

  explicit GameStore(Database& database);

  // Throws ConstraintError when the login is taken.
  std::int64_t CreatePlayer(const NewPlayer& player);
  std::optional<std::int64_t> FindLogin(Kind kind, std::string_view loginKey) const;
  std::optional<std::string> PasswordHash(std::int64_t player) const;
  std::optional<Player> Find(std::int64_t player) const;
  // Turns the visitor `player` into a named player; false when it is no visitor (any more).
  // Throws ConstraintError when the name is taken.
  bool BindVisitor(std::int64_t player, std::string_view name, std::string_view passwordHash);

  // A fresh session (ending the previous one) valid for `seconds`; returns the token.
  std::string OpenSession(std::int64_t player, std::int64_t now, std::int64_t seconds);
  bool CheckSession(std::int64_t player, std::string_view token, std::int64_t now) const;
  // Ends the game session of the player that logs in with this SDK account.
  void EndSdkSession(std::int64_t sdkAccount);
  void NoteLogin(std::int64_t player, std::string_view device, std::string_view versionName, std::int64_t now);

  void SetDiamond(std::int64_t player, std::int64_t diamond);
  void SetBabyName(std::int64_t player, std::string_view babyName);
  void SetTravelState(std::int64_t player, bool inTravel, std::int64_t homeSince, std::int64_t journeys);
  void AddDiamondNews(std::int64_t player, std::int64_t diamonds);
  void SetSeenTravel(std::int64_t player, bool seen);
  // After a login reply: the diamond gift, the new items and the postcards count as seen.
  void MarkNewsSeen(std::int64_t player);

  std::vector<Count> Items(std::int64_t player) const;
  std::int64_t ItemCount(std::int64_t player, int templateId) const;
  // Adds `delta` (may be negative) to the inventory; `news` units count as not yet seen.
  void AddItem(std::int64_t player, int templateId, std::int64_t delta, std::int64_t news = 0);

  std::vector<Count> Placed(std::int64_t player, Place place) const;
  void AddPlaced(std::int64_t player, Place place, int templateId, std::int64_t delta);

  std::vector<Clover> Clovers(std::int64_t player) const;
  void AddClover(std::int64_t player, const Clover& clover);
  void SetClover(std::int64_t player, const Clover& clover);

  std::vector<Card> Cards(std::int64_t player) const;
  void AddCard(std::int64_t player, int templateId, int pointId, std::int64_t time);
  // False when the player holds no card with this id.
  bool RemoveCard(std::int64_t player, std::int64_t card);

  std::vector<int> Collection(std::int64_t player) const;
  void Collect(std::int64_t player, int templateId);

  std::optional<Journey> FindJourney(std::int64_t player) const;
  void SaveJourney(std::int64_t player, const Journey& journey);
  void EndJourney(std::int64_t player);

private:
  Database& database_;
};

}  // namespace server
