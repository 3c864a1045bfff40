/*
 * Drives NetWorkManager against a loopback HTTP server and follows requests from the posted form
 * to the handler that receives the reply. A handler registered with AddEvent is tied to the next
 * SendHttp in its frame, so the tests register first and send straight after. The server's routes
 * run on other threads than the test: a mutex guards the recorded posts, and atomic flags hold
 * replies back until a test releases them. Further tests cover masked log lines, disconnecting,
 * address set-up and the recognition of login URLs.
 */
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <atomic>
#include <mutex>
#include <thread>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WWWForm.h"
#include "game/content/XmlManager.h"
#include "game/core/Debuger.h"
#include "game/core/GameControl.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/net/NetWorkManager.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

// Records what every reply it is handed held; removes itself first when asked to.
class Receiver : public engine::Component {
public:
  // When this stays false the registration outlives its reply, which lets a test see whether it
  // wrongly catches a later one.
  bool removeSelf = false;
  // Gets one entry per call, failures included as empty optionals, so its size is the number of
  // times the handler ran.
  std::vector<EventArgs> received;

  void OnReply(const EventArgs& objs)
  {
    if (removeSelf) {
      NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE, Handler());
    }
    received.push_back(objs);
  }
  eventHandler Handler() { return eventHandler::Bind(this, &Receiver::OnReply); }
  // A missing entry or a body of another type throws, but the optional itself is not checked: call
  // this only for a reply known to have succeeded.
  std::string BodyAt(std::size_t i) const { return std::any_cast<std::string>(received.at(i)->at(0)); }
};

// Keeps the raw body next to the fields the server decoded from it, so that the encoding and its
// meaning can be checked separately.
struct ReceivedPost {
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> params;
};

class NetWorkManagerTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  NetWorkManagerTest()
  {
    httplib::Server& s = server_.Server();
    // One request per connection: the engine's client outlives the server here, and a
    // kept-alive connection would hold a server worker at shutdown.
    s.set_keep_alive_max_count(1);
    // Runs on a server thread while the test thread may be reading posts_, hence the lock. Sending
    // the body back lets a test tell from a reply which request it belongs to.
    s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      posts_.push_back(
          {req.get_header_value("Content-Type"), req.body, {req.params.begin(), req.params.end()}});
      res.set_content(req.body, "text/plain");
    });
    // The body would parse as an accepted reply, so only the status can make the request count as
    // failed.
    s.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"errCode\":0}", "application/json");
    });
    // The reply contains a session and a token that were never sent, so the log test can look for
    // secrets coming from the server as well.
    s.Post(NetPath::kLogin, [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"errCode":0,"session":"srv sess 77","accessToken":"tok-from-server-88"})",
                      "application/json");
    });
    // Checking Stopping as well as the flag lets this worker finish at shutdown even if no test
    // released it.
    s.Post("/held", [this](const httplib::Request&, httplib::Response& res) {
      while (!server_.Stopping() && !releaseHeld_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      res.set_content("held", "text/plain");
    });
    // A travel poll and a purchase whose replies go out only when the test lets them.
    s.Post("/TravelUpdate.php", [this](const httplib::Request&, httplib::Response& res) {
      HoldUntil(releaseTravel_);
      res.set_content(kTravelReply, "application/json");
    });
    s.Post("/ItemBuy.php", [this](const httplib::Request&, httplib::Response& res) {
      HoldUntil(releaseBuy_);
      res.set_content(kBuyReply, "application/json");
    });
    server_.Start();
    engine.SetHttp(std::make_unique<engine::HttpClient>());
    NetData::Reset();
    // A root object whose start-up never runs: the managers alone.
    engine::GameObject* root = engine::GameObject::Create("GameControl");
    root->AddComponent<GameControl>()->StopAllCoroutines();
    Debuger::EnableLog = true;
    manager = NetWorkManager::instance();
  }
  // Releases the held routes before the members are destroyed, so no server thread keeps waiting.
  // The logging switch and NetData are static and would otherwise carry one test's values into the
  // next.
  ~NetWorkManagerTest() override
  {
    releaseHeld_ = releaseTravel_ = releaseBuy_ = true;
    Debuger::EnableLog = true;
    NetData::Reset();
  }

  // Registers the receiver immediately, so call it in the same frame as the request it should
  // answer and directly before that request.
  Receiver* AddReceiver(const char* name, bool removeSelf = false)
  {
    auto* receiver = engine::GameObject::Create(name)->AddComponent<Receiver>();
    receiver->removeSelf = removeSelf;
    manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, receiver->Handler());
    return receiver;
  }

  // Returns a copy made under the lock, so callers can read it while the server goes on adding
  // posts.
  std::vector<ReceivedPost> Posts()
  {
    std::lock_guard lock(mutex_);
    return posts_;
  }

  std::string Url(const char* path) const { return server_.Url(path); }

  // Blocks the server thread that calls it, not the test, and checks again every 2 ms until the
  // flag is set or the server is stopping.
  void HoldUntil(const std::atomic<bool>& release) const
  {
    while (!server_.Stopping() && !release) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // The two bodies differ, so a reply handed to the wrong handler shows up as a wrong text.
  static constexpr const char* kTravelReply = R"({"errCode":0,"travel":{"state":"home"}})";
  static constexpr const char* kBuyReply = R"({"errCode":0,"templateId":"900","diamond":"40"})";

  NetWorkManager* manager = nullptr;
  // The release flags are atomic because the test thread sets them while server threads poll them.
  std::atomic<bool> releaseHeld_{false};
  std::atomic<bool> releaseTravel_{false};
  std::atomic<bool> releaseBuy_{false};

private:
  std::mutex mutex_;
  std::vector<ReceivedPost> posts_;
  // Declared last and therefore destroyed first: the routes capture this and use the mutex, the
  // list and the flags, which must still exist while the server shuts down.
  lumo::test::LoopbackHttpServer server_;
};

