// The game's refusals and the rules of the bag, desk, shop, clovers, rename, postcards and
// logins, through the HTTP interface.
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/startup/login/RegisterData.h"
#include "server/game/GameServerFixture.h"

namespace lumo::test {
namespace {

namespace rule = server::gameerror;

class GameRulesTest : public GameServerFixture {
protected:
  void SetUp() override
  {
    GameServerFixture::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the game
    // would still be started for a skipped test.
    if (!IsSkipped()) {
      StartGame();
    }
  }

  // The errCode of a reply; a refusal must come with a message for the player.
  int Answer(const std::string& path, const Fields& fields)
  {
    const auto reply = GamePost(path, fields);
    // A reply without an errCode counts as -1, hence as a refusal: it needs a message too, and the
    // -1 then fails the caller's comparison.
    if (reply.value("errCode", -1) != 0) {
      EXPECT_FALSE(reply.value("errMsg", "").empty()) << path << ": " << reply.dump();
    }
    return reply.value("errCode", -1);
  }
};

int C(server::ErrorCode code)
{
  return static_cast<int>(code);
}

// Sends each of the ten paths five forms whose account or session is wrong, 50 requests in all,
// and expects the same code for each, so the reply does not tell an unknown account from a wrong
// session.
TEST_P(GameRulesTest, EveryGameEndpointRefusesAWrongSession)
{
  const Player player = Visitor("device-s");
  const Player other = Visitor("device-o");
  const std::vector<std::string> paths = {
      "/TravelUpdate.php?", "/BabyBagPush.php", "/BabyBagPop.php",    "/DeskPush.php",
      "/DeskPop.php",       "/RenameBaby.php?", "/RemovePostCard.php?", "/ItemBuy.php?",
      "/FarmGetReward.php", "/GetAchievement.php?"};
  // One form carries the fields of several endpoints at once, so the same five variants can go to
  // every path.
  const Fields own = {{"templateId", "1101"}, {"count", "1"}, {"name", "Bo"}, {"id", "1"}, {"farmIds", "1"}};
  // Each entry copies the valid form in a lambda called on the spot and spoils one field. Flipping
  // the lowest bit of the session's last character keeps its length, so only its content is wrong.
  const std::vector<std::pair<std::string, Fields>> wrongs = {
      {"no session", [&] { Fields f = Common(player, own); f.erase("session"); return f; }()},
      {"altered session", [&] { Fields f = Common(player, own); f["session"].back() ^= 1; return f; }()},
      {"another player's session", [&] { Fields f = Common(player, own); f["session"] = other.session; return f; }()},
      {"unknown account", [&] { Fields f = Common(player, own); f["accountId"] = "999999"; return f; }()},
      {"account not a number", [&] { Fields f = Common(player, own); f["accountId"] = "x1"; return f; }()},
  };
  for (const auto& path : paths) {
    for (const auto& [what, fields] : wrongs) {
      EXPECT_EQ(Answer(path, fields), C(server::ErrorCode::kNoSession)) << path << " with " << what;
    }
  }
  // A newer login ends the older session.
  const Player again = Visitor("device-s");
  EXPECT_EQ(Answer("/TravelUpdate.php?", Common(player)), C(server::ErrorCode::kNoSession));
  EXPECT_EQ(Answer("/TravelUpdate.php?", Common(again)), 0);
}

TEST_P(GameRulesTest, BagAndDeskMoves)
{
  const Player player = Visitor("device-b");
  struct Case {
    const char* path;
    const char* templateId;
    int code;
  };
  // The cases run in order on one player and build on each other. The only 1103 goes to the desk,
  // so a second push finds none owned; the first pop brings it back, and the second finds nothing
  // placed. The accepted push of 1301 leaves that tool in the bag for the checks after the loop.
  const Case cases[] = {
      {"/BabyBagPush.php", "99999", C(rule::kUnknownItem)},
      {"/BabyBagPush.php", "1104", C(rule::kNotOwned)},        // in the table, not owned
      {"/BabyBagPop.php", "1101", C(rule::kNotPlaced)},
      {"/BabyBagPush.php", "1301", 0},                          // a tool of type 3
      {"/DeskPush.php", "1103", 0},
      {"/DeskPush.php", "1103", C(rule::kNotOwned)},           // the only one is on the desk
      {"/DeskPop.php", "1103", 0},
      {"/DeskPop.php", "1103", C(rule::kNotPlaced)},
      {"/BabyBagPush.php", "abc", C(server::ErrorCode::kBadField)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Answer(c.path, Common(player, {{"templateId", c.templateId}})), c.code) << c.path << " " << c.templateId;
  }
  // A second tool of the same kind may not go into the bag (it may onto the desk).
  ASSERT_EQ(Answer("/ItemBuy.php?", Common(player, {{"templateId", "1301"}, {"count", "1"}})), 0);
  // The tool just bought is owned and free, so the refusal can only be about the one already in
  // the bag. The refused push must not use it up, or the push to the desk would fail.
  EXPECT_EQ(Answer("/BabyBagPush.php", Common(player, {{"templateId", "1301"}})), C(rule::kToolKindTaken));
  EXPECT_EQ(Answer("/DeskPush.php", Common(player, {{"templateId", "1301"}})), 0);
  // A treasure is no bag item.
  const LoginData state = Update(player);
  EXPECT_EQ(state.babyBag.items, std::vector<int>{1301});
  EXPECT_EQ(state.desk.items, std::vector<int>{1301});
  // Of 1301 one was owned and one bought, and both are placed now, one in the bag and one on the
  // desk, which leaves 0. The 1103 came back from the desk, which leaves 1.
  for (const auto& item : state.item) {
    if (item.templateId == 1301 || item.templateId == 1103) {
      EXPECT_EQ(item.count, item.templateId == 1301 ? 0 : 1) << item.templateId;
    }
  }
}

// Follows one balance through accepted and refused purchases: 100 at the start, 90 after the bun,
// still 90 after the refusals, and 0 after the last purchase.
TEST_P(GameRulesTest, ShopChargesTheTablePriceAndRefusesWithoutDiamonds)
{
  const Player player = Visitor("device-shop");
  auto buy = [&](const char* id) { return GamePost("/ItemBuy.php?", Common(player, {{"templateId", id}, {"count", "1"}})); };
  const auto bun = buy("1101");  // 10 diamonds, owned 3
  ASSERT_EQ(bun["errCode"], 0) << bun.dump();
  EXPECT_EQ(bun["item_change"]["templateId"], 1101);
  // The reply gives the new total owned, 3 + 1, and not the number bought.
  EXPECT_EQ(bun["item_change"]["count"], 4);
  EXPECT_EQ(bun["now_diamond"], 90);
  // The camera costs 120: refused, nothing changes.
  const auto camera = buy("1501");
  EXPECT_EQ(camera["errCode"], C(rule::kNotEnoughDiamonds));
  EXPECT_FALSE(camera.value("errMsg", "").empty());
  // The balance is asked for again, since the refusal itself does not prove that nothing was
  // charged. Here it is a text, while now_diamond in the purchase reply is a number.
  EXPECT_EQ(Update(player).account->diamond, "90");
  EXPECT_EQ(buy("1105")["errCode"], C(rule::kNotForSale));  // itemshow 0
  EXPECT_EQ(buy("4242")["errCode"], C(rule::kUnknownItem));
  // A count of 0 is a malformed field and not an empty purchase.
  EXPECT_EQ(Answer("/ItemBuy.php?", Common(player, {{"templateId", "1101"}, {"count", "0"}})),
            C(server::ErrorCode::kBadField));
  // A price equal to the balance is enough: 90 = 3 × 30.
  EXPECT_EQ(Answer("/ItemBuy.php?", Common(player, {{"templateId", "1104"}, {"count", "3"}})), 0);
  EXPECT_EQ(Update(player).account->diamond, "0");
}

TEST_P(GameRulesTest, HarvestPaysRipeCloversOnly)
{
  nlohmann::json raw;
  // The raw login reply is kept because it holds the farm times before any harvest, against which
  // the unripe clover is compared.
  const Player player = Visitor("device-farm", &raw);
  const LoginData login = LoginData::Parse(raw.dump());
  // Clovers 1 to 3 start ripe, 4 to 6 start growing (level 1: 3600 s).
  const auto reply = GamePost("/FarmGetReward.php", Common(player, {{"farmIds", "1,4,2,1"}}));
  ASSERT_EQ(reply["errCode"], 0) << reply.dump();
  // Four ids were sent, but the repeated 1 counts once, so three entries come back, in the order
  // 1, 4, 2.
  ASSERT_EQ(reply["farm_change"].size(), 3u);
  // 100 + 2 × 2 = 104: the unripe clover 4 is listed in the reply but pays nothing.
  EXPECT_EQ(reply["now_diamond"], 104);  // two ripe level-1 clovers at 2 each
  EXPECT_EQ(reply["farm_change"][0]["id"], 1);
  // The harvest happened before Now() is read here, so its time may lie a second back.
  EXPECT_GE(reply["farm_change"][0]["farm_time"].get<std::int64_t>(), Now() - 1);
  EXPECT_EQ(reply["farm_change"][1]["id"], 4);
  // Ids start at 1 and the vector at 0, so farm[3] is clover 4.
  EXPECT_EQ(reply["farm_change"][1]["farm_time"], login.farm[3].farm_time);  // unripe: unchanged
  // Harvested clovers grow again: not ripe at once.
  EXPECT_EQ(GamePost("/FarmGetReward.php", Common(player, {{"farmIds", "1"}}))["now_diamond"], 104);
  // A clover of growth time t is ripe only after more than t seconds.
  Advance(3600 + 1);
  const auto later = GamePost("/FarmGetReward.php", Common(player, {{"farmIds", "4"}}));
  // Clover 4 alone was asked for, so 104 + 2 = 106, although clovers 1 and 2 have had time to
  // ripen as well.
  EXPECT_EQ(later["now_diamond"], 106);
  // Someone else's or an unknown clover refuses the whole request; an empty list pays nothing.
  EXPECT_EQ(Answer("/FarmGetReward.php", Common(player, {{"farmIds", "3,77"}})), C(rule::kNoSuchClover));
  EXPECT_EQ(Answer("/FarmGetReward.php", Common(player, {{"farmIds", "3,x"}})), C(server::ErrorCode::kBadField));
  const auto none = GamePost("/FarmGetReward.php", Common(player, {{"farmIds", ""}}));
  EXPECT_EQ(none["farm_change"].size(), 0u);
  // Clover 3 was ripe and stood in both refused lists; the balance of 106 shows that neither
  // request paid for its valid part.
  EXPECT_EQ(none["now_diamond"], 106);
}

TEST_P(GameRulesTest, RenameAndPostcardRemoval)
{
  const Player player = Visitor("device-r");
  // The name has five characters in seven bytes, with a blank inside, which is allowed as long as
  // the name is not blank throughout.
  EXPECT_EQ(Answer("/RenameBaby.php?", Common(player, {{"name", "Pip \xE5\xB0\x8F"}})), 0);
  EXPECT_EQ(Update(player).account->babyName, "Pip \xE5\xB0\x8F");
  for (const char* bad : {"", "   ", "abcdefghijklm", "a\x01", "\xC3"}) {
    EXPECT_EQ(Answer("/RenameBaby.php?", Common(player, {{"name", bad}})), C(rule::kBadPetName)) << bad;
  }
  // Only the accepted rename is counted; the five refused ones leave the number at 1.
  EXPECT_EQ(Update(player).account->changeNameNum, "1");

  const LoginData back = Journey(player);
  ASSERT_FALSE(back.postCard->empty());
  const Player other = Visitor("device-r2");
  const std::string card = std::to_string(back.postCard->front().id);
  // The stranger tries first, while the card still exists, so the refusal is about its owner. The
  // code is the same as for a card already removed, which the owner's second attempt gets.
  EXPECT_EQ(Answer("/RemovePostCard.php?", Common(other, {{"id", card}})), C(rule::kNoSuchPostcard));
  EXPECT_EQ(Answer("/RemovePostCard.php?", Common(player, {{"id", card}})), 0);
  EXPECT_EQ(Answer("/RemovePostCard.php?", Common(player, {{"id", card}})), C(rule::kNoSuchPostcard));
  // Exactly one card is gone: neither the stranger's attempt nor the repeated one removed another.
  EXPECT_EQ(Update(player).postCard->size(), back.postCard->size() - 1);
}

TEST_P(GameRulesTest, RegisterBindAndNamedLogin)
{
  // These two endpoints report their result in "id": 0 for done, 1 for a name already taken, 2 for
  // refused. A reply without it reads as -1 and matches none of them.
  auto reg = [&](const char* path, Fields fields) { return GamePost(path, fields).value("id", -1); };
  EXPECT_EQ(reg("/registerStroe", {{"usr", "ann@example.org"}, {"pwd", "abc123"}}), 0);
  EXPECT_EQ(reg("/registerStroe", {{"usr", "ann@example.org"}, {"pwd", "abc123"}}), 1);
  EXPECT_EQ(reg("/registerStroe", {{"usr", "not-mail"}, {"pwd", "abc123"}}), 2);
  EXPECT_EQ(reg("/registerStroe", {{"usr", "bob@example.org"}, {"pwd", "ab c12"}}), 2);
  EXPECT_EQ(GamePost("/login", {{"usr", "ann@example.org"}, {"pwd", "abc123"}})["errCode"], 0);
  EXPECT_EQ(Answer("/login", {{"usr", "ann@example.org"}, {"pwd", "abc124"}}), C(server::ErrorCode::kWrongPassword));
  // An unknown name gets the same code as a wrong password, so the reply does not tell which names
  // are registered.
  EXPECT_EQ(Answer("/login", {{"usr", "nobody@example.org"}, {"pwd", "abc123"}}), C(server::ErrorCode::kWrongPassword));

  // Binding turns the device's visitor into a named player with the same state.
  const Player visitor = Visitor("device-v");
  const auto bind = [&](const char* user, const char* device) {
    return reg("/bindUser", {{"usr", user}, {"pwd", "abc123"}, {"uniqueId", device}, {"visitorPwd", kVisitorPwd}});
  };
  // The two failing binds come first, one for a taken name and one for an unknown device; the
  // third then succeeds with the same visitor, so a failed attempt must not use the visitor up.
  EXPECT_EQ(bind("ann@example.org", "device-v"), 1);
  EXPECT_EQ(bind("cy@example.org", "no-such"), 2);
  EXPECT_EQ(bind("cy@example.org", "device-v"), 0);
  const auto named = GamePost("/login", {{"usr", "cy@example.org"}, {"pwd", "abc123"}});
  // The named login leads to the visitor's own account id, so the player was renamed and not
  // copied or created afresh.
  EXPECT_EQ(LoginData::Parse(named.dump()).account->id, visitor.accountId);
  EXPECT_EQ(bind("dan@example.org", "device-v"), 2) << "a bound visitor is bound once";
}

TEST_P(GameRulesTest, OnlyTheVisitorItselfCanBindItsProgress)
{
  const Player victim = Visitor("device-victim");
  // Buying a bun takes the balance from 100 to 90, a mark by which the victim's progress is
  // recognised at the end.
  ASSERT_EQ(Answer("/ItemBuy.php?", Common(victim, {{"templateId", "1101"}, {"count", "1"}})), 0);
  Visitor("device-other");
  // Whoever saw the device id (every request of the device carries it) tries to take over.
  const std::pair<const char*, std::optional<std::string>> attempts[] = {
      {"no proof", std::nullopt},
      {"empty proof", ""},
      {"a guessed password", "visit2"},
      {"the password and a blank", std::string(kVisitorPwd) + " "},
  };
  for (const auto& [what, proof] : attempts) {
    Fields fields = {{"usr", "thief@example.org"}, {"pwd", "abc123"}, {"uniqueId", "device-victim"}};
    if (proof) {
      fields["visitorPwd"] = *proof;
    }
    const auto reply = GamePost("/bindUser", fields);
    EXPECT_EQ(reply.value("id", -1), 2) << what;
    // The default is 0 here, so a reply without an errCode fails the check instead of passing as a
    // refusal.
    EXPECT_NE(reply.value("errCode", 0), 0) << what;
  }
  // None of the refused binds may leave a named account behind; the code is the one that an
  // unregistered name gets.
  EXPECT_EQ(Answer("/login", {{"usr", "thief@example.org"}, {"pwd", "abc123"}}), C(server::ErrorCode::kWrongPassword));
  // The visitor keeps its progress and can still bind with its own password.
  nlohmann::json raw;
  // Logging in again with the same device returns the existing visitor, whose balance still bears
  // the mark.
  Visitor("device-victim", &raw);
  EXPECT_EQ(LoginData::Parse(raw.dump()).account->diamond, "90");
  EXPECT_EQ(GamePost("/bindUser", {{"usr", "owner@example.org"}, {"pwd", "abc123"}, {"uniqueId", "device-victim"},
                                  {"visitorPwd", kVisitorPwd}})
                .value("id", -1),
            0);
}

// The game accepts a login from the SDK only with a valid key and a session that belongs to the
// named account. The test goes through /Login.php first and then through /validtoken, and changes
// one part at a time.
TEST_P(GameRulesTest, SdkLoginsNeedALiveSdkSession)
{
  const auto guest = GamePost("/sdk/QuickLogin.php", Sdk({}, "device-sdk"));
  ASSERT_EQ(guest["errCode"], 0) << guest.dump();
  // The account id may come as a JSON string or as a number; either way it is turned into text for
  // the forms below.
  const std::string account = guest["tAccountId"].is_string() ? guest["tAccountId"].get<std::string>()
                                                                : std::to_string(guest["tAccountId"].get<long long>());
  const std::string session = guest["session"];
  auto sdkLogin = [&](const std::string& id, const std::string& token) {
    return GamePost("/Login.php", Sdk({{"platType", "1"}, {"platId", id}, {"deviceId", "device-sdk"},
                                       {"versionName", "1.0"}, {"subChannel", "0"}, {"language", "1"},
                                       {"session", token}},
                                      "device-sdk"));
  };
  const auto accepted = sdkLogin(account, session);
  ASSERT_EQ(accepted["errCode"], 0) << accepted.dump();
  const LoginData login = LoginData::Parse(accepted.dump());
  EXPECT_NE(login.account->session, session);  // the game opens a session of its own
  // Another first character, whatever the session starts with.
  const std::string forged = (session.front() == '0' ? "1" : "0") + session.substr(1);
  EXPECT_EQ(sdkLogin(account, forged)["errCode"], C(server::ErrorCode::kNoSession));
  // The session is live but the account id is one higher, so the pair must match, not just the
  // session.
  EXPECT_EQ(sdkLogin(std::to_string(std::stoll(account) + 1), session)["errCode"], C(server::ErrorCode::kNoSession));
  Fields noKey = Sdk({{"platId", account}, {"session", session}});
  // Account and session stay valid, so the key alone causes the refusal.
  noKey["tKey"] = "0";
  EXPECT_EQ(Answer("/Login.php", noKey), C(server::ErrorCode::kBadKey));

  // The token is the account id and the session joined by a colon, the form that
  // GameFields::AccessToken splits. It leads to the same player as the login above.
  const auto token = GamePost("/validtoken", {{"accessToken", account + ":" + session}, {"device", "device-sdk"}});
  ASSERT_EQ(token["errCode"], 0) << token.dump();
  EXPECT_EQ(LoginData::Parse(token.dump()).account->id, login.account->id);
  // The session alone, an empty session, a session with an extra character and a missing account
  // id are all answered as a lost session, not as a malformed field.
  for (const std::string& bad : {session, account + ":", account + ":x" + session, ":" + session}) {
    EXPECT_EQ(Answer("/validtoken", {{"accessToken", bad}}), C(server::ErrorCode::kNoSession)) << bad;
  }
}

// Follows a chain: the SDK account's session opens a game session, and changing the SDK password
// must end the game session too, although the game issued it.
TEST_P(GameRulesTest, APasswordChangeEndsTheGameSessionsOfTheSdkAccount)
{
  const std::string password = "Clover-77";
  const auto made = GamePost("/sdk/Login.php", Sdk({{"tChannelId", "keeper"}, {"tPwd", password}, {"tLoginType", "2"}}));
  ASSERT_EQ(made["errCode"], 0) << made.dump();
  const std::string account = made["tAccountId"];
  const auto viaSdk = GamePost("/Login.php", Sdk({{"platId", account}, {"session", made["session"]}, {"deviceId", "device-1"}}));
  ASSERT_EQ(viaSdk["errCode"], 0) << viaSdk.dump();
  const Player player{viaSdk["account"]["id"], viaSdk["account"]["session"]};
  // The session is shown to work before the change, so the refusals afterwards come from the
  // change.
  ASSERT_EQ(Answer("/TravelUpdate.php?", Common(player)), 0);

  // Whoever holds a session of the account (the reason for a password change) loses it,
  // the game session it opened included.
  ASSERT_EQ(GamePost("/sdk/ChangePwd.php", Sdk({{"tSrcPwd", password}, {"tNowPwd", "Clover-88"}, {"tChannelId", "keeper"}}))["errCode"],
            0);
  EXPECT_EQ(Answer("/TravelUpdate.php?", Common(player)), C(server::ErrorCode::kNoSession));
  EXPECT_EQ(Answer("/ItemBuy.php?", Common(player, {{"templateId", "1101"}, {"count", "1"}})),
            C(server::ErrorCode::kNoSession));
  // A visitor's game session is not the SDK account's and stays.
  const Player visitor = Visitor("device-2");
  // The visitor logged in before this second change, so its session has lived through a password
  // change of another account.
  ASSERT_EQ(GamePost("/sdk/ChangePwd.php", Sdk({{"tSrcPwd", "Clover-88"}, {"tNowPwd", "Clover-99"}, {"tChannelId", "keeper"}}))["errCode"],
            0);
  EXPECT_EQ(Answer("/TravelUpdate.php?", Common(visitor)), 0);
}

// Eight logins for a device not seen before run at once. Each must succeed and name the same
// player, so a login that finds no player must not create a second one next to another thread's.
TEST_P(GameRulesTest, ConcurrentFirstLoginsOfADeviceMakeOnePlayer)
{
  constexpr int kLogins = 8;
  // The vector has its full size before the threads start and each thread writes only its own
  // slot, so no lock is needed. A slot left empty marks a login that failed.
  std::vector<std::string> ids(kLogins);
  std::vector<std::thread> logins;
  for (int i = 0; i < kLogins; ++i) {
    logins.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", Game().Port());
      const auto result = client.Post("/login", httplib::Params{{"usr", "device-race"}, {"pwd", "visit1"}, {"visitor", "1"}});
      if (result && result->status == 200) {
        // Parsing without exceptions matters here: one that escaped the thread would end the whole
        // test process. A broken body gives a discarded value, which is checked before it is read.
        const auto reply = nlohmann::json::parse(result->body, nullptr, false);
        if (!reply.is_discarded() && reply.value("errCode", -1) == 0) {
          ids[static_cast<std::size_t>(i)] = reply["account"]["id"].get<std::string>();
        }
      }
    });
  }
  for (auto& login : logins) {
    login.join();
  }
  // The failures are reported here, after the join, and show up as empty or differing ids.
  for (const auto& id : ids) {
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id, ids.front());
  }
}

