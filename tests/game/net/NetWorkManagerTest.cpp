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
  bool removeSelf = false;
  std::vector<EventArgs> received;

  void OnReply(const EventArgs& objs)
  {
    if (removeSelf) {
      NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE, Handler());
    }
    received.push_back(objs);
  }
  eventHandler Handler() { return eventHandler::Bind(this, &Receiver::OnReply); }
  std::string BodyAt(std::size_t i) const { return std::any_cast<std::string>(received.at(i)->at(0)); }
};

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
    s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      posts_.push_back(
          {req.get_header_value("Content-Type"), req.body, {req.params.begin(), req.params.end()}});
      res.set_content(req.body, "text/plain");
    });
    s.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"errCode\":0}", "application/json");
    });
    s.Post(NetPath::kLogin, [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"errCode":0,"session":"srv sess 77","accessToken":"tok-from-server-88"})",
                      "application/json");
    });
    s.Post("/held", [this](const httplib::Request&, httplib::Response& res) {
      while (!server_.Stopping() && !releaseHeld_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      res.set_content("held", "text/plain");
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
  ~NetWorkManagerTest() override
  {
    releaseHeld_ = true;
    Debuger::EnableLog = true;
    NetData::Reset();
  }

  Receiver* AddReceiver(const char* name, bool removeSelf = false)
  {
    auto* receiver = engine::GameObject::Create(name)->AddComponent<Receiver>();
    receiver->removeSelf = removeSelf;
    manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, receiver->Handler());
    return receiver;
  }

  ::testing::AssertionResult RunUntil(const std::function<bool()>& done, const char* what)
  {
    for (int frame = 0; frame < 3000; ++frame) {
      if (done()) {
        return ::testing::AssertionSuccess();
      }
      engine.Http().Wait(std::chrono::milliseconds(5));
      Frames(1);
    }
    return ::testing::AssertionFailure() << "gave up waiting for " << what;
  }

  std::vector<ReceivedPost> Posts()
  {
    std::lock_guard lock(mutex_);
    return posts_;
  }

  std::string Url(const char* path) const { return server_.Url(path); }

  NetWorkManager* manager = nullptr;
  std::atomic<bool> releaseHeld_{false};

private:
  std::mutex mutex_;
  std::vector<ReceivedPost> posts_;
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
  EXPECT_EQ(posts[0].body, "accountId=17&session=a%26b+c&tLanguageEnum=3");
  const std::vector<std::pair<std::string, std::string>> decoded = {
      {"accountId", "17"}, {"session", "a&b c"}, {"tLanguageEnum", "3"}};
  EXPECT_EQ(posts[0].params, decoded);
  ASSERT_TRUE(receiver->received[0].has_value());
  ASSERT_EQ(receiver->received[0]->size(), 1u);
  EXPECT_EQ(receiver->BodyAt(0), posts[0].body);
}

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
    for (const bool logging : {true, false}) {
      SCOPED_TRACE(logging ? "logging on" : "logging off");
      Debuger::EnableLog = logging;
      Receiver* receiver = AddReceiver(c.name, true);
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
  EXPECT_TRUE(log.Contains("Send Http Request : " + url + " paramers accountId=5\r\ntemplateId=900\r\n "));
  EXPECT_TRUE(log.Contains(url + "?accountId=5&templateId=900&"));
  EXPECT_TRUE(log.Contains("Receive Http :url " + url + " content accountId=5&templateId=900 "));
}

TEST_F(NetWorkManagerTest, NoLogLineHoldsAPasswordTokenOrSession)
{
  Receiver* receiver = AddReceiver("R");
  const std::vector<std::string> secrets = {"hunter2 with blanks", "acc-token-4242", "my session&x",
                                            "srv sess 77", "tok-from-server-88"};
  const NetWorkManager::Parameters fields = {{"usr", "kim"},
                                             {"pwd", secrets[0]},
                                             {"accessToken", secrets[1]},
                                             {"session", secrets[2]},
                                             {"device", "dev-1"}};
  manager->SendHttp(Url(NetPath::kLogin), fields);
  manager->SendHttp(Url("/echo"), fields);  // its reply echoes the form back
  ASSERT_TRUE(RunUntil([&] { return receiver->received.size() == 2; }, "both replies"));

  EXPECT_TRUE(log.Contains("pwd=***\r\naccessToken=***\r\nsession=***\r\n"));
  EXPECT_TRUE(log.Contains("?usr=kim&pwd=***&accessToken=***&session=***&device=dev-1&"));
  EXPECT_TRUE(log.Contains("Receive Http :url " + Url(NetPath::kLogin) + " content *** "));
  for (const std::string& line : log.Lines()) {
    for (const std::string& secret : secrets) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
      EXPECT_EQ(line.find(engine::WWWForm::Escape(secret)), std::string::npos) << line;
    }
  }
}

