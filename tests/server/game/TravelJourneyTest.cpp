// The pet's whole travel cycle through the HTTP interface: packing, departure, the legs
// with their postcards, the return with its rewards, and the flags the start-up tips read.
#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "server/game/GameServerFixture.h"
#include "server/game/TravelCycle.h"

namespace lumo::test {
namespace {

using server::TravelCycle;

class TravelJourneyTest : public GameServerFixture {
protected:
  void SetUp() override
  {
    GameServerFixture::SetUp();
    if (!IsSkipped()) {
      StartGame();
    }
  }
};

std::vector<int> Points(const std::string& path)
{
  std::vector<int> points;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, ',');) {
    points.push_back(std::stoi(part));
  }
  return points;
}

std::map<int, int> Counts(const std::vector<int>& ids)
{
  std::map<int, int> counts;
  for (const int id : ids) {
    ++counts[id];
  }
  return counts;
}

TEST_P(TravelJourneyTest, NewVisitorGetsTheStartingKit)
{
  nlohmann::json raw;
  Visitor("device-a", &raw);
  const LoginData login = LoginData::Parse(raw.dump());
  EXPECT_EQ(login.account->diamond, "100");
  EXPECT_EQ(login.account->inTravel, "0");
  EXPECT_EQ(login.account->babyName, "Lumo");
  EXPECT_EQ(login.userID, login.account->id);
  EXPECT_FALSE(login.account->session.empty());
  EXPECT_EQ(login.item.size(), 6u);
  EXPECT_EQ(login.farm.size(), 6u);
  EXPECT_TRUE(login.babyBag.items.empty());
  EXPECT_FALSE(login.travel.has_value());
  EXPECT_TRUE(login.postCard->empty());

  // The same device logs in to the same player; a wrong visitor password does not.
  const Player again = Visitor("device-a");
  EXPECT_EQ(again.accountId, login.account->id);
  const auto wrong = GamePost("/login", {{"usr", "device-a"}, {"pwd", "other1"}, {"visitor", "1"}});
  EXPECT_EQ(wrong["errCode"], Code(server::ErrorCode::kWrongPassword));
}

TEST_P(TravelJourneyTest, FullJourneyFromPackingToReturn)
{
  const Player player = Visitor("device-j");
  // Pack food and a tool; the pet has not been home long enough yet.
  EXPECT_EQ(GamePost("/BabyBagPush.php", Common(player, {{"templateId", "1101"}}))["errCode"], 0);
  EXPECT_EQ(GamePost("/BabyBagPush.php", Common(player, {{"templateId", "1301"}}))["errCode"], 0);
  LoginData state = Update(player);
  EXPECT_EQ(state.account->inTravel, "0");
  EXPECT_EQ(Counts(state.babyBag.items), (std::map<int, int>{{1101, 1}, {1301, 1}}));

  Advance(TravelCycle::kHomeSeconds);
  state = Update(player);
  ASSERT_EQ(state.account->inTravel, "1");
  EXPECT_EQ(state.inTravel_old, 0);  // the change the tips announce: it went travelling
  ASSERT_TRUE(state.travel.has_value());
  const std::vector<int> path = Points(state.travel->path);
  ASSERT_GE(path.size(), 2u + TravelCycle::kMinPoints);
  ASSERT_LE(path.size(), 2u + TravelCycle::kMaxPoints);
  EXPECT_EQ(path.front(), 200000);
  EXPECT_EQ(path.back(), 200000);
  EXPECT_EQ(state.travel->pointId_from, 200000);
  EXPECT_EQ(state.travel->thisPointId, 200000);
  EXPECT_EQ(state.travel->thisBeginTime, state.travel->beginTime);
  EXPECT_GT(state.travel->thisEndTime, state.travel->thisBeginTime);
  // The food was eaten; the tool went along and stays in the bag, which is now closed.
  EXPECT_EQ(Counts(state.babyBag.items), (std::map<int, int>{{1301, 1}}));
  EXPECT_EQ(GamePost("/BabyBagPush.php", Common(player, {{"templateId", "1102"}}))["errCode"],
            Code(server::gameerror::kPetAway));
  EXPECT_EQ(GamePost("/BabyBagPop.php", Common(player, {{"templateId", "1301"}}))["errCode"],
            Code(server::gameerror::kPetAway));
  EXPECT_EQ(GamePost("/DeskPush.php", Common(player, {{"templateId", "1102"}}))["errCode"], 0);
  EXPECT_EQ(Update(player).inTravel_old, 1);

  // Leg by leg: each leg starts where the last one ended, and every point reached sends a card.
  const int diamondsBefore = std::stoi(state.account->diamond);
  for (std::size_t leg = 0; leg + 1 < path.size(); ++leg) {
    ASSERT_EQ(state.account->inTravel, "1") << "leg " << leg;
    EXPECT_EQ(state.travel->thisPointId, path[leg]);
    EXPECT_EQ(state.postCard->size(), leg);
    Advance(state.travel->thisEndTime - Now() + 1);
    const LoginData next = Update(player);
    if (next.travel) {
      EXPECT_EQ(next.travel->thisBeginTime, state.travel->thisEndTime);
    }
    state = next;
  }
  ASSERT_EQ(state.account->inTravel, "0");
  EXPECT_EQ(state.inTravel_old, 1);  // the tips announce: it came home
  EXPECT_FALSE(state.travel.has_value());
  ASSERT_EQ(state.postCard->size(), path.size() - 2);
  for (std::size_t card = 0; card < state.postCard->size(); ++card) {
    EXPECT_EQ((*state.postCard)[card].pointId, path[card + 1]);
    EXPECT_EQ((*state.postCard)[card].read, 0);
  }
  // Rewards: diamonds, one specialty per point, maybe a treasure, all marked as news.
  const int gained = std::stoi(state.account->diamond) - diamondsBefore;
  EXPECT_GE(gained, TravelCycle::kMinDiamonds);
  EXPECT_LE(gained, TravelCycle::kMaxDiamonds);
  EXPECT_EQ(state.diamondAdd, gained);
  int specialties = 0;
  int news = 0;
  for (const auto& item : state.item) {
    specialties += item.templateId / 100 == 18 ? item.count : 0;
    news += item.notReadCount;
  }
  EXPECT_EQ(specialties, static_cast<int>(path.size()) - 2);
  EXPECT_GE(news, specialties);
  EXPECT_EQ(Counts(state.babyBag.items), (std::map<int, int>{{1301, 1}}));

  // The homecoming reply carried the news, and the client keeps it as its snapshot: the next
  // replies, a login's too, show them seen.
  EXPECT_EQ(Update(player).diamondAdd, 0);
  nlohmann::json raw;
  Visitor("device-j", &raw);
  const LoginData second = LoginData::Parse(raw.dump());
  EXPECT_EQ(second.diamondAdd, 0);
  EXPECT_EQ(second.postCard->front().read, 1);
  for (const auto& item : second.item) {
    EXPECT_EQ(item.notReadCount, 0) << item.templateId;
  }
  // What it brought home is in the collection.
  const auto book = GamePost("/GetAchievement.php?", Common({second.account->id, second.account->session}));
  ASSERT_EQ(book["errCode"], 0);
  for (const auto& item : second.item) {
    if (item.templateId / 100 == 18) {
      EXPECT_NE(std::find(book["items"].begin(), book["items"].end(), item.templateId), book["items"].end());
    }
  }
}

