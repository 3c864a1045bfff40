/*
 * Runs an httplib server on a background thread, with a flag that tells waiting handlers to give
 * up when the object goes.
 */
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <stdexcept>

namespace lumo::test {

LoopbackHttpServer::LoopbackHttpServer()
{
  // A kept-alive connection holds its worker until this time-out once the server stops.
  server_.set_keep_alive_timeout(1);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
  // Raised before stop() and join(): the join would otherwise wait for a handler that still holds
  // its reply back.
  stopping_ = true;
  server_.stop();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void LoopbackHttpServer::Start()
{
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    throw std::runtime_error("the loopback HTTP server cannot bind to 127.0.0.1");
  }
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // Polls up to 500 times, 2 ms apart, so Start() waits about a second before it gives up.
  for (int attempt = 0; attempt < 500 && !server_.is_running(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!server_.is_running()) {
    throw std::runtime_error("the loopback HTTP server did not start listening");
  }
}

std::string LoopbackHttpServer::Url(std::string_view path) const
{
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace lumo::test