TEST_F(NetWorkManagerTest, PostsTheFieldsInTheirOrderAndRaisesTheReplyBody)
{
  Receiver* receiver = AddReceiver("R");
  manager->SendHttp(Url("/echo"), {{"accountId", "17"}, {"session", "a&b c"}, {"tLanguageEnum", "3"}});
  ASSERT_TRUE(RunUntil([&] { return receiver->received.size() == 1; }, "the reply"));

  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].contentType, "application/x-www-form-urlencoded");
  // The session value "a&b c" becomes "a%26b+c". Left unescaped, its ampersand would end the field
  // early and the server would decode a different set of fields.
  EXPECT_EQ(posts[0].body, "accountId=17&session=a%26b+c&tLanguageEnum=3");
  const std::vector<std::pair<std::string, std::string>> decoded = {
      {"accountId", "17"}, {"session", "a&b c"}, {"tLanguageEnum", "3"}};
  EXPECT_EQ(posts[0].params, decoded);
  ASSERT_TRUE(receiver->received[0].has_value());
  ASSERT_EQ(receiver->received[0]->size(), 1u);
  EXPECT_EQ(receiver->BodyAt(0), posts[0].body);
}

// An empty reply body is still a success: the receiver gets an array holding "", not the empty
// optional that marks a failure.
TEST_F(NetWorkManagerTest, AnEmptyListPostsAnEmptyForm)
{
  Receiver* receiver = AddReceiver("R");
  manager->SendHttp(Url("/echo"));
  ASSERT_TRUE(RunUntil([&] { return receiver->received.size() == 1; }, "the reply"));
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body, "");
  EXPECT_TRUE(posts[0].params.empty());
  EXPECT_EQ(receiver->BodyAt(0), "");
}

