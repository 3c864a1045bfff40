#include "server/Server.h"

#include <chrono>
#include <stdexcept>

#include "server/AccountStore.h"
#include "server/BaseUrlService.h"
#include "server/ContentFolder.h"
#include "server/Database.h"
#include "server/GameClock.h"
#include "server/Router.h"
#include "server/SdkAccountService.h"
#include "server/SdkPlayerService.h"
#include "server/ServerLog.h"
#include "server/ServiceContext.h"
#include "server/StaticFileService.h"
#include "server/VersionService.h"

namespace server {

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kDatabaseFile = "lumo.sqlite";
constexpr const char* kLogFile = "server.log";
// Form posts are small; a larger body is refused before it is read.
constexpr std::size_t kMaxBodyBytes = 1 << 20;

}  // namespace

Server::Server(ServerConfig config) : config_(std::move(config))
{
  if (config_.dataDir.empty()) {
    throw std::runtime_error("the server needs a data folder");
  }
  std::filesystem::create_directories(config_.dataDir);
  if (config_.logToFile) {
    ServerLog::SetFile(config_.dataDir / kLogFile);
  }
  key_ = SdkKey::Resolve(config_.sdkKey, config_.sdkKeyFile, config_.dataDir);
  if (std::error_code error; !std::filesystem::is_directory(config_.contentDir, error)) {
    ServerLog::Warning("the content folder " + config_.contentDir.string() +
                       " does not exist: nothing is published until it does");
  }
  clock_ = std::make_unique<GameClock>(config_.timeScale);
  database_ = std::make_unique<Database>(config_.dataDir / kDatabaseFile);
  accounts_ = std::make_unique<AccountStore>(*database_, config_.passwordCost);
  content_ = std::make_unique<ContentFolder>(config_.contentDir, config_.platform);

  AddService([](const ServiceContext& context) { return std::make_unique<BaseUrlService>(context.baseUrl); });
  AddService([](const ServiceContext& context) { return std::make_unique<VersionService>(context); });
  AddService([](const ServiceContext& context) { return std::make_unique<SdkAccountService>(context); });
  AddService([](const ServiceContext& context) { return std::make_unique<SdkPlayerService>(context); });
  AddService(
      [](const ServiceContext& context) { return std::make_unique<StaticFileService>(context.content); });
}

Server::~Server()
{
  Stop();
}

void Server::AddService(ServiceFactory factory)
{
  if (context_) {
    throw std::logic_error("services are added before the server starts");
  }
  factories_.push_back(std::move(factory));
}

void Server::Start()
{
  if (context_) {
    throw std::logic_error("the server is started once");
  }
  port_ = config_.port == 0 ? http_.bind_to_any_port(kHost)
                            : (http_.bind_to_port(kHost, config_.port) ? config_.port : -1);
  if (port_ <= 0) {
    throw std::runtime_error("cannot listen on " + std::string(kHost) + ":" + std::to_string(config_.port));
  }
  context_ = std::make_unique<ServiceContext>(
      ServiceContext{config_, BaseUrl(), key_.key, *database_, *clock_, *accounts_, *content_});
  router_ = std::make_unique<Router>();
  for (const ServiceFactory& factory : factories_) {
    services_.push_back(factory(*context_));
    services_.back()->Register(*router_);
  }
  // A kept-alive connection holds its worker until this time-out once the server stops.
  http_.set_keep_alive_timeout(1);
  http_.set_payload_max_length(kMaxBodyBytes);
  router_->Install(http_);
  thread_ = std::thread([this] { http_.listen_after_bind(); });
  for (int attempt = 0; attempt < 1000 && !http_.is_running(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!http_.is_running()) {
    Stop();
    throw std::runtime_error("the server did not start listening");
  }
  ServerLog::Info("listening on " + BaseUrl() + " (SDK key from " + key_.origin + ", time scale " +
                  std::to_string(config_.timeScale) + ")");
}

void Server::Stop()
{
  if (!thread_.joinable()) {
    return;
  }
  http_.stop();
  thread_.join();
  ServerLog::Info("stopped");
}

std::string Server::BaseUrl() const
{
  return "http://" + std::string(kHost) + ":" + std::to_string(port_);
}

}  // namespace server
