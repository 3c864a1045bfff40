// The back end's HTTP server under misbehaving clients: slow and idle connections, bodies
// too large or without a length, wrong methods, ranges, many connections from one address.
// Every wait has a watchdog that names what it waited for.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/Router.h"
#include "server/ServerFixture.h"
#include "server/http/HttpServer.h"

namespace lumo::test {
namespace {

// A raw TCP connection to the server, for requests no well-behaved client would send.
class RawConnection {
public:
  explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0))
  {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { ::close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return connected_; }
  int Fd() const { return fd_; }
  void ShutdownSending() { ::shutdown(fd_, SHUT_WR); }
  void Send(const std::string& text) { [[maybe_unused]] auto sent = ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }

  // Reads until the reply's headers and Content-Length of body are in, the peer closes, or
  // the watchdog ends the wait (then the test fails, naming `what`). Bytes of a next reply
  // stay for the next call.
  std::string Reply(const std::string& what, int watchdogMillis = 5000)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(watchdogMillis);
    while (WholeLength(pending_) == 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd wait{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
        ADD_FAILURE() << "no reply in time: " << what << " (got: " << pending_ << ")";
        return std::exchange(pending_, {});
      }
      char buffer[4096];
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) {
        return std::exchange(pending_, {});
      }
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t length = WholeLength(pending_);
    std::string reply = pending_.substr(0, length);
    pending_.erase(0, length);
    return reply;
  }

  // True once the server has closed the connection (within the watchdog).
  bool ClosedByServer(int watchdogMillis)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(watchdogMillis);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd wait{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
        return false;
      }
      char buffer[4096];
      if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) {
        return true;
      }
    }
  }

private:
  // The length of the first whole reply in `text`, 0 while it is incomplete.
  static std::size_t WholeLength(const std::string& text)
  {
    const auto end = text.find("\r\n\r\n");
    if (end == std::string::npos) {
      return 0;
    }
    const auto at = text.find("Content-Length: ");
    const std::size_t length = at == std::string::npos || at > end ? 0 : std::stoul(text.substr(at + 16));
    return text.size() >= end + 4 + length ? end + 4 + length : 0;
  }

  int fd_;
  std::string pending_;
  bool connected_ = false;
};

int Status(const std::string& reply)
{
  return reply.size() > 12 ? std::stoi(reply.substr(9, 3)) : 0;
}

nlohmann::json Body(const std::string& reply)
{
  const auto end = reply.find("\r\n\r\n");
  return end == std::string::npos ? nlohmann::json() : nlohmann::json::parse(reply.substr(end + 4), nullptr, false);
}

class HttpServerTest : public ServerFixture {};