TEST_F(NetWorkManagerTest, TransportFailureAndErrorStatusRaiseNoArrayAndAlwaysLogTheError)
{
  struct Case {
    const char* name;
    std::string url;
  };
  // Port 1 on loopback refuses the connection.
  const std::vector<Case> cases = {{"refused", "http://127.0.0.1:1/ItemBuy.php?"},
                                   {"status 500", Url("/broken")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings must give the same result, since the error line is written even when ordinary
    // logging is off.
    for (const bool logging : {true, false}) {
      SCOPED_TRACE(logging ? "logging on" : "logging off");
      Debuger::EnableLog = logging;
      // The receiver removes itself, so none is left registered when the next of the four rounds
      // starts.
      Receiver* receiver = AddReceiver(c.name, true);
      // The log keeps growing over the rounds, so each one compares against its own starting count
      // and expects exactly one more error.
      const std::size_t errorsBefore = log.Errors().size();
      manager->SendHttp(c.url, {{"accountId", "1"}});
      ASSERT_TRUE(RunUntil([&] { return receiver->received.size() == 1; }, "the failure"));
      EXPECT_FALSE(receiver->received[0].has_value()) << "a failure carries no array at all";
      const auto errors = log.Errors();
      ASSERT_EQ(errors.size(), errorsBefore + 1);
      EXPECT_NE(errors.back().find(" url: " + c.url), std::string::npos) << errors.back();
      EXPECT_FALSE(log.Contains("Receive Http"));
    }
  }
}

TEST_F(NetWorkManagerTest, WithLoggingOffASuccessfulRequestWritesNothing)
{
  Debuger::EnableLog = false;
  Receiver* receiver = AddReceiver("R");
  // Counted after the set-up, so lines written before the request do not matter.
  const std::size_t linesBefore = log.Lines().size();
  manager->SendHttp(Url("/echo"), {{"name", "Lumo"}});
  ASSERT_TRUE(RunUntil([&] { return receiver->received.size() == 1; }, "the reply"));
  EXPECT_EQ(log.Lines().size(), linesBefore);
}

TEST_F(NetWorkManagerTest, TheRequestAndReplyLinesHaveTheirShape)
{
  Receiver* receiver = AddReceiver("R");
  const std::string url = Url("/echo");
  manager->SendHttp(url, {{"accountId", "5"}, {"templateId", "900"}});
  ASSERT_TRUE(RunUntil([&] { return receiver->received.size() == 1; }, "the reply"));
  // The request is logged twice: once as a list with each field closed by \r\n, and once as a
  // single URL in which every field, the last included, is followed by an ampersand.
  EXPECT_TRUE(log.Contains("Send Http Request : " + url + " paramers accountId=5\r\ntemplateId=900\r\n "));
  EXPECT_TRUE(log.Contains(url + "?accountId=5&templateId=900&"));
  EXPECT_TRUE(log.Contains("Receive Http :url " + url + " content accountId=5&templateId=900 "));
}

TEST_F(NetWorkManagerTest, NoLogLineHoldsAPasswordTokenOrSession)
{
  // The first three values are sent as form fields; the last two occur only in the login route's
  // reply.
  const std::vector<std::string> secrets = {"hunter2 with blanks", "acc-token-4242", "my session&x",
                                            "srv sess 77", "tok-from-server-88"};
  const NetWorkManager::Parameters fields = {{"usr", "kim"},
                                             {"pwd", secrets[0]},
                                             {"accessToken", secrets[1]},
                                             {"session", secrets[2]},
                                             {"device", "dev-1"}};
  // Each receiver is added just before its own request. Adding both first would tie both to the
  // login request and leave the echo without a handler.
  Receiver* login = AddReceiver("Login");
  manager->SendHttp(Url(NetPath::kLogin), fields);
  Receiver* echo = AddReceiver("Echo");
  manager->SendHttp(Url("/echo"), fields);  // its reply echoes the form back
  ASSERT_TRUE(RunUntil([&] { return login->received.size() == 1 && echo->received.size() == 1; },
                       "both replies"));

  EXPECT_TRUE(log.Contains("pwd=***\r\naccessToken=***\r\nsession=***\r\n"));
  EXPECT_TRUE(log.Contains("?usr=kim&pwd=***&accessToken=***&session=***&device=dev-1&"));
  // A login reply is masked as a whole, unlike the request lines, where only the values of the
  // sensitive fields are replaced.
  EXPECT_TRUE(log.Contains("Receive Http :url " + Url(NetPath::kLogin) + " content *** "));
  for (const std::string& line : log.Lines()) {
    for (const std::string& secret : secrets) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
      // The escaped form is searched too, because a value such as "my session&x" looks different
      // once it is form-encoded and the first search would miss it.
      EXPECT_EQ(line.find(engine::WWWForm::Escape(secret)), std::string::npos) << line;
    }
  }
}

