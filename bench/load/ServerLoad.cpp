// lumo_server_load: the back end under a crowd, measured side by side (run by hand, never by
// ctest; loopback only; every phase bounded in time).
//   lumo_server_load --content DIR --server BIN [--baseline BIN] [--seconds N]
//                    [--phases polls,maximum,slow,logins] [--server-arg ARG]...
// (--server-arg: one more argument for the server built here, e.g. --database URL).
// For each server binary (the one built here and, with --baseline, an older build) it
// starts the server on a fresh copy of one data folder on 127.0.0.1 and runs four phases:
//   polls     2,000 logged-in clients poll /TravelUpdate.php? once a second: failures, p50, p99
//   maximum   64 clients poll as fast as they can: polls a second
//   logins    500 new visitors log in at once (real password hashes): answered, busy, timed
//             out past the client's 15 s, the server's peak RSS, and the slowest of the polls
//             sent every 100 ms meanwhile
//   slow      40 connections send one header line every 3 s: the slowest of the normal polls
//             sent every 100 ms meanwhile
// Every client opens a new connection per request, as the game client does. The 2,000
// players are made once with cheap hashes (the hash string records its own cost, so either
// server verifies them cheaply); the phases then measure the server, not the setup.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kPollClients = 2000;
constexpr int kMaximumClients = 64;
constexpr int kBurstLogins = 500;
constexpr int kSlowConnections = 40;
constexpr int kClientTimeoutSeconds = 15;

struct Player {
  std::string id;
  std::string session;
};

struct Process {
  pid_t pid = -1;
  int port = 0;
};

