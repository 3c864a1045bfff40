// The password hashing pool (bounded, answering "busy" instead of queueing without end) and
// the growing delay after failed logins.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "server/LoginThrottle.h"
#include "server/PasswordHasher.h"
#include "server/Router.h"
#include "server/ServerFixture.h"
#include "server/game/GameService.h"

namespace lumo::test {
namespace {

// Collects the replies of deferred requests, with a watchdog for each wait.
class Replies {
public:
  // The callback holds a pointer to this object, so a test waits for its outstanding replies
  // before the object goes out of scope.
  server::DeferredReply Make()
  {
    return server::DeferredReply("POST", "/login", [this](server::HttpResponse response) {
      std::lock_guard lock(mutex_);
      bodies_.push_back(nlohmann::json::parse(response.body));
      arrived_.notify_all();
    });
  }
  // The count is the total since the object was made, not the number of new replies: after
  // WaitFor(1), a WaitFor(3) waits for two more. It returns a copy, so the caller reads it without
  // the lock.
  std::vector<nlohmann::json> WaitFor(std::size_t count, const char* what)
  {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return bodies_.size() >= count; })) {
      // A fatal assertion needs a function that returns void, so this records the failure and goes
      // on with the replies that came.
      ADD_FAILURE() << "waited in vain for " << what;
    }
    return bodies_;
  }

private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  // In order of arrival, which lets a test check by index who was answered first.
  std::vector<nlohmann::json> bodies_;
};

TEST(PasswordHasherTest, AFullQueueIsAnsweredBusyAtOnceAndAStaleLoginIsNotHashed)
{
  // One thread, room for one waiting login, and a waiting limit of a minute, so that no login here
  // goes stale.
  server::PasswordHasher hasher(1, 1, std::chrono::milliseconds(60000));
  Replies replies;
  std::mutex gate;
  // Taken before the first login is handed in: that login then blocks on the gate and keeps the
  // only thread busy for as long as the test wants.
  std::unique_lock hold(gate);
  std::atomic<bool> started{false};
  hasher.Run(replies.Make(), [&] {
    started = true;
    std::lock_guard wait(gate);
    return nlohmann::json{{"errCode", 0}, {"n", 1}};
  });
  // Up to 10000 naps of 1 ms, so at least ten seconds. Without this wait the first login might
  // still sit in the queue, and the second would be the one turned away.
  for (int spin = 0; spin < 10000 && !started; ++spin) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(started) << "the first login never reached the hashing thread";
  // The one thread is taken: the first waiting login fits in the queue, the next does not.
  hasher.Run(replies.Make(), [] { return nlohmann::json{{"errCode", 0}, {"n", 2}}; });
  hasher.Run(replies.Make(), [] { return nlohmann::json{{"errCode", 0}, {"n", 3}}; });
  // Logins 1 and 2 cannot finish while the gate is held, so the first reply to arrive must be the
  // refusal of login 3.
  auto got = replies.WaitFor(1, "the busy answer of a full queue");
  EXPECT_EQ(got[0]["errCode"], Code(server::ErrorCode::kBusy));
  EXPECT_FALSE(got[0]["errMsg"].get<std::string>().empty());
  hold.unlock();
  got = replies.WaitFor(3, "the two accepted logins");
  // With one thread the accepted logins finish in the order they came, behind the busy answer at
  // index 0.
  EXPECT_EQ(got[1]["n"], 1);
  EXPECT_EQ(got[2]["n"], 2);

  // With a limit of 0 ms any time in the queue is too long, though the queue has plenty of room.
  server::PasswordHasher impatient(1, 8, std::chrono::milliseconds(0));
  Replies late;
  std::atomic<bool> hashed{false};
  impatient.Run(late.Make(), [&] {
    hashed = true;
    return nlohmann::json{{"errCode", 0}};
  });
  EXPECT_EQ(late.WaitFor(1, "the answer to a login that waited too long")[0]["errCode"],
            Code(server::ErrorCode::kBusy));
  // Checked only after the reply came; earlier, a false could just mean that the thread had not
  // got to it yet.
  EXPECT_FALSE(hashed);
}

TEST(PasswordHasherTest, NoMoreHashesRunAtOnceThanItHasThreads)
{
  server::PasswordHasher hasher(2, 64, std::chrono::milliseconds(60000));
  Replies replies;
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  for (int i = 0; i < 12; ++i) {
    hasher.Run(replies.Make(), [&] {
      // The new count includes this job, so two jobs side by side see 1 and 2.
      const int now = ++running;
      int seen = most.load();
      // Raises the maximum without a lock. A failed exchange reloads `seen`, so the loop ends once
      // this job's count is stored or another thread has stored one at least as high.
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      // Keeps each job running long enough to overlap with others, so that a third one at the same
      // time would show up in the count.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      --running;
      return nlohmann::json{{"errCode", 0}};
    });
  }
  // The jobs use the local counters by reference, so all twelve must be done before the result is
  // read and the test returns.
  replies.WaitFor(12, "twelve hashed logins");
  EXPECT_LE(most.load(), 2);
}