TEST_P(GameRulesTest, LogShowsNoSecret)
{
  nlohmann::json raw;
  const Player player = Visitor("device-log", &raw);
  GamePost("/TravelUpdate.php?", Common(player));
  // The camera costs 120 and a new player has 100, so the log is searched after both an accepted
  // and a refused request.
  GamePost("/ItemBuy.php?", Common(player, {{"templateId", "1501"}, {"count", "1"}}));
  for (const auto& line : LogLines()) {
    EXPECT_EQ(line.find(player.session), std::string::npos) << line;
    EXPECT_EQ(line.find("visit1"), std::string::npos) << line;
  }
}

// A register or bind request the server does not decide (busy, wait after failed attempts,
// a malformed form) still answers the "id" the client reads, with the words it then shows.
class RegisterNotDecidedTest : public GameServerFixture {};

TEST_P(RegisterNotDecidedTest, BusyAndThrottledRepliesCarryAnIdAndTheirMessage)
{
  // Has to be set before StartGame. GameRulesTest starts the game in its SetUp and would leave no
  // moment for it, hence the separate suite.
  Config().hashQueue = 0;  // no hash is ever queued: every one is refused busy
  StartGame();
  const Fields form = {{"usr", "ann@mail.org"}, {"pwd", "abc123"}, {"uniqueId", "device-n"}, {"visitorPwd", kVisitorPwd}};
  for (const char* path : {"/registerStroe", "/bindUser"}) {
    const auto busy = GamePost(path, form);
    EXPECT_EQ(busy["errCode"], C(server::ErrorCode::kBusy)) << path << busy.dump();
    // The reply goes through the client's own reader, so the test sees the id and the words as the
    // client does.
    const RegisterData read = RegisterData::Parse(busy.dump());
    // 3 is none of the decided results 0, 1 and 2 that the registration test expects.
    EXPECT_EQ(read.id, 3) << path;
    EXPECT_EQ(read.errMsg, "The server is busy. Please try again.") << path;
    const auto malformed = GamePost(path, {{"usr", "ann@mail.org"}});
    // The password is left out. Even with no room for a hash the answer is kBadField and not
    // kBusy, so the form is read before a hash is asked for.
    EXPECT_EQ(malformed["errCode"], C(server::ErrorCode::kBadField)) << path;
    EXPECT_EQ(RegisterData::Parse(malformed.dump()).id, 3) << path;
  }
}