TEST_F(NetWorkManagerTest, AHandlerIsBoundToTheNextRequestSentInItsFrame)
{
  // A handler that stays registered: only the request sent after it was registered is its own.
  Receiver* stays = AddReceiver("Stays");
  manager->SendHttp(Url("/echo"), {{"n", "1"}});
  manager->SendHttp(Url("/echo"), {{"n", "2"}});
  // The receiver's count cannot show that the second reply has come, since it must not get that
  // one. The wait therefore looks at the server's posts and the client's active transfers, and the
  // extra frames give a misdirected reply time to show up.
  ASSERT_TRUE(RunUntil([&] { return Posts().size() == 2 && engine.Http().ActiveCount() == 0; }, "both replies"));
  Frames(2);
  ASSERT_EQ(stays->received.size(), 1u);
  EXPECT_EQ(stays->BodyAt(0), "n=1");

  // Registering it again renews it for the next request.
  manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, stays->Handler());
  // Registering the same handler again renews the entry instead of adding a second one, so a reply
  // is not delivered twice.
  EXPECT_EQ(manager->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 1u);
  manager->SendHttp(Url("/echo"), {{"n", "3"}});
  ASSERT_TRUE(RunUntil([&] { return stays->received.size() == 2; }, "the renewed handler's reply"));
  EXPECT_EQ(stays->BodyAt(1), "n=3");

  // A registration that no request followed in its frame catches no later request's reply.
  Receiver* stray = AddReceiver("Stray", true);
  // Passing one frame without a request ends the stray registration's chance to be bound; without
  // it the next SendHttp would claim both receivers.
  Frames(1);
  Receiver* sender = AddReceiver("Sender", true);
  manager->SendHttp(Url("/echo"), {{"n", "4"}});
  ASSERT_TRUE(RunUntil([&] { return sender->received.size() == 1; }, "the sender's reply"));
  Frames(2);
  EXPECT_TRUE(stray->received.empty());
  EXPECT_EQ(stays->received.size(), 2u);
  EXPECT_TRUE(log.Contains("was followed by no request"));
}

TEST_F(NetWorkManagerTest, TheHandlerOfARequestThatCouldNotStartCatchesNoLaterReply)
{
  // Without a client SendHttp throws. No frame is run before the second request, so the failed
  // send itself must use up the first registration; the end of the frame cannot do it.
  engine.SetHttp(nullptr);
  Receiver* unsent = AddReceiver("Unsent", true);
  EXPECT_THROW(manager->SendHttp(Url("/echo"), {{"n", "1"}}), engine::EngineError);
  engine.SetHttp(std::make_unique<engine::HttpClient>());
  Receiver* sent = AddReceiver("Sent", true);
  manager->SendHttp(Url("/echo"), {{"n", "2"}});
  ASSERT_TRUE(RunUntil([&] { return sent->received.size() == 1; }, "the second request's reply"));
  Frames(2);
  EXPECT_TRUE(unsent->received.empty());
  EXPECT_EQ(sent->BodyAt(0), "n=2");
}

// Asks once more from inside its own handler when the first request fails, as the login
// and the version check do.
class Retrier : public engine::Component {
public:
  std::string retryUrl;
  std::vector<EventArgs> received;

  void OnReply(const EventArgs& objs)
  {
    NetWorkManager* network = NetWorkManager::instance();
    // Removal has to come before the AddEvent below, because both use an equal handler and a later
    // removal would drop the new registration.
    network->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE, Handler());
    received.push_back(objs);
    // The size check allows a single retry: a failure of the second request is recorded but not
    // asked again.
    if (!objs && received.size() == 1) {
      network->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, Handler());
      network->SendHttp(retryUrl, {{"try", "2"}});
    }
  }
  eventHandler Handler() { return eventHandler::Bind(this, &Retrier::OnReply); }
};

