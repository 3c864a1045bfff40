// How another module (the game rules) plugs a service into the back end, and what the
// router makes of its replies and failures.
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/AccountStore.h"
#include "server/RequestError.h"
#include "server/Router.h"
#include "server/Service.h"
#include "server/ServiceContext.h"
#include "server/ServerFixture.h"

namespace lumo::test {
namespace {

// A stand-in game endpoint: the common fields accountId and session must name a live SDK
// session; "count" must be 1.
class BuyService : public server::Service {
public:
  explicit BuyService(const server::ServiceContext& context) : context_(context) {}
  void Register(server::Router& router) override
  {
    router.Add(server::Router::kPost, "/ItemBuy.php", [this](const server::Request& request) {
      const auto& form = request.form;
      // The session is checked before count is looked at, so a request with both wrong is answered
      // with kNoSession.
      if (!context_.accounts.CheckSession(form.RequireInt("accountId", 1, 1LL << 53), form.Get("session"))) {
        throw server::RequestError(server::ErrorCode::kNoSession, "Please log in again.");
      }
      // The raw text is compared before RequireInt reads the same field as a number, so "boom"
      // reaches the throw. A plain runtime_error, unlike the RequestError above, stands for a
      // failure the service did not foresee.
      if (form.Get("count") == "boom") {
        throw std::runtime_error("rule failed");
      }
      // Lower and upper limit are both 1, so a count of 2 is refused by RequireInt itself; the
      // test below expects kBadField for it.
      return nlohmann::json{{"errCode", 0}, {"count", form.RequireInt("count", 1, 1)}};
    });
  }

private:
  // A reference and not a copy: the context has to outlive this service, and the service has to
  // outlive the route, whose handler captures this.
  const server::ServiceContext& context_;
};

class ServicePluginTest : public ServerFixture {};

TEST_P(ServicePluginTest, AnAddedServiceIsRoutedWithTheSharedAccounts)
{
  server::Server withGame(Config());
  withGame.AddService(
      [](const server::ServiceContext& context) { return std::make_unique<BuyService>(context); });
  withGame.Start();
  // Services are added before Start; once the server runs, a further one must be refused with a
  // logic_error.
  EXPECT_THROW(withGame.AddService(nullptr), std::logic_error);
  httplib::Client client("127.0.0.1", withGame.Port());

  const auto login = client.Post("/sdk/QuickLogin.php", httplib::Params{{"tKey", Key()}, {"tDeviceId", "d"}});
  ASSERT_TRUE(login);
  const auto account = nlohmann::json::parse(login->body);
  const auto buy = [&](const std::string& path, const std::string& session, const std::string& count) {
    const auto result = client.Post(path.c_str(), httplib::Params{{"accountId", account["tAccountId"]},
                                                                  {"session", session},
                                                                  {"tLanguageEnum", "1"},
                                                                  {"count", count}});
    // A request without any reply yields a null JSON value instead of dereferencing the empty
    // result.
    return result ? nlohmann::json::parse(result->body) : nlohmann::json();
  };
  // The client sends some paths with a trailing "?", and its base may end with a slash.
  EXPECT_EQ(buy("/ItemBuy.php?", account["session"], "1")["errCode"], 0);
  EXPECT_EQ(buy("//ItemBuy.php", account["session"], "1")["errCode"], 0);
  EXPECT_EQ(buy("/ItemBuy.php", "not-the-session", "1")["errCode"], Code(server::ErrorCode::kNoSession));
  EXPECT_EQ(buy("/ItemBuy.php", account["session"], "2")["errCode"], Code(server::ErrorCode::kBadField));
  // The handler throws here. The reply may give only the general code, while the exception's text
  // has to turn up in the log, so both places are searched for the same words.
  const auto failed = buy("/ItemBuy.php", account["session"], "boom");
  EXPECT_EQ(failed["errCode"], Code(server::ErrorCode::kInternal));
  EXPECT_EQ(failed["errMsg"].get<std::string>().find("rule failed"), std::string::npos)
      << "internals stay in the log";
  bool logged = false;
  // One matching line is enough, wherever it stands among the others.
  for (const std::string& line : LogLines()) {
    logged = logged || line.find("rule failed") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

TEST_P(ServicePluginTest, APathRegisteredTwiceStopsTheStart)
{
  server::Server twice(Config());
  twice.AddService(
      [](const server::ServiceContext& context) { return std::make_unique<BuyService>(context); });
  twice.AddService(
      [](const server::ServiceContext& context) { return std::make_unique<BuyService>(context); });
  EXPECT_THROW(twice.Start(), std::logic_error);
}

// Eight threads log in five times each, 40 logins in all, each with a device name of its own such
// as "device-3-4", so each login is for a different guest.
TEST_P(ServicePluginTest, ConcurrentLoginsShareTheOneConnectionSafely)
{
  Start();
  constexpr int kThreads = 8;
  constexpr int kLoginsEach = 5;
  std::atomic<int> succeeded{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread has its own client, so what the threads share on the way is the server and the
      // store behind it.
      httplib::Client client("127.0.0.1", Backend().Port());
      for (int i = 0; i < kLoginsEach; ++i) {
        const std::string device = "device-" + std::to_string(t) + "-" + std::to_string(i);
        const auto result =
            client.Post("/sdk/QuickLogin.php", httplib::Params{{"tKey", Key()}, {"tDeviceId", device}});
        if (result && nlohmann::json::parse(result->body, nullptr, false).value("errCode", -1) == 0) {
          ++succeeded;
        }
      }
    });
  }
  // The threads use locals of this test by reference, and the count is final only after the last
  // one has ended.
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(succeeded, kThreads * kLoginsEach);
}

LUMO_ON_EVERY_STORE(ServicePluginTest);

}  // namespace
}  // namespace lumo::test
