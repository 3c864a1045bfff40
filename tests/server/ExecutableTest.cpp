// The lumo-server executable: picks and prints a free port, takes its SDK key from the
// environment, answers, and ends cleanly on SIGTERM and SIGINT.
#include <httplib.h>
#include <signal.h>

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/ServerProcess.h"
#include "support/TestSupport.h"

namespace lumo::test {
namespace {

constexpr const char* kKey = "executable-test-key-0123";

TEST(ExecutableTest, ServesOnAPrintedPortAndStopsCleanlyOnSignals)
{
  for (const int signal : {SIGTERM, SIGINT}) {
    TempDir folder;
    ServerProcess running({"--port", "0", "--data", (folder / "data").string(), "--content",
                           (folder / "content").string()},
                          {std::string("LUMO_SDK_KEY=") + kKey, "PATH=/usr/bin:/bin"});
    const int port = running.ReadPort();
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    const auto result = client.Post("/sdk/Init.php", httplib::Params{{"tKey", kKey}, {"tDeviceId", "d"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(nlohmann::json::parse(result->body)["errCode"], 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "sdk.key")) << "the environment's key was there";
    EXPECT_EQ(running.StopWith(signal), 0) << signal;
  }
}

}  // namespace
}  // namespace lumo::test
