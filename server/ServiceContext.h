#pragma once
// What every service is built from: the server's settings and address, and the shared
// parts it owns (database, game clock, SDK accounts, content folder). Owned by the Server;
// valid until it stops, so a service may keep references to these members.
#include <string>

#include "server/ServerConfig.h"

namespace server {

class AccountStore;
class ContentFolder;
class Database;
class GameClock;
class LoginThrottle;
class PasswordHasher;

struct ServiceContext {
  const ServerConfig& config;
  // The address clients reach the server at ("http://127.0.0.1:<port>" or the load
  // balancer's public address), without a final slash.
  std::string baseUrl;
  // The SDK key every SDK page checks; a secret (never log it).
  std::string sdkKey;
  Database& database;
  GameClock& clock;
  AccountStore& accounts;
  const ContentFolder& content;
  // Every password hash of a request runs here (DeferredReply routes), never on a worker.
  PasswordHasher& hasher;
  LoginThrottle& throttle;

  // Where the content folder is served: baseUrl + "/content/".
  std::string ContentUrl() const { return baseUrl + "/content/"; }
  // The SDK pages' address as the base-URL page hands it out: baseUrl + "/sdk/".
  std::string SdkUrl() const { return baseUrl + "/sdk/"; }
};

}  // namespace server