TEST_F(NetWorkManagerTest, AHandlerThatAsksAgainFromItsOwnCallGetsTheNewReplyOnly)
{
  Receiver* other = AddReceiver("Other", true);
  // This request stays open during the whole retry, so the other receiver is a live candidate for
  // both the failure and the retry's reply and must get neither.
  manager->SendHttp(Url("/held"));
  auto* retrier = engine::GameObject::Create("Retrier")->AddComponent<Retrier>();
  retrier->retryUrl = Url("/echo");
  manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, retrier->Handler());
  manager->SendHttp(Url("/broken"));

  // Two entries are expected in order: the empty optional from /broken, then "try=2" echoed for
  // the retry sent from inside the first call.
  ASSERT_TRUE(RunUntil([&] { return retrier->received.size() == 2; }, "the failure and the retry's reply"));
  EXPECT_FALSE(retrier->received[0].has_value());
  ASSERT_TRUE(retrier->received[1].has_value());
  EXPECT_EQ(std::any_cast<std::string>(retrier->received[1]->at(0)), "try=2");
  EXPECT_TRUE(other->received.empty()) << "neither the failure nor the retry's reply is the other's";

  releaseHeld_ = true;
  ASSERT_TRUE(RunUntil([&] { return other->received.size() == 1; }, "the held reply"));
  EXPECT_EQ(other->BodyAt(0), "held");
  EXPECT_EQ(retrier->received.size(), 2u);
}

TEST_F(NetWorkManagerTest, APollAndAPurchaseInFlightTogetherEachGetTheirOwnReply)
{
  // The main city's travel poll runs beside the screens' requests; each handler follows the
  // convention (registered just before its request, removing itself first thing).
  struct Case {
    const char* name;
    bool travelFirst;
  };
  for (const Case c : {Case{"the poll answered first", true}, Case{"the purchase answered first", false}}) {
    SCOPED_TRACE(c.name);
    // The flags are still set from the previous round, and without this reset its replies would go
    // out at once and the answering order would be left to chance.
    releaseTravel_ = releaseBuy_ = false;
    Receiver* poll = engine::GameObject::Create("MainCity")->AddComponent<Receiver>();
    poll->removeSelf = true;
    manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, poll->Handler());
    manager->SendHttp(Url(NetPath::kTravelUpdate), {{"accountId", "1"}});
    // Puts the purchase in a later frame than the poll, with the poll's request still unanswered.
    Frames(1);
    Receiver* shop = engine::GameObject::Create("GameUIShop")->AddComponent<Receiver>();
    shop->removeSelf = true;
    manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, shop->Handler());
    manager->SendHttp(Url(NetPath::kItemBuy), {{"accountId", "1"}, {"templateId", "900"}, {"count", "1"}});

    Receiver* first = c.travelFirst ? poll : shop;
    Receiver* second = c.travelFirst ? shop : poll;
    (c.travelFirst ? releaseTravel_ : releaseBuy_) = true;
    ASSERT_TRUE(RunUntil([&] { return !first->received.empty(); }, "the first reply"));
    // The second reply is held until the first has been handed over.
    (c.travelFirst ? releaseBuy_ : releaseTravel_) = true;
    ASSERT_TRUE(RunUntil([&] { return !second->received.empty(); }, "the second reply"));
    ASSERT_TRUE(RunUntil([&] { return engine.Http().ActiveCount() == 0; }, "both transfers to end"));
    // Runs on after both transfers have ended so that a duplicate delivery would be seen; the
    // counts below must be exactly one each.
    Frames(2);

    ASSERT_EQ(poll->received.size(), 1u);
    ASSERT_EQ(shop->received.size(), 1u);
    EXPECT_EQ(poll->BodyAt(0), kTravelReply);
    EXPECT_EQ(shop->BodyAt(0), kBuyReply);
    EXPECT_EQ(manager->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 0u);
  }
}

TEST_F(NetWorkManagerTest, DisConnectDropsPendingHandlersAndClosesTheWaitPanel)
{
  auto* panel = engine::GameObject::Create("ConnectPanel")->AddComponent<ConnectPanel>();
  panel->ButtonOpen();
  ASSERT_TRUE(panel->IsShow());
  Receiver* pending = AddReceiver("Pending");
  auto* kept = engine::GameObject::Create("Kept")->AddComponent<Receiver>();
  // The third argument marks the handler as saved, so it outlives DisConnect, while the pending
  // one, registered without it, is dropped. Both are tied to the /held request sent next.
  manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, kept->Handler(), true);
  NetData::Connected = true;

  manager->SendHttp(Url("/held"));
  Frames(2);
  manager->DisConnect(NetWorkManager::kDisconnectTimeOut);
  EXPECT_FALSE(NetData::Connected);
  EXPECT_FALSE(panel->IsShow());
  EXPECT_EQ(manager->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 1u) << "the saved handler stays";

  releaseHeld_ = true;
  // The transfer is not cancelled by DisConnect, so the reply still arrives; waiting for it makes
  // the empty lists below meaningful.
  ASSERT_TRUE(RunUntil([&] { return engine.Http().ActiveCount() == 0; }, "the late reply"));
  Frames(2);
  EXPECT_TRUE(pending->received.empty()) << "the late reply reaches no dropped handler";
  EXPECT_TRUE(kept->received.empty()) << "nor the restored one: its binding went with the session";

  // The restored registration answers a request of its own.
  manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, kept->Handler());
  manager->SendHttp(Url("/echo"), {{"n", "5"}});
  ASSERT_TRUE(RunUntil([&] { return kept->received.size() == 1; }, "the saved handler's reply"));
  EXPECT_EQ(kept->BodyAt(0), "n=5");
}