TEST_P(HttpServerTest, RefusalsOfTheTransportCarryAnErrCode)
{
  Start();
  struct Case {
    std::string request;
    int status;
    const char* why;
  };
  const Case cases[] = {
      // Refused as soon as the headers are in: the client is not left waiting for a body.
      {"POST /NextVersion.php HTTP/1.1\r\nHost: a\r\n\r\n", 411, "a POST without a length"},
      {"POST /NextVersion.php HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n", 413, "a body over 1 MiB"},
      {"PUT /NextVersion.php HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405, "a method the server has not"},
      {"GET /lumo/GetBaseUrl.php HTTP/3\r\n\r\n", 505, "an unknown version"},
      {"NOT HTTP\r\n\r\n", 400, "not a request"},
  };
  for (const Case& c : cases) {
    RawConnection connection(Backend().Port());
    ASSERT_TRUE(connection.Connected());
    connection.Send(c.request);
    const std::string reply = connection.Reply(c.why, 2000);
    EXPECT_EQ(Status(reply), c.status) << c.why;
    EXPECT_TRUE(Body(reply).contains("errCode")) << c.why << ": " << reply;
    EXPECT_FALSE(Body(reply).value("errMsg", "").empty()) << c.why;
  }
}

TEST_P(HttpServerTest, AFormOfManyKilobytesIsRead)
{
  Start();
  // An invite list of 600 friends is far over 8 KB.
  std::string friends;
  for (int i = 0; i < 600; ++i) {
    friends += (friends.empty() ? "" : ",") + std::string("10000000000") + std::to_string(1000 + i);
  }
  const auto guest = Post("/sdk/QuickLogin.php", Sdk({}));
  ASSERT_EQ(guest["errCode"], 0);
  const auto invite = Post("/sdk/FBInvite.php", Sdk({{"tAccountId", guest["tAccountId"]},
                                                     {"tUserId", "1"},
                                                     {"tServerId", "1"},
                                                     {"tInviteFriend", friends}}));
  EXPECT_EQ(invite["errCode"], 0) << invite.dump();
  EXPECT_EQ(invite["fbInviteData"]["invateNum"], "600");
}

// A download the client gives up half way (a phone losing its network, a killed update):
// the server's write into the closed connection must end that connection, not the process.
TEST_P(HttpServerTest, ADownloadDroppedHalfWayEndsItsConnectionOnly)
{
  WriteFile(ContentDir() / "1900001" / "Android" / "big.assetpk", std::string(8 << 20, 'b'));
  Start();
  for (int round = 0; round < 3; ++round) {
    RawConnection connection(Backend().Port());
    connection.Send("GET /content/1900001/Android/big.assetpk HTTP/1.1\r\n\r\n");
    char some[4096];
    ASSERT_GT(::recv(connection.Fd(), some, sizeof some, 0), 0);
    // Closed with a reset while the server still has megabytes to send.
    const linger reset{1, 0};
    ::setsockopt(connection.Fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  RawConnection after(Backend().Port());
  after.Send("GET /content//1900001/Android/big.assetpk HTTP/1.1\r\nRange: bytes=0-3\r\n\r\n");
  EXPECT_EQ(Status(after.Reply("a request after the dropped downloads")), 206);
}

TEST_P(HttpServerTest, RangesInsideAndPastTheEnd)
{
  WriteFile(ContentDir() / "XML" / "7.zip", "0123456789");
  Start();
  struct Case {
    const char* range;
    int status;
    const char* body;
    const char* contentRange;
  };
  const Case cases[] = {
      {"bytes=2-4", 206, "234", "bytes 2-4/10"},
      {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=-2", 206, "89", "bytes 8-9/10"},
      {"bytes=8-100", 206, "89", "bytes 8-9/10"},
      {"bytes=10-", 416, nullptr, "bytes */10"},
      {"bytes=50-60", 416, nullptr, "bytes */10"},
      {"items=1-2", 200, "0123456789", nullptr},
  };
  for (const Case& c : cases) {
    RawConnection connection(Backend().Port());
    connection.Send("GET /content/XML/7.zip HTTP/1.1\r\nRange: " + std::string(c.range) + "\r\n\r\n");
    const std::string reply = connection.Reply(c.range);
    EXPECT_EQ(Status(reply), c.status) << c.range;
    if (c.body) {
      EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), c.body) << c.range;
    } else {
      EXPECT_TRUE(Body(reply).contains("errCode")) << c.range;
    }
    if (c.contentRange) {
      EXPECT_NE(reply.find(std::string("Content-Range: ") + c.contentRange), std::string::npos) << reply;
    }
  }
}

TEST_P(HttpServerTest, SlowAndIdleConnectionsHoldNoWorker)
{
  Config().workers = 2;
  Config().requestTimeoutMillis = 400;
  Start();
  // Far more trickling clients than workers: each has sent half a request.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<RawConnection>(Backend().Port()));
    slow.back()->Send("POST /NextVersion.php HTTP/1.1\r\nHost: a\r\n");
  }
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 20; ++i) {
    idle.push_back(std::make_unique<RawConnection>(Backend().Port()));
  }
  for (auto& connection : slow) {
    connection->Send("X-Slow: 1\r\n");
  }
  RawConnection normal(Backend().Port());
  normal.Send("GET /lumo/GetBaseUrl.php HTTP/1.1\r\n\r\n");
  EXPECT_EQ(Status(normal.Reply("a normal request beside 60 slow and idle connections")), 200);

  // A request must be whole within its time, however steadily its bytes trickle in.
  RawConnection trickle(Backend().Port());
  trickle.Send("GET /lumo/GetBaseUrl.php HTTP/1.1\r\n");
  bool closed = false;
  for (int i = 0; i < 40 && !closed; ++i) {
    trickle.Send("X-Trickle: 1\r\n");
    closed = trickle.ClosedByServer(50);
  }
  EXPECT_TRUE(closed) << "a trickling request was not cut off";
}

TEST_P(HttpServerTest, ConnectionsPerAddressAreBoundedAndKeptAliveOnesServeInTurn)
{
  Config().maxConnectionsPerAddress = 3;
  Start();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawConnection>(Backend().Port()));
  }
  // Two requests on one kept-alive connection, sent at once, are answered in order.
  held.front()->Send("GET /lumo/GetBaseUrl.php HTTP/1.1\r\n\r\nGET /nothing HTTP/1.1\r\n\r\n");
  EXPECT_EQ(Status(held.front()->Reply("the first of two pipelined requests")), 200);
  EXPECT_EQ(Status(held.front()->Reply("the second of two pipelined requests")), 404);

  RawConnection extra(Backend().Port());
  const std::string refused = extra.Reply("the refusal of a fourth connection");
  EXPECT_EQ(Status(refused), 503);
  EXPECT_EQ(Body(refused)["errCode"], Code(server::ErrorCode::kBusy));
}

