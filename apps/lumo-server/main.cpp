// lumo-server: the reference back end (game server's base-URL and version services, the
// SDK server and the content server) on one loopback port.
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include <pthread.h>

#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "base/DecimalText.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "server/game/GameService.h"

namespace {

// Written under a temporary name and renamed, so a script polling for the file never reads
// half a number.
void WritePortFile(const std::filesystem::path& file, int port)
{
  // The temporary file lies in the same folder, as "port.txt.partial" beside "port.txt", so the
  // rename stays within one file system.
  const std::filesystem::path partial = file.string() + ".partial";
  {
    // The inner block closes the stream before the rename. A file that could not be opened leaves
    // the stream failed, so the flush test below catches that case as well as a failed write.
    std::ofstream out(partial, std::ios::trunc);
    out << port << '\n';
    if (!out.flush()) {
      throw std::runtime_error("cannot write the port file " + partial.string());
    }
  }
  // On POSIX this replaces a file left by an earlier run in one step; a reader sees the old number
  // or the new one.
  std::filesystem::rename(partial, file);
}

// Empty when the text is a port number (0 picks a free one), else what is wrong with it: a
// number past 65535 would wrap around to another port.
std::string PortNumber(const std::string& text)
{
  // ParseDecimal gives none for "80x", for the empty text and for a number too large for int. A
  // text such as "-1" or "70000" does parse and is refused by the range test.
  const std::optional<int> port = base::ParseDecimal<int>(text);
  if (port && *port >= 0 && *port <= 65535) {
    return {};
  }
  return text + " is not a port: 1 to 65535, or 0 for a free one";
}

}  // namespace

