// lumo-server: the reference back end (game server's base-URL and version services, the
// SDK server and the content server) on one loopback port.
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <pthread.h>

#include <CLI/CLI.hpp>

#include "server/Server.h"
#include "server/ServerLog.h"
#include "server/game/GameService.h"

namespace {

// Written under a temporary name and renamed, so a script polling for the file never reads
// half a number.
void WritePortFile(const std::filesystem::path& file, int port)
{
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << port << '\n';
    if (!out.flush()) {
      throw std::runtime_error("cannot write the port file " + partial.string());
    }
  }
  std::filesystem::rename(partial, file);
}

}  // namespace

int main(int argc, char** argv)
{
  server::ServerConfig config;
  CLI::App app{
      "lumo-server: the reference back end on 127.0.0.1 (base-URL, version and SDK services, content)"};
  app.add_option("--port", config.port, "Port on 127.0.0.1; 0 picks a free one and prints it")
      ->default_val(0);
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
  app.add_option("--platform", config.platform, "Platform folder of the published versions")
      ->default_val("Android");
  app.add_option("--share-url", config.shareUrl,
                 "Page the Facebook share offers; empty hides the Facebook entry");
  app.add_option("--share-picture-url", config.sharePictureUrl, "Picture shown with the Facebook share");
  app.add_option("--update-url", config.updateUrl, "Store page of the client package, for the update prompt");
  std::filesystem::path portFile;
  app.add_option("--port-file", portFile, "Also write the port to FILE once the server listens");
  app.add_flag("--log-file", config.logToFile, "Also write the log to DATA/server.log");
  CLI11_PARSE(app, argc, argv);

  // SIGINT and SIGTERM are taken by sigwait below, on this thread only: block them before
  // the server's threads start, so that they inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    server::Server backEnd(config);
    backEnd.AddService([](const server::ServiceContext& c) { return std::make_unique<server::GameService>(c); });
    backEnd.Start();
    if (backEnd.KeySource().generated) {
      std::printf("SDK key created in %s\n", (config.dataDir / server::SdkKey::kFileName).c_str());
    }
    std::printf("port %d\n", backEnd.Port());
    std::fflush(stdout);
    if (!portFile.empty()) {
      WritePortFile(portFile, backEnd.Port());
    }
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server::ServerLog::Info(signal == SIGINT ? "SIGINT: stopping" : "SIGTERM: stopping");
    backEnd.Stop();
  } catch (const std::exception& failure) {
    server::ServerLog::Error(failure.what());
    return 1;
  }
  return 0;
}
