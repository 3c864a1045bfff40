// lumo-travel-load: a load tool for the game server (run by hand, never by ctest).
//   lumo_travel_load --port N [--clients 200] [--seconds 60]
// Logs in `clients` visitors on the server at 127.0.0.1:N (its content folder must publish
// the data tables), then has each of them poll /TravelUpdate.php? once a second for
// `seconds`, one connection per request as the client does. Prints the number of requests,
// the failures (no reply, HTTP status other than 200, or errCode other than 0), requests per
// second and the latency percentiles. Exit status 1 when any request failed. Bounded: at
// most 2000 clients and 600 seconds.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/DecimalText.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLoginAttempts = 5;

struct Options {
  int port = 0;
  int clients = 200;
  int seconds = 60;
};

struct Phase {
  std::latch loggedIn;
  std::latch go{1};
  Clock::time_point start;
  Clock::time_point end;
  explicit Phase(int clients) : loggedIn(clients) {}
};

struct Results {
  std::mutex mutex;
  std::vector<double> latenciesMs;
  std::atomic<long> failures{0};
  std::atomic<long> loginRetries{0};
};

bool Accepted(const httplib::Result& result, nlohmann::json* reply)
{
  if (!result || result->status != 200) {
    return false;
  }
  auto json = nlohmann::json::parse(result->body, nullptr, false);
  if (json.is_discarded() || !json.is_object() || json.value("errCode", -1) != 0) {
    return false;
  }
  if (reply) {
    *reply = std::move(json);
  }
  return true;
}

void RunClient(const Options& options, int index, Phase& phase, Results& results)
{
  httplib::Client client("127.0.0.1", options.port);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  const std::string device = "load-device-" + std::to_string(index);
  nlohmann::json login;
  // The visitor password is the client's setting; any six characters open a new visitor.
  const httplib::Params loginFields = {{"usr", device}, {"pwd", "load01"}, {"visitor", "1"}, {"device", device}};
  // A burst of 200 first logins (each hashing a password) can outlast the listen queue;
  // a login is tried a few times, and the retries are reported.
  bool loggedIn = false;
  for (int attempt = 0; attempt < kLoginAttempts && !loggedIn; ++attempt) {
    if (attempt > 0) {
      results.loginRetries.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    loggedIn = Accepted(client.Post("/login", loginFields), &login);
  }
  phase.loggedIn.count_down();
  phase.go.wait();
  if (!loggedIn) {
    results.failures.fetch_add(1);
    return;
  }
  const auto start = phase.start;
  const auto end = phase.end;
  const httplib::Params poll = {{"accountId", login["account"]["id"].get<std::string>()},
                                {"session", login["account"]["session"].get<std::string>()},
                                {"tLanguageEnum", "1"}};
  std::vector<double> latencies;
  // Spread the clients over the first second, then one poll a second each.
  auto next = start + std::chrono::milliseconds(1000L * index / std::max(1, options.clients));
  while (next < end) {
    std::this_thread::sleep_until(next);
    const auto sent = Clock::now();
    const bool ok = Accepted(client.Post("/TravelUpdate.php?", poll), nullptr);
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    if (!ok) {
      results.failures.fetch_add(1);
    }
    next += std::chrono::seconds(1);
  }
  std::lock_guard lock(results.mutex);
  results.latenciesMs.insert(results.latenciesMs.end(), latencies.begin(), latencies.end());
}

double Percentile(std::vector<double>& sorted, double fraction)
{
  if (sorted.empty()) {
    return 0;
  }
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

bool ParseOptions(int argc, char** argv, Options& options)
{
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    // A value that is not a whole number reads as 0, which every option refuses.
    const int value = base::ParseDecimal<int>(argv[i + 1]).value_or(0);
    if (name == "--port") {
      options.port = value;
    } else if (name == "--clients") {
      options.clients = value;
    } else if (name == "--seconds") {
      options.seconds = value;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && options.port > 0 && options.port < 65536 && options.clients >= 1 &&
         options.clients <= 2000 && options.seconds >= 1 && options.seconds <= 600;
}

}  // namespace

int main(int argc, char** argv)
{
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: lumo_travel_load --port N [--clients 1..2000] [--seconds 1..600]\n");
    return 2;
  }
  Results results;
  // Every client logs in first (password hashing is slow on purpose), so that the poll
  // phase measures the refresh alone.
  Phase phase(options.clients);
  std::vector<std::thread> clients;
  clients.reserve(static_cast<std::size_t>(options.clients));
  for (int i = 0; i < options.clients; ++i) {
    clients.emplace_back(RunClient, std::cref(options), i, std::ref(phase), std::ref(results));
  }
  phase.loggedIn.wait();
  phase.start = Clock::now();
  phase.end = phase.start + std::chrono::seconds(options.seconds);
  const auto start = phase.start;
  phase.go.count_down();
  for (auto& client : clients) {
    client.join();
  }
  auto& latencies = results.latenciesMs;
  std::sort(latencies.begin(), latencies.end());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("clients %d, seconds %d\n", options.clients, options.seconds);
  std::printf("login retries %ld\n", results.loginRetries.load());
  std::printf("requests %zu, failed %ld\n", latencies.size(), results.failures.load());
  std::printf("requests per second %.1f\n", static_cast<double>(latencies.size()) / seconds);
  std::printf("latency ms: p50 %.2f, p90 %.2f, p99 %.2f, max %.2f\n", Percentile(latencies, 0.5),
              Percentile(latencies, 0.9), Percentile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back());
  return results.failures.load() == 0 ? 0 : 1;
}
