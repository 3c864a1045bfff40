/*
 * Checks how an HTTP client divides its work between Wait, which moves bytes, and Pump, which
 * marks transfers as done and returns how many it completed. A request handed to Start counts in
 * ActiveCount until Pump, Abort or the client's destructor ends it. The tests talk to the
 * fixture's loopback server and drive the client with RunFramesUntil, which pumps and waits in
 * turn, or WaitUntil, which does not pump. Further tests cover stall limits, early ends of a wait,
 * and the tally of unreachable servers.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "HttpFixture.h"
#include "engine/core/EngineError.h"
#include "support/TestSupport.h"

namespace {

using engine::HttpClient;
using engine::HttpSettings;
using engine::WebRequest;
using lumo::test::RunFramesUntil;
using lumo::test::WaitUntil;

class HttpClientTest : public lumo::test::HttpFixture {};

TEST_F(HttpClientTest, CompletionsFlipOnlyInsidePump)
{
  const auto request = WebRequest::Get(Url("/hello"));
  client_.Start(request);
  // 11 is the length of "hello world". WaitUntil is used because RunFramesUntil would pump and
  // complete the request.
  ASSERT_TRUE(WaitUntil(client_, [&] { return request->DownloadedBytes() == 11; }, "the body"));
  // Further waits give the end of the transfer time to arrive, so the request is not unfinished
  // merely because the check came early.
  for (int i = 0; i < 5; ++i) {
    client_.Wait(lumo::test::kFrameWait);
  }
  EXPECT_FALSE(request->IsDone()) << "Wait moves bytes but must not complete";
  EXPECT_EQ(client_.ActiveCount(), 1u);

  EXPECT_EQ(client_.Pump(), 1);
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Text(), "hello world");
  EXPECT_EQ(client_.ActiveCount(), 0u);
  // A completion is counted once; the next Pump finds nothing.
  EXPECT_EQ(client_.Pump(), 0);
}

TEST_F(HttpClientTest, RunsSeveralTransfersAtOnce)
{
  const std::string names[] = {"alpha", "beta", "gamma"};
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const std::string& name : names) {
    requests.push_back(WebRequest::Get(Url("/name/" + name)));
    client_.Start(requests.back());
  }
  // All three are active before the first Pump, so none had to wait for another to finish.
  EXPECT_EQ(client_.ActiveCount(), 3u);
  ASSERT_TRUE(RunFramesUntil(client_, [&] { return client_.ActiveCount() == 0; }, "three transfers"));
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_TRUE(requests[i]->IsDone());
    // Each body is matched with its own request, so replies that got mixed up would show.
    EXPECT_EQ(requests[i]->Text(), names[i]);
  }
}

TEST_F(HttpClientTest, StallLimitEndsATransferThatStopsSendingBytes)
{
  HttpClient client(HttpSettings{.connectTimeoutSeconds = 5, .stallSeconds = 1});
  const auto request = WebRequest::Get(Url("/stall"));
  client.Start(request);
  // Bounded at ten seconds; the limit should end it after about one.
  ASSERT_TRUE(RunFramesUntil(client, [&] { return request->IsDone(); }, "the stall limit", 500));
  EXPECT_NE(request->Error(), "");
  // The server announces 1000 bytes and sends 10. Both numbers stay readable after the failure.
  EXPECT_EQ(request->DownloadedBytes(), kStallSent);
  EXPECT_EQ(request->TotalBytes(), kStallAnnounced);
}

TEST_F(HttpClientTest, SlowButSteadyTransferIsNotAStall)
{
  // Eight bytes at 250 ms each take about two seconds. A limit on the total time would cut this
  // off after one; a limit on silence must not.
  HttpClient client(HttpSettings{.connectTimeoutSeconds = 5, .stallSeconds = 1});
  const auto request = WebRequest::Get(Url("/trickle"));
  client.Start(request);
  ASSERT_TRUE(RunFramesUntil(client, [&] { return request->IsDone(); }, "the trickled body", 500));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Text(), std::string(kTrickleLength, 't'));
}

TEST_F(HttpClientTest, AbortStopsARunningTransferAtOnce)
{
  lumo::test::TempDir dir;
  const auto request = WebRequest::Get(Url("/stall"));
  request->SetDownloadFile(dir / "stall.bin");
  client_.Start(request);
  // Waiting for the first bytes makes sure that Abort meets a transfer under way, not one still
  // connecting.
  const auto firstBytes = [&] { return request->DownloadedBytes() == kStallSent; };
  ASSERT_TRUE(RunFramesUntil(client_, firstBytes, "first bytes"));

  request->Abort();
  // No Pump runs between Abort and this check: Abort itself completes the request.
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), WebRequest::kAborted);
  EXPECT_EQ(client_.ActiveCount(), 0u);
  // The partial download, named after the target with ".part" added, must be gone as soon as Abort
  // returns.
  EXPECT_FALSE(std::filesystem::exists(dir / "stall.bin.part"));
  EXPECT_EQ(client_.Pump(), 0);
  // A second Abort changes nothing, and the error text stays the same.
  request->Abort();
  EXPECT_EQ(request->Error(), WebRequest::kAborted);
}

TEST_F(HttpClientTest, AbortedRequestMayBeTheLastReference)
{
  // A weak pointer observes the request without keeping it alive.
  std::weak_ptr<WebRequest> watch;
  {
    const auto request = WebRequest::Get(Url("/stall"));
    watch = request;
    client_.Start(request);
  }
  ASSERT_TRUE(RunFramesUntil(
      client_, [&] { return watch.lock()->DownloadedBytes() == kStallSent; }, "first bytes"));
  // Only the client holds it: Abort releases the last reference while it runs.
  WebRequest* raw = watch.lock().get();
  // Called through a raw pointer, since a shared_ptr held here would keep the object alive. After
  // the call raw dangles and must not be used.
  raw->Abort();
  EXPECT_TRUE(watch.expired());
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsItsTransfers)
{
  // Declared outside the block so that the request outlives the client and can be examined after
  // the client's destructor.
  const auto request = WebRequest::Get(Url("/stall"));
  {
    HttpClient client;
    client.Start(request);
    const auto firstBytes = [&] { return request->DownloadedBytes() == kStallSent; };
    ASSERT_TRUE(RunFramesUntil(client, firstBytes, "first bytes"));
  }
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), WebRequest::kAborted);
}

TEST_F(HttpClientTest, WakeupEndsAWaitEarly)
{
  // Wakeup comes before Wait, so it has to be remembered; one that reached only a wait already in
  // progress would be lost here.
  client_.Wakeup();
  const auto begin = std::chrono::steady_clock::now();
  client_.Wait(std::chrono::seconds(20));
  // Half of the requested 20 seconds leaves a slow machine plenty of room and still shows that the
  // wait was cut short.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
}

TEST_F(HttpClientTest, AFinishedTransferEndsAFrameWaitThatAsksForIt)
{
  // The frame loop's wait: the next frame should hand the body over at once, not after
  // the whole wait. A plain wait still runs to its deadline (checked with a short one).
  const auto request = WebRequest::Get(Url("/hello"));
  client_.Start(request);
  const auto begin = std::chrono::steady_clock::now();
  // One wait may return before the whole body is there, so it is repeated. A wait that slept its
  // full 20 seconds would break the ten-second bound checked below.
  while (request->DownloadedBytes() < 11 && std::chrono::steady_clock::now() - begin < std::chrono::seconds(10)) {
    client_.Wait(std::chrono::seconds(20), HttpClient::WaitEnd::kUntilFinished);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
  EXPECT_FALSE(request->IsDone()) << "only Pump completes";

  const auto plain = std::chrono::steady_clock::now();
  // The transfer has already finished but not been pumped. Without kUntilFinished, that must not
  // shorten the wait.
  client_.Wait(std::chrono::milliseconds(50));
  EXPECT_GE(std::chrono::steady_clock::now() - plain, std::chrono::milliseconds(50));
  EXPECT_EQ(client_.Pump(), 1);
  EXPECT_EQ(request->Text(), "hello world");
}

TEST(HttpClientSettingsTest, RejectsNegativeLimits)
{
  EXPECT_THROW(HttpClient(HttpSettings{.connectTimeoutSeconds = -1}), engine::EngineError);
  EXPECT_THROW(HttpClient(HttpSettings{.stallSeconds = -1}), engine::EngineError);
  // A null request is refused with the same exception type as bad settings.
  EXPECT_THROW(HttpClient().Start(nullptr), engine::EngineError);
}

// Whether a finished transfer reached its server, per origin: any answer of the server counts
// (an error status too), a refused connection or a gateway without its server does not, and
// one answer ends a run of failures.
TEST_F(HttpClientTest, TalliesPerOriginWhetherTheServerWasReached)
{
  struct Case {
    std::string url;
    bool reached;
  };
  const std::string refused = "http://127.0.0.1:1/nothing";
  // The first five cases share the fixture server's origin, so their order matters. Its run of
  // failures goes 0, 0, 1, 2, 3 through 404, 500, 502, 503 and 504, while the refused address has
  // its own tally and ends at 1.
  const Case cases[] = {
      {Url("/status/404"), true}, {Url("/status/500"), true}, {Url("/status/502"), false},
      {Url("/status/503"), false}, {Url("/status/504"), false}, {refused, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Read before the request, because the expected result is relative: a failure adds one to the
    // run and an answer sets it to 0.
    const int before = client_.Reachability().FailuresInARow(c.url);
    const auto request = WebRequest::Get(c.url);
    client_.Start(request);
    ASSERT_TRUE(RunFramesUntil(client_, [&] { return request->IsDone(); }, c.url));
    EXPECT_EQ(client_.Reachability().FailuresInARow(c.url), c.reached ? 0 : before + 1);
  }
  const auto worst = client_.Reachability().Worst();
  ASSERT_TRUE(worst.has_value());
  EXPECT_EQ(worst->origin, Url("")) << "three gateway failures in a row outweigh one refused connection";
  EXPECT_EQ(worst->failures, 3);

  const auto answered = WebRequest::Get(Url("/hello"));
  client_.Start(answered);
  ASSERT_TRUE(RunFramesUntil(client_, [&] { return answered->IsDone(); }, "an answer"));
  // The path plays no part in the lookup: "/" finds the tally built up by the "/status" and
  // "/hello" addresses.
  EXPECT_EQ(client_.Reachability().FailuresInARow(Url("/")), 0);
  ASSERT_TRUE(client_.Reachability().Worst().has_value());
  // With the server's run back at 0, the refused origin and its single failure become the worst.
  EXPECT_EQ(client_.Reachability().Worst()->origin, engine::Reachability::OriginOf(refused));
}

}  // namespace