TEST_F(NetWorkManagerTest, CommonFieldsComeFirstFromThePlayerAndTheirSessionIsNeverLoggedAgain)
{
  // The common fields are taken from the logged-in player, so asking for them before playerData is
  // set throws instead of producing blank values.
  EXPECT_THROW(PlayerData::CommonParameters(), std::logic_error) << "no player logged in";
  NetData::playerData = std::make_shared<PlayerData>();
  NetData::playerData->accountData->id = "1042";
  NetData::playerData->accountData->session = "sess-9f8e7d";
  NetWorkManager::Parameters fields = PlayerData::CommonParameters();
  const NetWorkManager::Parameters expected = {
      {"accountId", "1042"},
      {"session", "sess-9f8e7d"},
      {"tLanguageEnum", std::to_string(static_cast<int>(XmlManager::GetSystemLanguage()))}};
  EXPECT_EQ(fields, expected);

  Receiver* receiver = AddReceiver("R");
  fields.emplace_back("templateId", "7");
  manager->SendHttp(Url("/echo"), fields);
  ASSERT_TRUE(RunUntil([&] { return receiver->received.size() == 1; }, "the reply"));
  // A position of 0 means the body starts with the common fields. The language number is left out
  // of the text because it depends on the system running the test.
  EXPECT_EQ(Posts().at(0).body.find("accountId=1042&session=sess-9f8e7d&tLanguageEnum="), 0u);
  // This line goes straight to the log as free text, so masking by field name cannot be what hides
  // the session here; its value itself must be recognised.
  base::Log::Info("a careless line: sess-9f8e7d");
  EXPECT_FALSE(log.Contains("sess-9f8e7d"));
}

// Init fills basicUrl and payUrl from the settings when they are empty. After basicUrl is changed
// to port 7300, a second Init must leave it alone although the setting still says 7100.
TEST_F(NetWorkManagerTest, InitFillsOnlyTheAddressesNotYetKnown)
{
  engine::Services::MutableSettings().Override("server.gameUrlTest", "http://127.0.0.1:7100");
  engine::Services::MutableSettings().Override("server.payUrl", "http://127.0.0.1:7200");
  manager->Init();
  EXPECT_EQ(NetData::basicUrl, "http://127.0.0.1:7100");
  EXPECT_EQ(NetData::payUrl, "http://127.0.0.1:7200");
  NetData::basicUrl = "http://127.0.0.1:7300";
  manager->Init();
  EXPECT_EQ(NetData::basicUrl, "http://127.0.0.1:7300") << "the base-URL answer is not undone";
}

// Needs no fixture, because the answer is worked out from the URL text alone.
TEST(NetWorkManagerUrls, LoginEndpointsAreRecognisedByTheirPath)
{
  // The query plays no part: "/bindUser?x=1" is a login endpoint, while "/x?next=/login" is not.
  // The name must also end the path, so "/login/other" is refused, and registerStroe is matched in
  // exactly this spelling.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://h/login", true},          {"http://h/validtoken", true},
      {"http://h/Login.php", true},      {"http://h/registerStroe", true},
      {"http://h/bindUser?x=1", true},   {"http://h/ItemBuy.php?", false},
      {"http://h/login/other", false},   {"http://h/NextVersion.php", false},
      {"http://h/x?next=/login", false}, {"", false}};
  for (const auto& [url, login] : cases) {
    EXPECT_EQ(NetWorkManager::IsLoginUrl(url), login) << url;
  }
}

}  // namespace
