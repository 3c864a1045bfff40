/*
 * Runs a game server inside the test process and talks to it over HTTP. StartGame publishes the
 * tables, starts the server and builds the client, so it has to come before any request or clock
 * call. Visitor then yields the account id and session that Common adds to later requests, and
 * Update reads the state back. Time passes for the game through Advance, which lets Journey cover
 * a whole trip without waiting.
 */
#include "server/game/GameServerFixture.h"

#include <vector>

#include "content_formats/TableArchive.h"
#include "server/GameClock.h"
#include "server/game/GameService.h"
#include "server/game/TravelCycle.h"

namespace lumo::test {

GameServerFixture::GameServerFixture() = default;

GameServerFixture::~GameServerFixture()
{
  gameClient_.reset();
  game_.reset();
}

void GameServerFixture::PublishTables()
{
  std::vector<content::TableArchive::Entry> entries;
  for (const char* name : {"itemTemplate", "constantTemplate", "pointTemplate", "PostcardTemplate"}) {
    entries.push_back({name, ReadFile(SourceDir() / "data" / "tables" / (std::string(name) + ".xml"))});
  }
  const auto archive = content::TableArchive::Write(entries);
  // The archive's file name has to match the table version passed to Publish below; change both
  // together.
  WriteFile(ContentDir() / "XML" / "7.zip",
            std::string(reinterpret_cast<const char*>(archive.data()), archive.size()));
  Publish(1900000, "7");
}

void GameServerFixture::StartGame(std::uint64_t seed)
{
  PublishTables();
  game_ = std::make_unique<server::Server>(Config());
  game_->AddService([seed](const server::ServiceContext& context) {
    return std::make_unique<server::GameService>(context, seed);
  });
  game_->Start();
  // Built after Start because the port is taken from the running server.
  gameClient_ = std::make_unique<httplib::Client>("127.0.0.1", game_->Port());
  gameClient_->set_read_timeout(30);
}

nlohmann::json GameServerFixture::GamePost(const std::string& path, const Fields& fields)
{
  const httplib::Params params(fields.begin(), fields.end());
  const auto result = gameClient_->Post(path.c_str(), params);
  if (!result) {
    ADD_FAILURE() << "no reply from " << path;
    return {};
  }
  // With exceptions off, a body that isn't JSON comes back as a discarded value, which the check
  // below reports with its text.
  auto reply = nlohmann::json::parse(result->body, nullptr, false);
  EXPECT_FALSE(reply.is_discarded()) << path << " answered: " << result->body;
  return reply;
}

GameServerFixture::Player GameServerFixture::Visitor(const std::string& device, nlohmann::json* reply)
{
  const auto login = GamePost("/login", {{"usr", device},
                                         {"pwd", kVisitorPwd},
                                         {"visitor", "1"},
                                         {"device", device},
                                         {"versionName", "1.0"},
                                         {"check", "Android_12"}});
  EXPECT_EQ(login.value("errCode", -1), 0) << login.dump();
  if (reply) {
    *reply = login;
  }
  const LoginData data = LoginData::Parse(login.dump());
  return {data.account->id, data.account->session};
}

Fields GameServerFixture::Common(const Player& player, const Fields& own)
{
  // The common fields are written over the copy, so they win over an entry of the same name in
  // `own`.
  Fields fields = own;
  fields["accountId"] = player.accountId;
  fields["session"] = player.session;
  fields["tLanguageEnum"] = "1";
  return fields;
}

LoginData GameServerFixture::Update(const Player& player)
{
  return LoginData::Parse(GamePost("/TravelUpdate.php?", Common(player)).dump());
}

LoginData GameServerFixture::Journey(const Player& player)
{
  EXPECT_EQ(GamePost("/BabyBagPush.php", Common(player, {{"templateId", "1102"}}))["errCode"], 0);
  Advance(server::TravelCycle::kHomeSeconds);
  EXPECT_EQ(Update(player).account->inTravel, "1");
  // A route of n points has n + 1 legs, counting the way home; the extra second steps past the end
  // of the longest one.
  Advance(server::TravelCycle::kMaxLegSeconds * (server::TravelCycle::kMaxPoints + 1) + 1);
  return Update(player);
}

void GameServerFixture::Advance(std::int64_t seconds)
{
  // The clock counts in milliseconds: 5 seconds become 5000.
  game_->Clock().Advance(seconds * 1000);
}

std::int64_t GameServerFixture::Now()
{
  return game_->Clock().NowSeconds();
}

}  // namespace lumo::test
