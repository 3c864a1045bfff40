#pragma once
// The whole back end in one object: the database, the SDK key, the game clock, the router
// and the services, on one HTTP server bound to 127.0.0.1 (or the configured host). The
// constructor opens what it needs (and throws std::runtime_error / DatabaseError when it
// cannot); Start binds and starts the HTTP loop, its workers and the password hashing pool;
// Stop, or the destructor, ends them and joins. Other modules (the game rules) plug in by
// adding a service factory before Start, and read the shared parts through the accessors.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/ServerConfig.h"
#include "server/SdkKey.h"

namespace server {

class AccountStore;
class ContentFolder;
class Database;
class GameClock;
class HttpServer;
class LoginThrottle;
class PasswordHasher;
class Router;
class Service;
struct ServiceContext;

class Server {
public:
  using ServiceFactory = std::function<std::unique_ptr<Service>(const ServiceContext&)>;

  explicit Server(ServerConfig config);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Before Start only; the services register their paths in the order they were added.
  void AddService(ServiceFactory factory);
  // Returns once the server accepts connections. Throws when the port cannot be bound.
  void Start();
  void Stop();

  // The bound port (after Start) and the address clients reach it at ("http://HOST:PORT",
  // or the configured public address).
  int Port() const { return port_; }
  std::string BaseUrl() const;
  // Where the SDK key came from (never the key itself).
  const SdkKey::Source& KeySource() const { return key_; }

  Database& GetDatabase() { return *database_; }
  GameClock& Clock() { return *clock_; }
  AccountStore& Accounts() { return *accounts_; }
  const ServerConfig& Config() const { return config_; }

private:
  ServerConfig config_;
  SdkKey::Source key_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<GameClock> clock_;
  std::unique_ptr<AccountStore> accounts_;
  std::unique_ptr<ContentFolder> content_;
  std::unique_ptr<LoginThrottle> throttle_;
  std::unique_ptr<PasswordHasher> hasher_;
  std::unique_ptr<ServiceContext> context_;
  std::unique_ptr<Router> router_;
  std::vector<ServiceFactory> factories_;
  std::vector<std::unique_ptr<Service>> services_;
  std::unique_ptr<HttpServer> http_;
  bool running_ = false;
  int port_ = 0;
};

}  // namespace server
