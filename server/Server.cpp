/*
 * Assembles the back end and controls its life. The constructor prepares the data folder, log,
 * key, database and stores, and queues the factories of the built-in services. Start then binds
 * the port, builds the context from the finished parts, lets each factory create and register its
 * service, and only then opens the HTTP loop. Requests pass from an HTTP worker to the router and
 * on to the registered handlers. Stop ends the hashing pool before the HTTP server and does
 * nothing unless Start ran to its end.
 */
#include "server/Server.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <stdexcept>

#include "server/AccountStore.h"
#include "server/BaseUrlService.h"
#include "server/ContentFolder.h"
#include "server/Database.h"
#include "server/GameClock.h"
#include "server/LoginThrottle.h"
#include "server/PasswordHasher.h"
#include "server/Router.h"
#include "server/SdkAccountService.h"
#include "server/SdkPlayerService.h"
#include "server/ServerLog.h"
#include "server/ServiceContext.h"
#include "server/StaticFileService.h"
#include "server/VersionService.h"
#include "server/http/HttpServer.h"

namespace server {

namespace {

constexpr const char* kDatabaseFile = "lumo.sqlite";
constexpr const char* kLogFile = "server.log";
// Form posts are small; a larger body is refused before it is read.
constexpr std::size_t kMaxBodyBytes = 1 << 20;

// With no address configured, a data folder "data" gives an SQLite address for lumo.sqlite inside
// it.
std::string DatabaseUrl(const ServerConfig& config)
{
  return config.databaseUrl.empty() ? "sqlite:" + (config.dataDir / kDatabaseFile).string() : config.databaseUrl;
}

std::size_t WorkerCount(std::size_t configured)
{
  // hardware_concurrency may return 0 when the core count is unknown; the minimum of 4 covers that
  // as well as small machines.
  return configured != 0 ? configured : std::max<std::size_t>(4, std::thread::hardware_concurrency());
}

std::size_t HashThreads(std::size_t configured)
{
  return configured != 0 ? configured : PasswordHasher::DefaultThreads();
}

}  // namespace

Server::Server(ServerConfig config) : config_(std::move(config))
{
  if (config_.dataDir.empty()) {
    throw std::runtime_error("the server needs a data folder");
  }
  // Comes before the log, the key and the database, as each may create a file in this folder. A
  // folder that already exists is fine.
  std::filesystem::create_directories(config_.dataDir);
  // Set up ahead of the remaining steps so that their messages reach the file too.
  if (config_.logToFile) {
    ServerLog::SetFile(config_.dataDir / kLogFile, config_.logMaxBytes);
  }
  key_ = SdkKey::Resolve(config_.sdkKey, config_.sdkKeyFile, config_.dataDir);
  // The overload with an error code reports a failed look-up as "not a directory" instead of
  // throwing, so a missing folder only causes a warning.
  if (std::error_code error; !std::filesystem::is_directory(config_.contentDir, error)) {
    ServerLog::Warning("the content folder " + config_.contentDir.string() +
                       " does not exist: nothing is published until it does");
  }
  clock_ = std::make_unique<GameClock>(config_.timeScale);
  // A thread holds one connection at a time: one each for the workers and the hashing
  // pool, and a few for the start and the tests' own look-ups, so no request waits for one.
  database_ = Database::Open(DatabaseUrl(config_), WorkerCount(config_.workers) + HashThreads(config_.hashThreads) + 4);
  // The account store and the throttle are both built on the database, so it has to be open by
  // now.
  accounts_ = std::make_unique<AccountStore>(*database_, config_.passwordCost);
  throttle_ = std::make_unique<LoginThrottle>(*database_, config_.loginDelayMillis);
  content_ = std::make_unique<ContentFolder>(config_.contentDir, config_.platform);

  // Only the factories are stored here, because the context they need is not built until Start.
  // The built-in services come first and therefore register their paths before those added later.
  AddService([](const ServiceContext& context) { return std::make_unique<BaseUrlService>(context.baseUrl); });
  AddService([](const ServiceContext& context) { return std::make_unique<VersionService>(context); });
  AddService([](const ServiceContext& context) { return std::make_unique<SdkAccountService>(context); });
  AddService([](const ServiceContext& context) { return std::make_unique<SdkPlayerService>(context); });
  AddService(
      [](const ServiceContext& context) { return std::make_unique<StaticFileService>(context.content); });
}

// Defined here because the header only forward-declares the types held by unique_ptr, and
// destroying them needs their full definitions.
Server::~Server()
{
  Stop();
}

void Server::AddService(ServiceFactory factory)
{
  // context_ doubles as the mark of a started server: a factory added later would never be run by
  // Start.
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
  HttpServer::Options options;
  options.host = config_.host;
  options.port = config_.port;
  // Must use the same calculation as the constructor, which sized the database's connections for
  // this number of workers.
  options.workers = WorkerCount(config_.workers);
  options.maxPerAddress = config_.maxConnectionsPerAddress;
  options.requestTimeout = std::chrono::milliseconds(config_.requestTimeoutMillis);
  options.keepAliveTimeout = std::chrono::milliseconds(config_.keepAliveTimeoutMillis);
  options.limits.maxBodyBytes = kMaxBodyBytes;
  options.refusal = &Router::TransportRefusal;
  router_ = std::make_unique<Router>();
  router_->TrustProxy(config_.trustedProxy);
  const auto latency = std::chrono::milliseconds(config_.addedLatencyMillis);
  // The handler looks up router_ at each call, so the router must stay in place while HTTP workers
  // run. The added delay blocks the worker it runs on.
  http_ = std::make_unique<HttpServer>(options, [this, latency](HttpRequest request, HttpServer::Responder respond) {
    if (latency.count() > 0) {
      std::this_thread::sleep_for(latency);
    }
    router_->Dispatch(request, respond);
  });
  // Binding comes before the context is built: with port 0 the real port is known only now, and
  // BaseUrl puts it into the address the services receive.
  port_ = http_->Bind();
  hasher_ = std::make_unique<PasswordHasher>(HashThreads(config_.hashThreads), config_.hashQueue,
                                             std::chrono::milliseconds(config_.hashWaitMillis));
  // The values are matched by position, so they must follow the order of the fields in
  // ServiceContext.
  context_ = std::make_unique<ServiceContext>(ServiceContext{config_, BaseUrl(), key_.key, *database_, *clock_,
                                                             *accounts_, *content_, *hasher_, *throttle_});
  for (const ServiceFactory& factory : factories_) {
    services_.push_back(factory(*context_));
    services_.back()->Register(*router_);
  }
  // Started after the last Register, so no request meets a half-filled router.
  http_->Start();
  running_ = true;
  ServerLog::Info("listening on " + config_.host + ":" + std::to_string(port_) + " as " + BaseUrl() +
                  " (SDK key from " + key_.origin + ", time scale " + std::to_string(config_.timeScale) + ")");
}

void Server::Stop()
{
  // Makes a second call harmless, such as the destructor's after an explicit Stop.
  if (!running_) {
    return;
  }
  running_ = false;
  // The logins waiting for a hash are told busy first; the HTTP server then answers what is
  // in flight, those refusals included, and closes.
  hasher_->Stop();
  http_->Stop();
  ServerLog::Info("stopped");
}

std::string Server::BaseUrl() const
{
  // Without a public address the result holds the bound port, so it is usable only after Bind has
  // set port_.
  std::string url = config_.publicUrl.empty() ? "http://" + config_.host + ":" + std::to_string(port_)
                                              : config_.publicUrl;
  // Removes every final slash, since the context appends "/sdk/" and "/content/" itself.
  while (!url.empty() && url.back() == '/') {
    url.pop_back();
  }
  return url;
}

}  // namespace server
