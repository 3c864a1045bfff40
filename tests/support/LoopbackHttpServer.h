#pragma once
// A small HTTP server on 127.0.0.1 for tests: register handlers on Server(), then Start()
// listens on a free port in a background thread. The destructor raises Stopping() (for
// handlers that hold a reply back), stops the server and joins the thread.
#include <httplib.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

namespace lumo::test {

class LoopbackHttpServer {
public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  httplib::Server& Server() { return server_; }
  // Returns once the server accepts connections; throws when it cannot listen.
  void Start();

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(std::string_view path) const;
  // True once the server is shutting down: a handler that sleeps must give up then.
  bool Stopping() const { return stopping_; }

private:
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
};

}  // namespace lumo::test