TEST_F(NetWorkManagerTest, EveryReplyReachesTheHandlersRegisteredWhenItArrives)
{
  // Handlers that remove themselves: the first reply reaches both, the second nobody.
  Receiver* a = AddReceiver("A", true);
  Receiver* b = AddReceiver("B", true);
  manager->SendHttp(Url("/echo"), {{"n", "1"}});
  manager->SendHttp(Url("/echo"), {{"n", "2"}});
  ASSERT_TRUE(
      RunUntil([&] { return Posts().size() == 2 && engine.Http().ActiveCount() == 0; }, "both replies"));
  Frames(2);
  ASSERT_EQ(a->received.size(), 1u);
  ASSERT_EQ(b->received.size(), 1u);
  EXPECT_EQ(a->BodyAt(0), b->BodyAt(0));
  EXPECT_EQ(manager->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 0u);

  // Handlers that stay: each reply reaches both, in completion order.
  Receiver* c = AddReceiver("C");
  Receiver* d = AddReceiver("D");
  manager->SendHttp(Url("/echo"), {{"n", "3"}});
  manager->SendHttp(Url("/echo"), {{"n", "4"}});
  ASSERT_TRUE(RunUntil([&] { return c->received.size() == 2; }, "both replies"));
  ASSERT_EQ(d->received.size(), 2u);
  EXPECT_EQ(c->BodyAt(0), d->BodyAt(0));
  EXPECT_EQ(c->BodyAt(1), d->BodyAt(1));
  EXPECT_NE(c->BodyAt(0), c->BodyAt(1));
}

TEST_F(NetWorkManagerTest, DisConnectDropsPendingHandlersAndClosesTheWaitPanel)
{
  auto* panel = engine::GameObject::Create("ConnectPanel")->AddComponent<ConnectPanel>();
  panel->ButtonOpen();
  ASSERT_TRUE(panel->IsShow());
  Receiver* pending = AddReceiver("Pending");
  auto* kept = engine::GameObject::Create("Kept")->AddComponent<Receiver>();
  manager->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, kept->Handler(), true);
  NetData::Connected = true;

  manager->SendHttp(Url("/held"));
  Frames(2);
  manager->DisConnect(NetWorkManager::kDisconnectTimeOut);
  EXPECT_FALSE(NetData::Connected);
  EXPECT_FALSE(panel->IsShow());
  EXPECT_EQ(manager->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 1u) << "the saved handler stays";

  releaseHeld_ = true;
  ASSERT_TRUE(RunUntil([&] { return kept->received.size() == 1; }, "the late reply"));
  EXPECT_TRUE(pending->received.empty()) << "the late reply reaches no dropped handler";
  EXPECT_EQ(kept->BodyAt(0), "held");
}

TEST_F(NetWorkManagerTest, CommonFieldsComeFirstFromThePlayerAndTheirSessionIsNeverLoggedAgain)
{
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
  EXPECT_EQ(Posts().at(0).body.find("accountId=1042&session=sess-9f8e7d&tLanguageEnum="), 0u);
  base::Log::Info("a careless line: sess-9f8e7d");
  EXPECT_FALSE(log.Contains("sess-9f8e7d"));
}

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

TEST(NetWorkManagerUrls, LoginEndpointsAreRecognisedByTheirPath)
{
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
