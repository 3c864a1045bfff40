#pragma once
// The pet's travel cycle, worked out lazily whenever a request of the player arrives:
// at home, it leaves as soon as its travel bag holds food and it has been home for
// kHomeSeconds (the food is eaten on departure; tools stay in the bag); it follows a route
// of kMinPoints..kMaxPoints travel points from home back to home as timed legs, sends a
// postcard from every point it reaches, and when the last leg ends it is home again with
// one specialty per point visited, maybe a treasure, and diamonds. Every event is dated at
// the game time it happened, so a player who polls late sees the same journey as one who
// polled every second. Random choices come from a generator seeded by (seed, player,
// journey number): the same seed replays the same journeys. Run inside a transaction.
#include <cstdint>
#include <random>

#include "server/game/GameStore.h"
#include "server/game/GameTables.h"

namespace server {

class TravelCycle {
public:
  static constexpr std::int64_t kHomeSeconds = 30 * 60;
  static constexpr std::int64_t kMinLegSeconds = 20 * 60;
  static constexpr std::int64_t kMaxLegSeconds = 40 * 60;
  static constexpr int kMinPoints = 2;
  static constexpr int kMaxPoints = 4;
  static constexpr int kTreasureChancePercent = 30;
  static constexpr std::int64_t kMinDiamonds = 5;
  static constexpr std::int64_t kMaxDiamonds = 15;

  struct Leg {
    int fromPoint = 0;
    std::int64_t beginTime = 0;
    std::int64_t endTime = 0;
  };

  TravelCycle(GameStore& store, const GameTables::Data& tables, std::uint64_t seed);

  // Brings the player's travel state up to `now`.
  void Advance(std::int64_t player, std::int64_t now);
  // Whether Advance would change anything for this player (its row as just read) at `now`
  // (reads only).
  bool IsDue(const GameStore::Player& player, std::int64_t now) const;

  // The leg the pet is on at `now` (the last one once every leg has ended).
  static Leg CurrentLeg(const GameStore::Journey& journey);

  static std::mt19937_64 Generator(std::uint64_t seed, std::int64_t player, std::int64_t stream);

private:
  void Depart(const GameStore::Player& player, std::int64_t now);
  void Return(const GameStore::Player& player, const GameStore::Journey& journey, std::int64_t at);
  bool BagHoldsFood(std::int64_t player) const;

  GameStore& store_;
  const GameTables::Data& tables_;
  std::uint64_t seed_;
};

}  // namespace server
