/*
 * Checks that replies of the game endpoints carry the game clock in a header, on an accepted
 * request and on a refused one. ClockOf posts a form and reads the header as a number. The test
 * brackets that number between two readings of the server's own clock, then moves the clock with
 * Advance and asks again. The game is started in the fixture's constructor, so it runs before the
 * test body.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include "base/DecimalText.h"
#include "game/net/ServerClock.h"
#include "server/GameClock.h"
#include "server/game/GameService.h"
#include "server/game/GameServerFixture.h"

namespace {

class GameClockHeaderTest : public lumo::test::GameServerFixture {
protected:
  GameClockHeaderTest() { StartGame(); }

  // The game clock a reply of `path` carries, in epoch milliseconds (0 when none reads).
  std::int64_t ClockOf(const std::string& path, const httplib::Params& fields)
  {
    httplib::Client client("127.0.0.1", Game().Port());
    const auto result = client.Post(path.c_str(), fields);
    EXPECT_TRUE(result) << path;
    if (!result) {
      return 0;
    }
    // A header that is absent or no number gives 0, which then fails the lower bounds in the test.
    return base::ParseDecimal<std::int64_t>(result->get_header_value(std::string(ServerClock::kGameTimeHeader)))
        .value_or(0);
  }
};

TEST_F(GameClockHeaderTest, EveryGameReplyRefusalsTooCarriesTheScaledGameClock)
{
  EXPECT_EQ(server::GameService::kGameTimeHeader, ServerClock::kGameTimeHeader) << "the client reads the same name";
  const Player player = Visitor("clock-device");
  const httplib::Params common = {
      {"accountId", player.accountId}, {"session", player.session}, {"tLanguageEnum", "1"}};

  // The reply is made between this reading and the one after it, so its clock must lie between the
  // two.
  const std::int64_t before = Game().Clock().NowMillis();
  const std::int64_t answered = ClockOf("/TravelUpdate.php", common);
  EXPECT_GE(answered, before);
  EXPECT_LE(answered, Game().Clock().NowMillis());

  Advance(7200);
  const std::int64_t later = ClockOf("/FarmGetReward.php", {{"accountId", player.accountId}, {"session", "wrong"}});
  // 7200 s are 7,200,000 ms; the difference may be larger, because time also passes between the
  // requests.
  EXPECT_GE(later - answered, 7200 * 1000) << "a refusal carries it as well, after the clock moved two hours";
  EXPECT_LE(later, Game().Clock().NowMillis());
}

}  // namespace
