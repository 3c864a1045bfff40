/*
 * Moves a player's pet between home and travel, working from stored times rather than a running
 * timer. Advance either departs, once the home stay is over and food is packed, or settles the
 * legs that have ended and brings the pet back after the last. Random choices come from generators
 * seeded by server seed, player and a stream number, so repeating a step draws the same results.
 * The store holds all progress between calls.
 */
#include "server/game/TravelCycle.h"

#include <algorithm>
#include <stdexcept>

namespace server {

namespace {

// The list must not be empty: size() - 1 would wrap around to a huge index.
template <typename T>
T Pick(std::mt19937_64& random, const std::vector<T>& values)
{
  return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
}

}  // namespace

TravelCycle::TravelCycle(GameStore& store, const GameTables::Data& tables, std::uint64_t seed)
    : store_(store), tables_(tables), seed_(seed)
{
}

std::mt19937_64 TravelCycle::Generator(std::uint64_t seed, std::int64_t player, std::int64_t stream)
{
  // seed_seq keeps 32 bits of each value, so the 64-bit inputs go in as halves.
  std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                         static_cast<std::uint32_t>(player), static_cast<std::uint32_t>(player >> 32),
                         static_cast<std::uint32_t>(stream), static_cast<std::uint32_t>(stream >> 32)};
  return std::mt19937_64(sequence);
}

// One call makes at most one change between home and travel; a pet that returns here can depart in
// a later call at the earliest. Cards are stored before the leg count, so both belong in one
// transaction, or a repeat would add the cards again.
void TravelCycle::Advance(std::int64_t playerId, std::int64_t now)
{
  const auto player = store_.Find(playerId);
  if (!player) {
    throw std::logic_error("travel of an unknown player");
  }
  if (!player->inTravel) {
    if (now >= player->homeSince + kHomeSeconds && BagHoldsFood(playerId)) {
      Depart(*player, now);
    }
    return;
  }
  auto journey = store_.FindJourney(playerId);
  if (!journey) {
    throw std::runtime_error("a travelling pet has no journey");
  }
  const int legs = static_cast<int>(journey->legEnds.size());
  const int before = journey->legsDone;
  // Catches up on several legs at once: with ends 100, 200, 300 and now 250, two cards are added,
  // dated 100 and 200, and legsDone becomes 2.
  while (journey->legsDone < legs && journey->legEnds[journey->legsDone] <= now) {
    const int arrived = journey->path[journey->legsDone + 1];
    if (arrived != GameTables::kHomePoint) {
      // Each journey owns a block of 100 streams: journey 3 departs with 300, draws its first card
      // with 301 and returns with 399. Card offsets must stay below 99 to keep them apart.
      auto random = Generator(seed_, playerId, player->journeys * 100 + journey->legsDone + 1);
      store_.AddCard(playerId, Pick(random, tables_.postcards), arrived, journey->legEnds[journey->legsDone]);
    }
    ++journey->legsDone;
  }
  if (journey->legsDone == legs) {
    // The home stay counts from the last leg's end, so a late call doesn't lengthen it.
    Return(*player, *journey, journey->legEnds.back());
  } else if (journey->legsDone != before) {
    store_.SaveJourney(playerId, *journey);
  }
}

// Mirrors Advance's conditions without writing. A missing journey counts as due, which lets
// Advance report it.
bool TravelCycle::IsDue(const GameStore::Player& player, std::int64_t now) const
{
  if (!player.inTravel) {
    return now >= player.homeSince + kHomeSeconds && BagHoldsFood(player.id);
  }
  const auto journey = store_.FindJourney(player.id);
  return !journey || journey->legsDone >= static_cast<int>(journey->legEnds.size()) ||
         journey->legEnds[static_cast<std::size_t>(journey->legsDone)] <= now;
}

