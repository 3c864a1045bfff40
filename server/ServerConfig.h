#pragma once
// Everything a back end is started with. The executable fills it from its command line;
// tests fill it directly. Plain data, copied into the server at construction.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "server/Crypto.h"

namespace server {

struct ServerConfig {
  // 0 picks a free port. The address to listen on is 127.0.0.1 unless an operator puts the
  // server behind a load balancer on another machine.
  int port = 0;
  std::string host = "127.0.0.1";
  // The address clients reach this server at (the load balancer's); empty: http://HOST:PORT.
  std::string publicUrl;
  // The database: "sqlite:PATH" or "postgresql://..."; empty: sqlite:DATA/lumo.sqlite.
  std::string databaseUrl;
  // The database (lumo.sqlite), the generated SDK key and the log live here.
  std::filesystem::path dataDir;
  // The published content folder, served under /content/ and read by the version service.
  std::filesystem::path contentDir;
  // Game time runs this many times faster than real time.
  double timeScale = 1.0;

  // Where the SDK key comes from, first match wins: `sdkKey` (in-process callers), the file
  // `sdkKeyFile`, the environment variable LUMO_SDK_KEY, the file dataDir/sdk.key (made
  // with a random key at first start).
  std::optional<std::string> sdkKey;
  std::filesystem::path sdkKeyFile;

  Crypto::PasswordCost passwordCost = Crypto::PasswordCost::Interactive;
  // The platform folder of the published versions.
  std::string platform = "Android";
  // Copy the log to dataDir/server.log, rotated when it would pass logMaxBytes.
  bool logToFile = false;
  std::uint64_t logMaxBytes = 64ULL << 20;

  // HTTP: worker threads (0: one per core, at least 4), connections per client address
  // (0: no limit), and how long a request may take to arrive and an idle connection stay.
  std::size_t workers = 0;
  std::size_t maxConnectionsPerAddress = 256;
  int requestTimeoutMillis = 10000;
  int keepAliveTimeoutMillis = 5000;
  // Every request waits this long on its worker before it is handled: the round trip of a
  // distant network, for tests and benchmarks of the client's downloads. 0 in service.
  int addedLatencyMillis = 0;
  // A reverse proxy whose X-Forwarded-For names the client (e.g. "127.0.0.1" for nginx on
  // the same machine); empty: none is trusted.
  std::string trustedProxy;

  // The wait after a first failed login; it doubles with every further failure. 0: off.
  std::int64_t loginDelayMillis = 1000;
  // Password hashing: threads (0: a few, by core count; each hash takes 64 MiB), queued
  // hashes at most, and how long a login may wait for its turn before it is refused busy.
  std::size_t hashThreads = 0;
  std::size_t hashQueue = 256;
  int hashWaitMillis = 10000;

  // What the SDK's start page hands out; empty values switch the feature off.
  std::string appsFlyerKey;
  std::string appsFlyerId;
  std::string updateUrl;
  std::string shareUrl;
  std::string sharePictureUrl;
  std::string inviteMessage = "Come and travel with my pet!";
};

}  // namespace server