TEST_P(RegisterNotDecidedTest, ABindThatMustWaitSaysSo)
{
  // 600,000 ms are ten minutes, long enough that the second request falls into the wait even on a
  // slow machine.
  Config().loginDelayMillis = 10 * 60 * 1000;
  StartGame();
  Fields form = {{"usr", "ann@mail.org"}, {"pwd", "abc123"}, {"uniqueId", "device-w"}, {"visitorPwd", "guess01"}};
  // This failed attempt starts the wait. The form is well formed, so the refusal is a decision,
  // with id 2.
  EXPECT_EQ(GamePost("/bindUser", form)["id"], 2) << "no visitor, no proof: refused";
  // The very same form now gets id 3: during the wait the server does not judge the request again,
  // it only tells the player to come back later.
  const auto wait = GamePost("/bindUser", form);
  EXPECT_EQ(wait["errCode"], C(server::ErrorCode::kTooManyAttempts)) << wait.dump();
  const RegisterData read = RegisterData::Parse(wait.dump());
  EXPECT_EQ(read.id, 3);
  EXPECT_NE(read.errMsg.find("Please wait"), std::string::npos) << read.errMsg;
}

LUMO_ON_EVERY_STORE(RegisterNotDecidedTest);
LUMO_ON_EVERY_STORE(GameRulesTest);

}  // namespace
}  // namespace lumo::test
