// The lumo-server executable: picks and prints a free port, takes its SDK key from the
// environment, answers, and ends cleanly on SIGTERM and SIGINT.
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestSupport.h"

extern char** environ;

namespace lumo::test {
namespace {

constexpr const char* kKey = "executable-test-key-0123";

class RunningServer {
public:
  explicit RunningServer(const TempDir& folder)
  {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string program = std::string(LUMO_BINARY_DIR) + "/apps/lumo-server";
    const std::string data = (folder / "data").string();
    const std::string content = (folder / "content").string();
    std::vector<std::string> args = {program, "--port", "0", "--data", data, "--content", content};
    std::vector<char*> argv;
    for (auto& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = {std::string("LUMO_SDK_KEY=") + kKey, "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& entry : env) {
      envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0) << program;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    out_ = pipeEnds[0];
  }

  ~RunningServer()
  {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  // The port from the "port N" line, or 0 after 20 seconds without one.
  int ReadPort()
  {
    std::string text;
    for (int waited = 0; waited < 200; ++waited) {
      pollfd ready{out_, POLLIN, 0};
      if (poll(&ready, 1, 100) > 0) {
        char buffer[256];
        const ssize_t got = read(out_, buffer, sizeof buffer);
        if (got <= 0) {
          break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
      }
      const auto at = text.find("port ");
      if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
        return std::stoi(text.substr(at + 5));
      }
    }
    ADD_FAILURE() << "no port line in: " << text;
    return 0;
  }

  // The exit status after `signal`, or -1 when the process does not end within 10 seconds.
  int StopWith(int signal)
  {
    kill(pid_, signal);
    for (int waited = 0; waited < 1000; ++waited) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    return -1;
  }

private:
  pid_t pid_ = 0;
  int out_ = -1;
};

TEST(ExecutableTest, ServesOnAPrintedPortAndStopsCleanlyOnSignals)
{
  for (const int signal : {SIGTERM, SIGINT}) {
    TempDir folder;
    RunningServer running(folder);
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