int main(int argc, char** argv)
{
  server::ServerConfig config;
  CLI::App app{
      "lumo-server: the reference back end on 127.0.0.1 (base-URL, version and SDK services, content)",
      "lumo-server"};
  // default_val stores its value in the bound field as well as showing it in the help. Options
  // below without a default_val keep what ServerConfig was initialised with.
  app.add_option("--port", config.port, "Port on 127.0.0.1 (1 to 65535); 0 picks a free one and prints it")
      ->default_val(0)
      ->check(CLI::Validator(PortNumber, "0-65535"));
  app.add_option("--data", config.dataDir, "Data folder: database lumo.sqlite, sdk.key, server.log")
      ->required();
  app.add_option("--content", config.contentDir, "Published content folder, served under /content/")
      ->required();
  app.add_option("--time-scale", config.timeScale, "Game time runs this many times faster than real time")
      ->default_val(1.0);
  app.add_option("--sdk-key-file", config.sdkKeyFile,
                 "File holding the SDK key that every SDK page checks (field tKey). Without it the "
                 "environment variable LUMO_SDK_KEY is used, else DATA/sdk.key, which is created with a "
                 "random key (mode 0600) at first start. The client's build setting must hold the same key.");
  // As a transform, IsMember also rewrites the text to the spelling in the list: "ios" is stored
  // as "IOS". Code that uses the value as a folder name therefore gets one spelling, which matters
  // on a file system that tells case apart.
  app.add_option("--platform", config.platform,
                 "Platform folder of the published versions: Android, IOS or PC (any letter case)")
      ->default_val("Android")
      ->transform(CLI::IsMember({"Android", "IOS", "PC"}, CLI::ignore_case));
  app.add_option("--share-url", config.shareUrl,
                 "Page the Facebook share offers; empty hides the Facebook entry");
  app.add_option("--share-picture-url", config.sharePictureUrl, "Picture shown with the Facebook share");
  app.add_option("--update-url", config.updateUrl, "Store page of the client package, for the update prompt");
  app.add_option("--host", config.host,
                 "Address to listen on (127.0.0.1; another address only behind a load balancer)")
      ->default_val("127.0.0.1");
  app.add_option("--public-url", config.publicUrl,
                 "Address the clients reach this server at (the load balancer's), e.g. https://game.example");
  app.add_option("--database", config.databaseUrl,
                 "Database: sqlite:PATH (default sqlite:DATA/lumo.sqlite) or postgresql://...");
  app.add_option("--workers", config.workers, "Request worker threads (0: one per core, at least 4)");
  app.add_option("--max-connections-per-address", config.maxConnectionsPerAddress,
                 "Connections one client address may hold (0: no limit; raise it behind a proxy)");
  app.add_option("--request-timeout-ms", config.requestTimeoutMillis,
                 "A request must arrive whole within this time of its first byte");
  app.add_option("--keep-alive-timeout-ms", config.keepAliveTimeoutMillis, "An idle connection is closed after this");
  app.add_option("--trusted-proxy", config.trustedProxy,
                 "Address of a reverse proxy whose X-Forwarded-For header names the client");
  app.add_option("--hash-threads", config.hashThreads,
                 "Password hashing threads (0: by core count, at most 3; each hash takes 64 MiB)");
  app.add_option("--hash-queue", config.hashQueue, "Logins that may wait for hashing; more are told busy");
  app.add_option("--hash-wait-ms", config.hashWaitMillis, "A login that waited longer for hashing is told busy");
  app.add_option("--login-delay-ms", config.loginDelayMillis,
                 "Wait after a failed login, doubled with each further failure (0: off)");
  app.add_option("--latency-ms", config.addedLatencyMillis,
                 "Tests: every request waits this long before it is handled (a distant network)");
  app.add_option("--log-max-bytes", config.logMaxBytes, "server.log is rotated when it would pass this size");
  std::string cost = "interactive";
  app.add_option("--password-cost", cost,
                 "interactive (the default) or minimum: cheap hashes for load tests only, never for players")
      ->check(CLI::IsMember({"interactive", "minimum"}));
  std::filesystem::path portFile;
  app.add_option("--port-file", portFile, "Also write the port to FILE once the server listens");
  app.add_flag("--log-file", config.logToFile, "Also write the log to DATA/server.log");
  if (const std::optional<int> status = CommandLine::Parse(app, argc, argv)) {
    return *status;
  }
  // The check on the option lets only the two words through, so anything other than "minimum" is
  // "interactive" here. A third level would need both the check and this choice changed.
  config.passwordCost =
      cost == "minimum" ? server::Crypto::PasswordCost::Minimum : server::Crypto::PasswordCost::Interactive;

  // SIGINT and SIGTERM are taken by sigwait below, on this thread only: block them before
  // the server's threads start, so that they inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A blocked signal stays pending instead of ending the process. One that arrives while the
  // server is still starting is therefore kept, and sigwait returns it as soon as it is reached.
  // sigwait also requires its signals to be blocked beforehand.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    server::Server backEnd(config);
    // Hands over a factory instead of a finished service, because the service is built from a
    // ServiceContext that main does not have.
    backEnd.AddService([](const server::ServiceContext& c) { return std::make_unique<server::GameService>(c); });
    backEnd.Start();
    if (backEnd.KeySource().generated) {
      // The joined path is a temporary that lives until the end of this statement, which keeps the
      // c_str pointer valid for the call.
      std::printf("SDK key created in %s\n", (config.dataDir / server::SdkKey::kFileName).c_str());
    }
    // The port is asked of the running server, not read from config: with --port 0 the option
    // holds 0 and says nothing about the port picked.
    std::printf("port %d\n", backEnd.Port());
    // Standard output is buffered in full when it goes to a pipe. Without the flush, a script
    // waiting for the port line would not see it while this thread sleeps in sigwait.
    std::fflush(stdout);
    if (!portFile.empty()) {
      // Comes after Start so that the file appearing tells a script the server listens. A failure
      // throws to the handler below and ends the run with 1.
      WritePortFile(portFile, backEnd.Port());
    }
    int signal = 0;
    // Main sleeps here for the server's whole life. The set holds two signals, so one that is not
    // SIGINT is SIGTERM.
    sigwait(&stopSignals, &signal);
    server::ServerLog::Info(signal == SIGINT ? "SIGINT: stopping" : "SIGTERM: stopping");
    backEnd.Stop();
  } catch (const std::exception& failure) {
    server::ServerLog::Error(failure.what());
    return 1;
  }
  return 0;
}
