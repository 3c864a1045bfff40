#pragma once
// The HTTP tests' loopback server with every route they use, an HttpClient, and bounded
// frame loops: a wait that never ends fails with what it waited for instead of hanging.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace lumo::test {

constexpr auto kFrameWait = std::chrono::milliseconds(20);

// Runs frames as the engine's loop does (Pump, then Wait) until `done` holds.
inline ::testing::AssertionResult RunFramesUntil(engine::HttpClient& client,
                                                 const std::function<bool()>& done, std::string_view what,
                                                 int frames = 300)
{
  for (int frame = 0; frame < frames; ++frame) {
    client.Pump();
    if (done()) {
      return ::testing::AssertionSuccess();
    }
    client.Wait(kFrameWait);
  }
  return ::testing::AssertionFailure() << "gave up waiting for " << what << " after " << frames << " frames";
}

// Only waits, never pumps: bytes move, completions must not.
inline ::testing::AssertionResult WaitUntil(engine::HttpClient& client, const std::function<bool()>& done,
                                            std::string_view what, int rounds = 300)
{
  for (int round = 0; round < rounds; ++round) {
    if (done()) {
      return ::testing::AssertionSuccess();
    }
    client.Wait(kFrameWait);
  }
  return ::testing::AssertionFailure() << "gave up waiting for " << what << " after " << rounds << " waits";
}

class HttpFixture : public ::testing::Test {
protected:
  static constexpr std::size_t kSizedLength = 64 * 1024;
  static constexpr std::size_t kStallAnnounced = 1000;
  static constexpr std::size_t kStallSent = 10;
  // One byte every 250 ms: longer in total than a one-second stall limit, never silent that long.
  static constexpr std::size_t kTrickleLength = 8;

  struct ReceivedPost {
    std::string contentType;
    std::string contentLength;
    std::string body;
    std::vector<std::pair<std::string, std::string>> params;  // as the server decoded them
  };

  HttpFixture()
  {
    httplib::Server& s = server_.Server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    s.Get(R"(/name/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.matches[1].str(), "text/plain");
    });
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1].str());
      res.set_content("status " + req.matches[1].str(), "text/plain");
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    s.Get("/headers", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Lumo-Game-Time", " 1700000000123 ");
      res.set_header("x-twice", "first");
      res.set_header("X-Twice", "second");
      res.set_content("{}", "application/json");
    });
    s.Get("/hop", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Hop", "1");
      res.set_redirect("/headers");
    });
    s.Get("/bom", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("\xEF\xBB\xBF{\"a\":1}", "application/json");
    });
    s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ReceivedPost& post = posts_.emplace_back();
      post.contentType = req.get_header_value("Content-Type");
      post.contentLength = req.get_header_value("Content-Length");
      post.body = req.body;
      post.params.assign(req.params.begin(), req.params.end());
      res.set_content(req.body, "text/plain");
    });
    // Sends the first half of its body, then holds the rest back until ReleaseSized().
    s.Get("/sized", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kSizedLength, "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 const std::size_t half = kSizedLength / 2;
                                 if (offset >= half && !HoldUntil([this] { return releaseSized_.load(); })) {
                                   return false;
                                 }
                                 const std::size_t end = offset < half ? half : kSizedLength;
                                 const std::string data = SizedBody().substr(offset, end - offset);
                                 return sink.write(data.data(), data.size());
                               });
    });
    s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) {
          sink.write("abc", 3);
          sink.write("def", 3);
        } else {
          sink.done();
        }
        return true;
      });
    });
    // Announces a body, sends a few bytes of it and then nothing until the test ends.
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kStallAnnounced, "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset == 0) {
                                   return sink.write(std::string(kStallSent, 'x').data(), kStallSent);
                                 }
                                 HoldUntil([] { return false; });
                                 return false;
                               });
    });
    s.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kTrickleLength, "text/plain",
                               [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(250));
                                 return !server_.Stopping() && sink.write("t", 1);
                               });
    });
    server_.Start();
  }

  static std::string SizedBody()
  {
    std::string body(kSizedLength, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
      body[i] = static_cast<char>('a' + i % 26);
    }
    return body;
  }

  void ReleaseSized() { releaseSized_ = true; }

  std::vector<ReceivedPost> Posts()
  {
    std::lock_guard lock(mutex_);
    return posts_;
  }

  std::string Url(std::string_view path) const { return server_.Url(path); }

private:
  // Declared before the server: its workers use them until it has stopped.
  std::mutex mutex_;
  std::vector<ReceivedPost> posts_;
  std::atomic<bool> releaseSized_{false};

protected:
  // NOTE: the server is declared before the client, so the client (and its connections)
  // goes first and no server worker is left waiting on a kept-alive connection.
  LoopbackHttpServer server_;
  engine::HttpClient client_;

private:
  // Holds a server worker until `ready` or until the server stops; false when it stopped.
  bool HoldUntil(const std::function<bool()>& ready) const
  {
    while (!server_.Stopping()) {
      if (ready()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

}  // namespace lumo::test
