/*
 * Checks the address from which the game asks for its base URL, and the channel number that goes
 * into it. Use prepares both inputs, the server set in Config.txt and the channel in the plugin's
 * meta-data, and ServerConfig then builds the address from them. One test compares the built text,
 * one sends it to a loopback server and compares what arrives, and one feeds channels that are not
 * numbers. Base address overrides are set before Use is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bridge/DesktopPlugin.h"
#include "engine/bridge/NativeError.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/net/RequestWait.h"
#include "engine/net/WebRequest.h"
#include "game/core/Config.h"
#include "game/net/ServerConfig.h"
#include "game/sdk/core/SdkBridge.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

class ServerConfigTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  // The configuration file's server set and the plugin's channel meta-data.
  void Use(int forceLoginServerEnum, const std::string& chanel)
  {
    lumo::test::WriteFile(dir / "assets" / "Config.txt",
                          R"({"forceLoginServerEnum": )" + std::to_string(forceLoginServerEnum) + "}");
    // Use runs several times within one test, so the Config held from the round before is dropped
    // once the file has been rewritten.
    Config::ResetInstance();
    engine::BuildSettings& settings = engine::Services::MutableSettings();
    settings.Override("meta.QuorSdkChanel", chanel);
    // The plugin is installed again after the override, so that it is set up from settings that
    // already hold the new channel.
    engine::bridge::DesktopPlugin::Install(settings, engine::Services::GetFolders());
  }
};

TEST_F(ServerConfigTest, TheAddressPicksTheServiceBySetAndCarriesTheExactQuery)
{
  engine::BuildSettings& settings = engine::Services::MutableSettings();
  settings.Override("server.baseUrlTest", "http://127.0.0.1:7001");
  settings.Override("server.baseUrlOnline", "http://127.0.0.1:7002");
  struct Case {
    int server;
    const char* chanel;
    const char* url;
  };
  // Set 2 goes to the online address on port 7002, while 0, 1 and 3 go to the test address on port
  // 7001. The query repeats the set's number unchanged in both cases.
  const std::vector<Case> cases = {
      {2, "3",
       "http://127.0.0.1:7002/lumo/"
       "GetBaseUrl.php?ForceLoginServerEnum=2&platEnum=3&MyRunTime=2&versionCode=0"},
      {1, "3",
       "http://127.0.0.1:7001/lumo/"
       "GetBaseUrl.php?ForceLoginServerEnum=1&platEnum=3&MyRunTime=2&versionCode=0"},
      {0, "",
       "http://127.0.0.1:7001/lumo/"
       "GetBaseUrl.php?ForceLoginServerEnum=0&platEnum=1&MyRunTime=2&versionCode=0"},
      {3, "12",
       "http://127.0.0.1:7001/lumo/"
       "GetBaseUrl.php?ForceLoginServerEnum=3&platEnum=12&MyRunTime=2&versionCode=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Use(c.server, c.chanel);
    EXPECT_EQ(ServerConfig::Instance().LoginServerUrl(), c.url);
    EXPECT_TRUE(log.Contains(std::string("LoginServerUrl :") + c.url));
  }
  EXPECT_EQ(ServerConfig::Instance().getServerVersionId(), 2);
}

TEST_F(ServerConfigTest, TheServiceReceivesExactlyThatQuery)
{
  lumo::test::LoopbackHttpServer server;
  std::mutex mutex;
  std::string target;
  server.Server().Get("/lumo/GetBaseUrl.php", [&](const httplib::Request& req, httplib::Response& res) {
    // The handler runs on the server's thread while the test's thread reads target, so both sides
    // take the mutex.
    std::lock_guard lock(mutex);
    target = req.target;
    res.set_content(R"({"url":["http://127.0.0.1:9/game"]})", "application/json");
  });
  server.Start();
  engine::Services::MutableSettings().Override("server.baseUrlTest", server.Url(""));
  Use(1, "4");

  engine::HttpClient client;
  auto request = engine::WebRequest::Get(ServerConfig::Instance().LoginServerUrl());
  client.Start(request);
  // Wait and Pump move the request along here, as no engine loop runs. At most 500 rounds of 10 ms
  // bound the wait to about five seconds, and a request still open then fails the next assertion.
  for (int round = 0; round < 500 && !request->IsDone(); ++round) {
    client.Wait(std::chrono::milliseconds(10));
    client.Pump();
  }
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "");
  std::lock_guard lock(mutex);
  EXPECT_EQ(target, "/lumo/GetBaseUrl.php?ForceLoginServerEnum=1&platEnum=4&MyRunTime=2&versionCode=0");
}

TEST_F(ServerConfigTest, AChannelThatIsNotANumberIsAClearFailure)
{
  // "3a" and " 3" would pass as 3 in a lenient parse, and 99999999999 is beyond a 32-bit int,
  // whose largest value is 2147483647.
  for (const char* bad : {"x", "3a", " 3", "99999999999"}) {
    SCOPED_TRACE(bad);
    // This stands outside EXPECT_THROW: installing the plugin with a bad channel has to succeed,
    // and the failure comes when the channel is asked for.
    Use(1, bad);
    EXPECT_THROW(QuorSDK::SdkBridge::GetSDKChanel(), engine::bridge::NativeError);
  }
}

}  // namespace
