#pragma once
// Bundle bytes for the bundle tests, and an engine whose HTTP client talks to a loopback
// server that serves them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "content_formats/AssetBundleWriter.h"
#include "engine/net/HttpClient.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace lumo::test {

inline std::string BundleBytes(const std::string& assetName = "greeting", const std::string& text = "hello")
{
  content::AssetBundleWriter writer;
  writer.AddAsset(assetName, content::AssetKind::Text, text);
  const auto bytes = writer.Write();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline std::uint32_t Crc(const std::string& bytes)
{
  const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
  return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(bytes.size())));
}

class BundleServerFixture : public EngineFixture {
public:
  BundleServerFixture()
  {
    httplib::Server& s = server.Server();
    s.Get("/bundle", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(body, "application/octet-stream");
    });
    // Announces the whole bundle, sends half of it and drops the connection.
    s.Get("/cut", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(body.size(), "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0) {
                                   return false;
                                 }
                                 return sink.write(body.data(), body.size() / 2);
                               });
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Start();
    engine.SetHttp(std::make_unique<engine::HttpClient>());
  }
  // The client and its kept-alive connections go before the server stops.
  ~BundleServerFixture() { engine.SetHttp(nullptr); }

  std::string body = BundleBytes();
  std::atomic<int> hits{0};
  TempDir dir;
  // Declared last: it stops before the fields its handlers use go away.
  LoopbackHttpServer server;
};

}  // namespace lumo::test