double Millis(Clock::duration d)
{
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double fraction)
{
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

Process StartServer(const std::string& binary, const fs::path& data, const fs::path& content,
                    const std::vector<std::string>& extra)
{
  const fs::path portFile = data / "port";
  fs::remove(portFile);
  Process process;
  process.pid = fork();
  if (process.pid == 0) {
    std::vector<std::string> args = {binary, "--data", data.string(), "--content", content.string(),
                                     "--port", "0", "--port-file", portFile.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stderr);
    freopen("/dev/null", "w", stdout);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  for (int i = 0; i < 1000 && process.port == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(portFile);
    in >> process.port;
  }
  if (process.port == 0) {
    std::fprintf(stderr, "the server %s did not start\n", binary.c_str());
    std::exit(1);
  }
  return process;
}

long PeakRssKiB(pid_t pid)
{
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return 0;
}

void StopServer(Process& process)
{
  kill(process.pid, SIGTERM);
  waitpid(process.pid, nullptr, 0);
}

// One request on a fresh connection; latency in ms, or a negative number for a failure.
double Request(int port, const std::string& path, const httplib::Params& fields, nlohmann::json* reply = nullptr,
               int timeoutSeconds = 10)
{
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(timeoutSeconds);
  client.set_read_timeout(timeoutSeconds);
  const auto sent = Clock::now();
  const auto result = client.Post(path.c_str(), fields);
  const double latency = Millis(Clock::now() - sent);
  if (!result || result->status != 200) {
    return -1;
  }
  auto json = nlohmann::json::parse(result->body, nullptr, false);
  if (reply) {
    *reply = json;
  }
  return json.is_object() && json.value("errCode", -1) == 0 ? latency : -1;
}

httplib::Params VisitorLogin(const std::string& device)
{
  return {{"usr", device}, {"pwd", "load01"}, {"visitor", "1"}, {"device", device}, {"versionName", "1.0"}};
}

std::vector<Player> LogIn(int port, int count)
{
  std::vector<Player> players(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 32; ++t) {
    threads.emplace_back([&] {
      for (int i = next++; i < count; i = next++) {
        nlohmann::json reply;
        for (int attempt = 0; attempt < 20; ++attempt) {
          if (Request(port, "/login", VisitorLogin("load-" + std::to_string(i)), &reply) >= 0) {
            players[static_cast<std::size_t>(i)] = {reply["account"]["id"], reply["account"]["session"]};
            break;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  return players;
}

httplib::Params Poll(const Player& player)
{
  return {{"accountId", player.id}, {"session", player.session}, {"tLanguageEnum", "1"}};
}

struct Figures {
  long failures = 0;
  std::vector<double> latencies;
  std::mutex mutex;
  void Add(double latency)
  {
    std::lock_guard lock(mutex);
    if (latency < 0) {
      ++failures;
    } else {
      latencies.push_back(latency);
    }
  }
};

void PollsOncePerSecond(int port, const std::vector<Player>& players, int seconds)
{
  Figures figures;
  const auto start = Clock::now() + std::chrono::milliseconds(500);
  const auto end = start + std::chrono::seconds(seconds);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < players.size(); ++i) {
    threads.emplace_back([&, i] {
      auto next = start + std::chrono::milliseconds(1000 * static_cast<long>(i) / static_cast<long>(players.size()));
      while (next < end) {
        std::this_thread::sleep_until(next);
        figures.Add(Request(port, "/TravelUpdate.php?", Poll(players[i])));
        next += std::chrono::seconds(1);
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  std::printf("  polls    %d clients once a second: %zu polls, %ld failed, p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
              static_cast<int>(players.size()), figures.latencies.size(), figures.failures,
              Percentile(figures.latencies, 0.5), Percentile(figures.latencies, 0.99),
              Percentile(figures.latencies, 1.0));
}

void ClosedLoop(int port, const std::vector<Player>& players, int seconds)
{
  Figures figures;
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  std::vector<std::thread> threads;
  for (int i = 0; i < kMaximumClients; ++i) {
    threads.emplace_back([&, i] {
      while (Clock::now() < end) {
        figures.Add(Request(port, "/TravelUpdate.php?", Poll(players[static_cast<std::size_t>(i)])));
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  std::printf("  maximum  %d clients without pause: %.0f polls a second, %ld failed, p99 %.1f ms\n", kMaximumClients,
              static_cast<double>(figures.latencies.size()) / seconds, figures.failures,
              Percentile(figures.latencies, 0.99));
}

// Polls every 100 ms until `stop`; returns the slowest (a failure counts as the watchdog).
double PollWhile(int port, const Player& player, const std::atomic<bool>& stop, long& failures)
{
  double slowest = 0;
  while (!stop) {
    const double latency = Request(port, "/TravelUpdate.php?", Poll(player), nullptr, kClientTimeoutSeconds);
    if (latency < 0) {
      ++failures;
    }
    slowest = std::max(slowest, latency);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return slowest;
}

void LoginBurst(const Process& server, const Player& poller)
{
  std::atomic<int> ok{0};
  std::atomic<int> busy{0};
  std::atomic<int> lost{0};
  std::atomic<bool> stop{false};
  long pollFailures = 0;
  double slowestPoll = 0;
  std::thread poll([&] { slowestPoll = PollWhile(server.port, poller, stop, pollFailures); });
  std::vector<std::thread> logins;
  const std::string run = std::to_string(Clock::now().time_since_epoch().count());
  for (int i = 0; i < kBurstLogins; ++i) {
    logins.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", server.port);
      client.set_connection_timeout(kClientTimeoutSeconds);
      client.set_read_timeout(kClientTimeoutSeconds);
      const auto result = client.Post("/login", VisitorLogin("burst-" + run + "-" + std::to_string(i)));
      const auto json = result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
      const int code = json.is_object() ? json.value("errCode", -1) : -1;
      (code == 0 ? ok : code == 15 ? busy : lost)++;
    });
  }
  for (auto& thread : logins) {
    thread.join();
  }
  stop = true;
  poll.join();
  std::printf("  logins   %d at once: %d logged in, %d told busy, %d lost or timed out; peak RSS %ld MiB; "
              "slowest poll meanwhile %.1f ms (%ld failed)\n",
              kBurstLogins, ok.load(), busy.load(), lost.load(), PeakRssKiB(server.pid) / 1024, slowestPoll,
              pollFailures);
}

void SlowHeaders(int port, const Player& poller, int seconds)
{
  std::atomic<bool> stop{false};
  std::vector<std::thread> slow;
  for (int i = 0; i < kSlowConnections; ++i) {
    slow.emplace_back([&] {
      while (!stop) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
          send(fd, "POST /TravelUpdate.php HTTP/1.1\r\n", 33, MSG_NOSIGNAL);
          // One header line every 3 s until the server cuts the connection; then again.
          while (!stop && send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL) > 0) {
            for (int tick = 0; tick < 30 && !stop; ++tick) {
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
          }
        }
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  long failures = 0;
  std::atomic<bool> pollStop{false};
  double slowest = 0;
  std::thread poll([&] { slowest = PollWhile(port, poller, pollStop, failures); });
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  pollStop = true;
  poll.join();
  stop = true;
  for (auto& thread : slow) {
    thread.join();
  }
  std::printf("  slow     %d connections with a header line every 3 s: slowest normal poll %.1f ms (%ld failed)\n",
              kSlowConnections, slowest, failures);
}

}  // namespace

int main(int argc, char** argv)
{
  std::string content;
  std::string server;
  std::string baseline;
  std::string phases = "polls,maximum,slow,logins";
  std::vector<std::string> serverArgs;
  int seconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--content") content = argv[i + 1];
    else if (name == "--server") server = argv[i + 1];
    else if (name == "--baseline") baseline = argv[i + 1];
    else if (name == "--seconds") seconds = std::clamp(std::atoi(argv[i + 1]), 1, 120);
    else if (name == "--phases") phases = argv[i + 1];
    else if (name == "--server-arg") serverArgs.push_back(argv[i + 1]);
  }
  const auto runs = [&](const char* phase) { return phases.find(phase) != std::string::npos; };
  if (content.empty() || server.empty()) {
    std::fprintf(stderr, "usage: lumo_server_load --content DIR --server BIN [--baseline BIN] [--seconds N]\n"
                         "                        [--phases polls,maximum,slow,logins] [--server-arg ARG]...\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const fs::path work = fs::temp_directory_path() / ("lumo-load-" + std::to_string(getpid()));
  fs::create_directories(work / "seed");
  // The players, made once with cheap hashes by the server built here.
  Process seeding = StartServer(server, work / "seed", content, {"--password-cost", "minimum", "--max-connections-per-address", "0"});
  const std::vector<Player> seeded = LogIn(seeding.port, kPollClients);
  StopServer(seeding);
  for (const auto& [label, binary] : {std::pair<std::string, std::string>{"this build", server}, {"baseline", baseline}}) {
    if (binary.empty()) {
      continue;
    }
    const fs::path data = work / label;
    fs::remove_all(data);
    fs::copy(work / "seed", data, fs::copy_options::recursive);
    std::vector<std::string> extra;
    if (binary == server) {
      // The load comes from one address standing in for thousands of players.
      extra = {"--max-connections-per-address", "0"};
      extra.insert(extra.end(), serverArgs.begin(), serverArgs.end());
    }
    Process process = StartServer(binary, data, content, extra);
    std::printf("%s (%s)\n", label.c_str(), binary.c_str());
    const std::vector<Player> players = LogIn(process.port, kPollClients);
    if (runs("polls")) {
      PollsOncePerSecond(process.port, players, seconds);
    }
    if (runs("maximum")) {
      ClosedLoop(process.port, players, seconds);
    }
    if (runs("slow")) {
      SlowHeaders(process.port, players.back(), seconds);
    }
    if (runs("logins")) {
      LoginBurst(process, players.front());
    }
    std::fflush(stdout);
    StopServer(process);
  }
  fs::remove_all(work);
  return 0;
}
