// The executables as an operator meets them: each mistake below is refused with a message
// that names it and the exit status the tool promises, before anything is written.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ToolRun.h"
#include "support/TestSupport.h"

namespace {

using lumo::test::Outcome;
using lumo::test::RunTool;
using lumo::test::TempDir;
using lumo::test::WriteFile;

// A socket that holds a loopback port for as long as it lives.
class HeldPort {
public:
  HeldPort()
  {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot hold a loopback port";
    }
    port_ = ntohs(address.sin_port);
  }
  ~HeldPort() { close(fd_); }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  int Port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
};

class BadInputTest : public ::testing::Test {
protected:
  BadInputTest()
  {
    // A share with a build folder of one bundle, and nothing published yet.
    WriteFile(share_ / "Android/pets.assetpk", "bundle bytes");
    WriteFile(share_ / "Android/pets.assetpk.manifest", "manifest");
    std::filesystem::create_directories(empty_.Path());
  }

  TempDir share_;
  TempDir data_;
  TempDir empty_;
};

TEST_F(BadInputTest, EachMistakeIsRefusedWithItsMessageAndStatus)
{
  const HeldPort taken;
  const std::string share = share_.Path().string();
  const std::string data = data_.Path().string();
  struct Case {
    const char* what;
    std::vector<std::string> command;
    int status;
    const char* message;
  };
  const Case cases[] = {
      // Publishing on a base that was never laid out would offer every bundle to every client.
      {"new version on an unpublished base",
       {LUMO_PUBLISH, "new", "--share", share, "--platform", "Android", "--base", "1.9.0", "--new", "1.9.1", "--yes"},
       2, "the base version 1.9.0 (1900000) was never published"},
      // Two servers on one port would share its requests.
      {"server port in use",
       {LUMO_SERVER, "--data", data + "/server", "--content", data, "--port", std::to_string(taken.Port())}, 1,
       "Address already in use"},
      // 70000 would wrap around to 4464 while the server hands out addresses with 70000.
      {"server port past 65535", {LUMO_SERVER, "--data", data, "--content", data, "--port", "70000"}, 2,
       "70000 is not a port: 1 to 65535, or 0 for a free one"},
      {"server port below 0", {LUMO_SERVER, "--data", data, "--content", data, "--port", "-1"}, 2,
       "-1 is not a port"},
      {"client without a start scene",
       {LUMO, "play", "--data", data + "/client", "--assets", empty_.Path().string(), "--frames", "5"}, 1,
       "has no start scene (Resources/scenes/Start.json)"},
      {"no frames", {LUMO, "play", "--frames", "0"}, 2, "--frames: 0 is not a positive number of frames"},
      {"both front ends", {LUMO, "play", "--text", "--window"}, 2,
       "lumo: --text and --window exclude each other\nRun 'lumo play --help' for the options."},
      // Without a port that reads, the client would keep trying port 80.
      {"server address without its port", {LUMO, "play", "--server", "http://127.0.0.1:"}, 2,
       "http://127.0.0.1: is not a server address"},
      {"server address port past 65535", {LUMO, "play", "--server", "http://127.0.0.1:70000"}, 2,
       "is not a server address"},
      {"server address without a scheme", {LUMO, "play", "--server", "127.0.0.1:8080"}, 2,
       "is not a server address"},
      {"frames that are not a number", {LUMO, "play", "--frames", "-3"}, 2, "-3 is not a positive number"},
      // Usage errors: one line naming the fault, one pointing at the help of what was named.
      {"client without a subcommand", {LUMO}, 2, "Run 'lumo --help' for the options."},
      {"client option it does not know", {LUMO, "play", "--window-size", "3"}, 2,
       "Run 'lumo play --help' for the options."},
      {"packer without its required option", {LUMO_PACK, "tables", "--id", "x"}, 2,
       "Run 'lumo-pack tables --help' for the options."},
      {"publisher platform it does not know",
       {LUMO_PUBLISH, "base", "--share", share, "--platform", "Windows", "--base", "1.9.0"}, 2,
       "Run 'lumo-publish base --help' for the options."},
      {"server platform it does not know", {LUMO_SERVER, "--data", data, "--content", data, "--platform", "Windows"},
       2, "Run 'lumo-server --help' for the options."},
      {"server option it does not know", {LUMO_SERVER, "--data", data, "--content", data, "--colour"}, 2,
       "lumo-server: The following argument was not expected: --colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = RunTool(c.command);
    EXPECT_EQ(outcome.status, c.status) << outcome.output;
    EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
  }
  // Nothing of the refused version was written.
  EXPECT_FALSE(std::filesystem::exists(share_ / "1900001"));
}

TEST_F(BadInputTest, PlatformNamesAreTakenInAnyLetterCase)
{
  const std::string share = share_.Path().string();
  const Outcome base = RunTool({LUMO_PUBLISH, "base", "--share", share, "--platform", "android", "--base", "1.9.0"});
  EXPECT_EQ(base.status, 0) << base.output;
  EXPECT_TRUE(std::filesystem::exists(share_ / "1900000/Android/Version")) << base.output;

  const Outcome next = RunTool(
      {LUMO_PUBLISH, "new", "--share", share, "--platform", "ANDROID", "--base", "1.9.0", "--new", "1.9.1", "--yes"});
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_TRUE(std::filesystem::exists(share_ / "1900001/Android/Update")) << next.output;
}

TEST_F(BadInputTest, HistoryColoursAreStrippedWhenTheOutputIsNotATerminal)
{
  // The build folder's bundle is new to the (empty) history: the summary of new files is the
  // screen's green line.
  const Outcome history = RunTool({LUMO_PUBLISH, "history", "--share", share_.Path().string(), "--platform", "Android"});
  EXPECT_EQ(history.status, 0) << history.output;
  EXPECT_NE(history.output.find("最新版本 文件总数:"), std::string::npos) << history.output;
  EXPECT_EQ(history.output.find("<color"), std::string::npos) << history.output;
  EXPECT_EQ(history.output.find("\x1b["), std::string::npos) << history.output;
}

}  // namespace