// Replies in the order of the requests sent in one go; after a refusal nothing more of the
// connection is read, so a body the server refused to read can smuggle no request in.
TEST_P(HttpServerTest, PipelinedRequestsAreAnsweredInOrderAndARefusalEndsTheConnection)
{
  Start();
  auto statuses = [&](const std::string& requests) {
    RawConnection client(Backend().Port());
    client.Send(requests);
    std::vector<int> seen;
    for (std::string reply = client.Reply("a pipelined reply", 2000); !reply.empty();
         reply = client.Reply("a pipelined reply", 2000)) {
      seen.push_back(Status(reply));
      if (reply.find("Connection: close") != std::string::npos) {
        break;
      }
    }
    return seen;
  };
  const std::string get = "GET /lumo/GetBaseUrl.php HTTP/1.1\r\n\r\n";
  EXPECT_EQ(statuses(get + "POST /NextVersion.php HTTP/1.1\r\nContent-Length: 0\r\n\r\n" + get +
                     "GET /lumo/GetBaseUrl.php HTTP/1.1\r\nConnection: close\r\n\r\n"),
            (std::vector<int>{200, 200, 200, 200}));
  EXPECT_EQ(statuses(get + "GARBAGE\r\n\r\n" + get), (std::vector<int>{200, 400}));
  EXPECT_EQ(statuses("POST /NextVersion.php HTTP/1.1\r\nContent-Length: 30\r\nTransfer-Encoding: chunked\r\n\r\n"
                     "0\r\n\r\nGET /lumo/GetBaseUrl.php HTTP/1.1\r\n\r\n"),
            (std::vector<int>{411}));
}

// The HTTP server alone, with a handler the test holds until it lets the request go.
class HeldHandlerTest : public ::testing::Test {
protected:
  HeldHandlerTest()
  {
    server::HttpServer::Options options;
    options.workers = 2;
    options.refusal = &server::Router::TransportRefusal;
    http_ = std::make_unique<server::HttpServer>(options, [this](server::HttpRequest, server::HttpServer::Responder respond) {
      std::unique_lock lock(mutex_);
      ++started_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      server::HttpResponse response;
      response.body = R"({"errCode":0})";
      respond(response);
    });
    port_ = http_->Bind();
    http_->Start();
  }
  ~HeldHandlerTest() override
  {
    Release();
    http_->Stop();
  }

  void AwaitStarted(int count)
  {
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(5), [&] { return started_ >= count; }))
        << "the handler to get request " << count;
  }
  void Release()
  {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  static constexpr const char* kRequest = "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nab";
  std::unique_ptr<server::HttpServer> http_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  int started_ = 0;
  bool released_ = false;
};

TEST_F(HeldHandlerTest, AClientThatShutsItsSendingSideStillGetsItsReply)
{
  RawConnection client(port_);
  client.Send(kRequest);
  client.ShutdownSending();
  AwaitStarted(1);
  // Time for the loop to see the half close while the request is being handled.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Release();
  const std::string reply = client.Reply("the reply to a half-closed client");
  EXPECT_EQ(Status(reply), 200) << reply;
  EXPECT_EQ(Body(reply)["errCode"], 0);
  EXPECT_TRUE(client.ClosedByServer(2000)) << "and then the connection ends";
}

TEST_F(HeldHandlerTest, StopAnswersTheRequestsInFlightAndTakesNoNewOnes)
{
  RawConnection busy(port_);
  busy.Send(kRequest);
  AwaitStarted(1);
  RawConnection idle(port_);
  ASSERT_TRUE(idle.Connected());
  std::thread stopping([&] { http_->Stop(); });
  // New connections are refused once the stop has begun; idle ones are closed.
  bool refused = false;
  for (int attempt = 0; attempt < 500 && !refused; ++attempt) {
    refused = !RawConnection(port_).Connected();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(refused) << "new connections still accepted while stopping";
  EXPECT_TRUE(idle.ClosedByServer(2000)) << "an idle connection stays open while stopping";
  Release();
  const std::string reply = busy.Reply("the reply of the request in flight at the stop");
  EXPECT_EQ(Status(reply), 200) << reply;
  EXPECT_NE(reply.find("Connection: close"), std::string::npos) << reply;
  stopping.join();
}

LUMO_ON_EVERY_STORE(HttpServerTest);

}  // namespace
}  // namespace lumo::test