// Needs at least one leg. With ends 100, 200, 300 and legsDone 2 it gives path[2], 200 and 300;
// legsDone 3 is clamped to the same leg.
TravelCycle::Leg TravelCycle::CurrentLeg(const GameStore::Journey& journey)
{
  const int last = static_cast<int>(journey.legEnds.size()) - 1;
  const int leg = std::min(journey.legsDone, last);
  return {journey.path[leg], leg == 0 ? journey.beginTime : journey.legEnds[leg - 1], journey.legEnds[leg]};
}

void TravelCycle::Depart(const GameStore::Player& player, std::int64_t now)
{
  // Shuffle, point count and leg times share this generator, so changing their order changes the
  // journeys a seed produces.
  auto random = Generator(seed_, player.id, player.journeys * 100);
  std::vector<int> points = tables_.points;
  std::shuffle(points.begin(), points.end(), random);
  const int count = std::min(static_cast<int>(points.size()),
                             std::uniform_int_distribution<int>(kMinPoints, kMaxPoints)(random));
  GameStore::Journey journey;
  journey.beginTime = now;
  journey.path.push_back(GameTables::kHomePoint);
  journey.path.insert(journey.path.end(), points.begin(), points.begin() + count);
  journey.path.push_back(GameTables::kHomePoint);
  std::int64_t time = now;
  std::uniform_int_distribution<std::int64_t> legSeconds(kMinLegSeconds, kMaxLegSeconds);
  // Ends are cumulative times, and three points make four legs, counting the one home.
  for (std::size_t leg = 0; leg + 1 < journey.path.size(); ++leg) {
    time += legSeconds(random);
    journey.legEnds.push_back(time);
  }
  // The pet eats what food was packed; the tools go along and stay in the bag.
  for (const auto& placed : store_.Placed(player.id, GameStore::Place::kBag)) {
    const auto* item = tables_.FindItem(placed.templateId);
    if (item && item->type == GameTables::kFood) {
      store_.AddPlaced(player.id, GameStore::Place::kBag, placed.templateId, -placed.count);
    }
  }
  store_.SaveJourney(player.id, journey);
  // The journey count rises only on return, so all steps of one journey use the same stream block.
  store_.SetTravelState(player.id, true, player.homeSince, player.journeys);
}

void TravelCycle::Return(const GameStore::Player& player, const GameStore::Journey& journey, std::int64_t at)
{
  auto random = Generator(seed_, player.id, player.journeys * 100 + 99);
  const auto specialties = tables_.ItemsOfType(GameTables::kSpecialty);
  const auto treasures = tables_.ItemsOfType(GameTables::kTreasure);
  auto bring = [&](int templateId) {
    store_.AddItem(player.id, templateId, 1, 1);
    store_.Collect(player.id, templateId);
  };
  if (!specialties.empty()) {
    for (std::size_t point = 1; point + 1 < journey.path.size(); ++point) {
      bring(Pick(random, specialties));
    }
  }
  // Without treasures the chance isn't drawn at all, and the diamonds take that draw instead.
  if (!treasures.empty() && std::uniform_int_distribution<int>(1, 100)(random) <= kTreasureChancePercent) {
    bring(Pick(random, treasures));
  }
  const std::int64_t diamonds = std::uniform_int_distribution<std::int64_t>(kMinDiamonds, kMaxDiamonds)(random);
  // Writes a total based on the player row read at the start of Advance, so the balance must not
  // change in between.
  store_.SetDiamond(player.id, player.diamond + diamonds);
  store_.AddDiamondNews(player.id, diamonds);
  store_.EndJourney(player.id);
  store_.SetTravelState(player.id, false, at, player.journeys + 1);
}

bool TravelCycle::BagHoldsFood(std::int64_t player) const
{
  for (const auto& placed : store_.Placed(player, GameStore::Place::kBag)) {
    // Bag items the current tables don't list are skipped and don't count as food.
    const auto* item = tables_.FindItem(placed.templateId);
    if (item && item->type == GameTables::kFood) {
      return true;
    }
  }
  return false;
}

}  // namespace server
