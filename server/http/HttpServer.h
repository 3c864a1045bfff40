#pragma once
// The back end's HTTP/1.1 server. One event-loop thread owns every connection: it accepts,
// reads and writes without blocking, so a slow or idle connection costs a descriptor and a
// little memory but never a worker. Only a complete request goes to the worker pool; the
// handler answers through its Responder, from any thread and at any later time (the
// password hashing pool answers logins that way). Limits: a request must arrive whole
// within requestTimeout of its first byte, an idle kept-alive connection is closed after
// keepAliveTimeout, a reply that makes no progress for writeTimeout is dropped, at most
// maxPerAddress connections per peer address and maxConnections in all, a listen backlog
// of `backlog` (and no more connections than the process may open descriptors, a few kept
// back). A client that shuts its sending side after a request still gets the reply; one that
// goes away in the middle of a reply ends its connection, never the process.
// Refusals of its own (bad request, too large, no length, busy) are built by
// Options::refusal so that they carry the same JSON as every other refusal.
// Bind throws std::runtime_error. Stop (or the destructor) stops accepting, closes the idle
// connections, answers the requests in flight (for at most drainTimeout), then closes
// everything and joins.
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/http/HttpRequest.h"
#include "server/http/HttpRequestParser.h"
#include "server/http/HttpResponse.h"
#include "server/http/WorkerPool.h"

namespace server {

class HttpServer {
public:
  // Answers one request; call it once, from any thread. A copy may outlive the server.
  using Responder = std::function<void(HttpResponse)>;
  using Handler = std::function<void(HttpRequest request, Responder respond)>;
  using Refusal = std::function<HttpResponse(int status)>;

  struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    int backlog = 4096;
    std::size_t workers = 8;
    std::size_t queueLimit = 4096;
    std::size_t maxConnections = 20000;
    // 0: no limit.
    std::size_t maxPerAddress = 256;
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds keepAliveTimeout{5000};
    std::chrono::milliseconds writeTimeout{30000};
    // How long Stop waits for the requests in flight to be answered.
    std::chrono::milliseconds drainTimeout{10000};
    HttpRequestParser::Limits limits;
    Refusal refusal;
  };

  HttpServer(Options options, Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; returns the port.
  int Bind();
  // Starts the loop and the workers (after Bind).
  void Start();
  void Stop();

  static std::string Serialize(const HttpResponse& response, bool keepAlive, bool head);

private:
  struct Connection;
  struct Outbox;

  void Loop();
  void Accept();
  void OnReadable(Connection& connection);
  void OnWritable(Connection& connection);
  void Dispatch(Connection& connection);
  void StartReply(Connection& connection, HttpResponse response);
  void FinishReply(Connection& connection);
  void Close(std::uint64_t id);
  void DeliverReplies();
  void Sweep();
  void Watch(Connection& connection, std::uint32_t events);
  void Refuse(Connection& connection, int status);
  void BeginDrain();
  bool InFlight() const;

  Options options_;
  Handler handler_;
  int listenFd_ = -1;
  int epollFd_ = -1;
  int wakeFd_ = -1;
  int port_ = 0;
  bool listening_ = true;
  std::atomic<bool> draining_{false};
  bool stopping_ = false;
  std::shared_ptr<Outbox> outbox_;
  std::unique_ptr<WorkerPool> workers_;
  std::thread loop_;
  std::uint64_t nextId_ = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace server