TEST(LoginThrottleTest, TheDelayGrowsWithEveryFailure)
{
  using server::LoginThrottle;
  // The delay starts at the base with the first failure beyond the free ones and doubles from
  // there: 9 failures with none free give 1000 * 2^8 = 256000, and 12 with 10 free give 2000. The
  // row with 1000 failures shows that the doubling stops at the cap and does not overflow.
  struct Case {
    std::int64_t failures;
    int free;
    std::int64_t delay;
  };
  const Case cases[] = {
      {0, 0, 0},      {1, 0, 1000},   {2, 0, 2000},  {3, 0, 4000}, {9, 0, 256000},
      {10, 0, LoginThrottle::kMaxDelayMillis},        {1000, 0, LoginThrottle::kMaxDelayMillis},
      {10, 10, 0},    {11, 10, 1000}, {12, 10, 2000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoginThrottle::DelayMillis(c.failures, c.free, 1000), c.delay) << c.failures << " after " << c.free;
  }
  EXPECT_EQ(LoginThrottle::DelayMillis(5, 0, 0), 0) << "a zero base switches it off";
}

class LoginThrottleServerTest : public ServerFixture {
protected:
  void SetUp() override
  {
    ServerFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it starts a server.
    if (IsSkipped()) {
      return;
    }
    // Long enough that no test machine could reach the end of it.
    Config().loginDelayMillis = 10 * 60 * 1000;
    // The delay is set before the start, so the server runs with it from its first request.
    Start();
  }
  // Gives the errCode of a password login, or -1 when the reply has none, so a malformed reply
  // does not pass for success.
  int Login(const std::string& name, const std::string& password)
  {
    return Post("/sdk/Login.php", Sdk({{"tChannelId", name}, {"tPwd", password}, {"tLoginType", "1"}}))
        .value("errCode", -1);
  }
};

TEST_P(LoginThrottleServerTest, AFailedLoginMakesTheNextAttemptOfThatAccountWait)
{
  for (const char* name : {"keeper", "other"}) {
    // Login type 2 sets up both accounts with their password; the attempts below use type 1.
    ASSERT_EQ(Post("/sdk/Login.php", Sdk({{"tChannelId", name}, {"tPwd", "right-one"}, {"tLoginType", "2"}}))["errCode"], 0);
  }
  EXPECT_EQ(Login("keeper", "wrong-one"), Code(server::ErrorCode::kWrongPassword));
  // Even the right password waits: guessing cannot go at full speed.
  const auto refused = Post("/sdk/Login.php", Sdk({{"tChannelId", "keeper"}, {"tPwd", "right-one"}, {"tLoginType", "1"}}));
  EXPECT_EQ(refused["errCode"], Code(server::ErrorCode::kTooManyAttempts));
  EXPECT_FALSE(refused["errMsg"].get<std::string>().empty());
  // Changing the password checks the old one, so it has to share the delay; otherwise guesses
  // could go on through this page.
  EXPECT_EQ(Post("/sdk/ChangePwd.php", Sdk({{"tSrcPwd", "right-one"}, {"tNowPwd", "new-one"}, {"tChannelId", "keeper"}}))["errCode"],
            Code(server::ErrorCode::kTooManyAttempts));
  // Another account from the same address is not held up by one failure.
  EXPECT_EQ(Login("other", "right-one"), 0);
}

TEST_P(LoginThrottleServerTest, ManyFailuresFromOneAddressSlowEveryAccountFromIt)
{
  // The loop runs one time more than the number of free failures. Its last attempt still finds
  // only free ones behind it, and the one after the loop is the first to meet a delay. Each
  // attempt takes a new name, so that no account's own delay gets in the way.
  for (int i = 0; i <= server::LoginThrottle::kFreeAddressFailures; ++i) {
    EXPECT_EQ(Login("guess" + std::to_string(i), "wrong-one"), Code(server::ErrorCode::kWrongPassword)) << i;
  }
  EXPECT_EQ(Login("guess-next", "wrong-one"), Code(server::ErrorCode::kTooManyAttempts));
}

// Parameterised tests run only once they are instantiated, so this line is what makes the cases
// above run.
LUMO_ON_EVERY_STORE(LoginThrottleServerTest);

}  // namespace
}  // namespace lumo::test