TEST_P(TravelJourneyTest, NoDepartureWithoutFoodAndLateReadersSeeTheSameJourney)
{
  const Player tools = Visitor("device-t");
  EXPECT_EQ(GamePost("/BabyBagPush.php", Common(tools, {{"templateId", "1201"}}))["errCode"], 0);
  const Player late = Visitor("device-l");
  EXPECT_EQ(GamePost("/BabyBagPush.php", Common(late, {{"templateId", "1101"}}))["errCode"], 0);
  Advance(TravelCycle::kHomeSeconds);
  EXPECT_EQ(Update(tools).account->inTravel, "0");
  const LoginData left = Update(late);
  ASSERT_EQ(left.account->inTravel, "1");
  // Silent for the whole journey: one refresh afterwards brings every card and the pet home.
  Advance(TravelCycle::kMaxLegSeconds * (TravelCycle::kMaxPoints + 1) + 1);
  const LoginData back = Update(late);
  EXPECT_EQ(back.account->inTravel, "0");
  EXPECT_EQ(back.postCard->size(), Points(left.travel->path).size() - 2);
}

TEST_P(TravelJourneyTest, NewsReachThePlayerOnceAtALoginOrWithTheChangeOfState)
{
  Player player = Visitor("device-n");
  EXPECT_EQ(GamePost("/BabyBagPush.php", Common(player, {{"templateId", "1101"}}))["errCode"], 0);
  Advance(TravelCycle::kHomeSeconds);
  const LoginData left = Update(player);
  ASSERT_EQ(left.account->inTravel, "1");
  ASSERT_TRUE(left.travel.has_value());
  // The first point reached sends a card: polls that change nothing repeat it as news.
  Advance(left.travel->thisEndTime - Now() + 1);
  ASSERT_EQ(Update(player).postCard->size(), 1u);
  EXPECT_EQ(Update(player).postCard->front().read, 0);
  // A login carries it and it is seen from then on.
  nlohmann::json raw;
  player = Visitor("device-n", &raw);
  ASSERT_EQ(LoginData::Parse(raw.dump()).postCard->size(), 1u);
  EXPECT_EQ(LoginData::Parse(raw.dump()).postCard->front().read, 0);
  ASSERT_EQ(Update(player).postCard->size(), 1u);
  EXPECT_EQ(Update(player).postCard->front().read, 1);

  // The homecoming reply carries the rest of the journey's news; the next poll has none.
  Advance(TravelCycle::kMaxLegSeconds * (TravelCycle::kMaxPoints + 1) + 1);
  const LoginData back = Update(player);
  ASSERT_EQ(back.account->inTravel, "0");
  ASSERT_FALSE(back.postCard->empty());
  EXPECT_GT(back.diamondAdd, 0);
  EXPECT_EQ(back.postCard->front().read, 1);
  EXPECT_EQ(back.postCard->back().read, back.postCard->size() > 1 ? 0 : 1);
  const LoginData later = Update(player);
  ASSERT_EQ(later.postCard->size(), back.postCard->size());
  EXPECT_EQ(later.diamondAdd, 0);
  EXPECT_EQ(later.postCard->back().read, 1);
  for (const auto& item : later.item) {
    EXPECT_EQ(item.notReadCount, 0) << item.templateId;
  }
}

TEST(TravelCycleSeed, SameSeedSameRoute)
{
  // The generator of a journey depends on the seed, the player and the journey only.
  auto a = TravelCycle::Generator(7, 1, 0);
  auto b = TravelCycle::Generator(7, 1, 0);
  auto c = TravelCycle::Generator(7, 2, 0);
  const auto first = a();
  EXPECT_EQ(first, b());
  EXPECT_NE(first, c());
}

LUMO_ON_EVERY_STORE(TravelJourneyTest);

}  // namespace
}  // namespace lumo::test
