// Two lumo-server processes on one store, as behind a load balancer: a player who logs in
// through one and plays through the other sees one state, and `kill -9` of either process
// loses no change it had answered as accepted.
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerProcess.h"
#include "server/game/GameServerFixture.h"

namespace lumo::test {
namespace {

using namespace std::chrono_literals;

class MultiProcessTest : public GameServerFixture {
protected:
  void SetUp() override
  {
    GameServerFixture::SetUp();
    if (IsSkipped()) {
      return;
    }
    PublishTables();
    url_ = Config().databaseUrl.empty() ? "sqlite:" + (Folder() / "shared.sqlite").string() : Config().databaseUrl;
    WriteFile(Folder() / "sdk.key", Key() + "\n");
    chmod((Folder() / "sdk.key").c_str(), 0600);
    for (int i = 0; i < 2; ++i) {
      Restart(i);
    }
  }

  // Starts process `i` (again, on a new port, with its own data folder).
  void Restart(int i)
  {
    servers_[i].reset();
    servers_[i] = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--port", "0", "--data", (Folder() / ("data" + std::to_string(i))).string(),
                                 "--content", ContentDir().string(), "--database", url_, "--sdk-key-file",
                                 (Folder() / "sdk.key").string(), "--password-cost", "minimum",
                                 "--login-delay-ms", "0", "--max-connections-per-address", "0"},
        std::vector<std::string>{"PATH=/usr/bin:/bin"});
    ports_[i] = servers_[i]->ReadPort();
    ASSERT_GT(ports_[i].load(), 0);
  }

  void Kill(int i)
  {
    ports_[i] = 0;
    EXPECT_EQ(servers_[i]->StopWith(SIGKILL), 128 + SIGKILL);
  }

  // The reply of process `i`; none when there was no answer. `sent` is false when the
  // request cannot have arrived (the connection was refused).
  std::optional<nlohmann::json> Send(int i, const std::string& path, const Fields& fields, bool* sent = nullptr)
  {
    const int port = ports_[i];
    if (sent) {
      *sent = port != 0;
    }
    if (port == 0) {
      return std::nullopt;
    }
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(15);
    const auto result = client.Post(path.c_str(), httplib::Params(fields.begin(), fields.end()));
    if (!result) {
      if (sent) {
        *sent = result.error() != httplib::Error::Connection;
      }
      return std::nullopt;
    }
    auto reply = nlohmann::json::parse(result->body, nullptr, false);
    EXPECT_TRUE(reply.is_object()) << path << ": " << result->body;
    return reply;
  }

  nlohmann::json Must(int i, const std::string& path, const Fields& fields)
  {
    auto reply = Send(i, path, fields);
    EXPECT_TRUE(reply.has_value()) << "no reply from process " << i << " to " << path;
    return reply.value_or(nlohmann::json::object());
  }

  Player VisitorThrough(int i, const std::string& device)
  {
    const auto login = Must(i, "/login", {{"usr", device}, {"pwd", kVisitorPwd}, {"visitor", "1"},
                                          {"device", device}, {"versionName", "1.0"}});
    EXPECT_EQ(login.value("errCode", -1), 0) << login.dump();
    return {login["account"]["id"], login["account"]["session"]};
  }

  std::string url_;
  std::unique_ptr<ServerProcess> servers_[2];
  std::atomic<int> ports_[2] = {0, 0};
};

std::int64_t ItemCount(const nlohmann::json& state, int templateId)
{
  for (const auto& item : state["item"]) {
    if (item["templateId"] == templateId) {
      return item["count"];
    }
  }
  return 0;
}

TEST_P(MultiProcessTest, APlayerOfOneProcessPlaysOnThroughTheOther)
{
  const Player player = VisitorThrough(0, "device-two");
  const auto first = Must(1, "/TravelUpdate.php?", Common(player));
  ASSERT_EQ(first["errCode"], 0) << "the session opened by process 0 is live in process 1: " << first.dump();
  EXPECT_EQ(first["account"]["diamond"], "100");

  const auto bought = Must(1, "/ItemBuy.php?", Common(player, {{"templateId", "1101"}, {"count", "2"}}));
  ASSERT_EQ(bought["errCode"], 0) << bought.dump();
  EXPECT_EQ(bought["now_diamond"], 80);
  const auto harvest = Must(0, "/FarmGetReward.php", Common(player, {{"farmIds", "1,2,3"}}));
  ASSERT_EQ(harvest["errCode"], 0) << harvest.dump();
  EXPECT_EQ(harvest["now_diamond"], 86) << "the harvest in process 0 starts from the purchase in process 1";
  for (int i : {0, 1}) {
    const auto state = Must(i, "/TravelUpdate.php?", Common(player));
    EXPECT_EQ(state["account"]["diamond"], "86") << "process " << i;
    EXPECT_EQ(ItemCount(state, 1101), 5) << "process " << i;
    EXPECT_EQ(state["farm"][0]["farm_time"], harvest["farm_change"][0]["farm_time"]) << "process " << i;
  }

  // A second login, through the other process, ends the first session in both.
  const Player again = VisitorThrough(1, "device-two");
  EXPECT_EQ(again.accountId, player.accountId);
  for (int i : {0, 1}) {
    EXPECT_EQ(Must(i, "/TravelUpdate.php?", Common(player))["errCode"], Code(server::ErrorCode::kNoSession));
    EXPECT_EQ(Must(i, "/TravelUpdate.php?", Common(again))["errCode"], 0);
  }

  // An SDK session made by one process opens the game in the other.
  const auto guest = Must(0, "/sdk/QuickLogin.php", Sdk({}, "device-sdk2"));
  ASSERT_EQ(guest["errCode"], 0) << guest.dump();
  const auto game = Must(1, "/Login.php",
                         Sdk({{"platId", guest["tAccountId"].get<std::string>()}, {"session", guest["session"]},
                              {"deviceId", "device-sdk2"}, {"versionName", "1.0"}},
                             "device-sdk2"));
  EXPECT_EQ(game["errCode"], 0) << game.dump();
}

// Clients change their players through both processes while each process in turn is
// killed and started again. Every change answered with errCode 0 is in the store; a change
// whose answer was lost with its process may or may not be.
TEST_P(MultiProcessTest, KillingEitherProcessLosesNoAcceptedChange)
{
  constexpr int kClients = 6;
  struct Tally {
    Player player;
    int renames = 0;
    int renamesUnknown = 0;
    int buys = 0;
    int buysUnknown = 0;
  };
  std::vector<Tally> tallies(kClients);
  for (int c = 0; c < kClients; ++c) {
    tallies[static_cast<std::size_t>(c)].player = VisitorThrough(c % 2, "device-kill-" + std::to_string(c));
  }
  std::atomic<bool> stop{false};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      Tally& tally = tallies[static_cast<std::size_t>(c)];
      for (int n = 0; !stop; ++n) {
        const int process = (c + n) % 2;
        const bool buy = n % 151 == 7 && tally.buys + tally.buysUnknown < 10;
        bool sent = false;
        const auto reply = buy ? Send(process, "/ItemBuy.php?",
                                      Common(tally.player, {{"templateId", "1102"}, {"count", "1"}}), &sent)
                               : Send(process, "/RenameBaby.php?",
                                      Common(tally.player, {{"name", "Pet" + std::to_string(n % 1000)}}), &sent);
        const bool accepted = reply && reply->value("errCode", -1) == 0;
        (buy ? tally.buys : tally.renames) += accepted ? 1 : 0;
        (buy ? tally.buysUnknown : tally.renamesUnknown) += !reply && sent ? 1 : 0;
        if (!sent) {
          std::this_thread::sleep_for(5ms);  // that process is down: the other one takes the next
        }
      }
    });
  }
  for (int victim : {0, 1, 0}) {
    std::this_thread::sleep_for(400ms);
    Kill(victim);
    std::this_thread::sleep_for(100ms);
    Restart(victim);
  }
  std::this_thread::sleep_for(300ms);
  stop = true;
  for (auto& client : clients) {
    client.join();
  }

  int accepted = 0;
  for (const Tally& tally : tallies) {
    accepted += tally.renames + tally.buys;
    for (int i : {0, 1}) {
      const auto state = Must(i, "/TravelUpdate.php?", Common(tally.player));
      ASSERT_EQ(state["errCode"], 0) << state.dump();
      const int renamed = std::stoi(state["account"]["changeNameNum"].get<std::string>());
      EXPECT_GE(renamed, tally.renames) << "an accepted rename was lost";
      EXPECT_LE(renamed, tally.renames + tally.renamesUnknown);
      const std::int64_t bought = ItemCount(state, 1102) - 2;  // a new player owns two
      EXPECT_GE(bought, tally.buys) << "an accepted purchase was lost";
      EXPECT_LE(bought, tally.buys + tally.buysUnknown);
      EXPECT_EQ(std::stoll(state["account"]["diamond"].get<std::string>()), 100 - 8 * bought)
          << "diamonds and items tell one story";
    }
  }
  EXPECT_GT(accepted, 50) << "the clients hardly got through";
}

LUMO_ON_EVERY_STORE(MultiProcessTest);

}  // namespace
}  // namespace lumo::test
