#pragma once
// The base-URL service: GET /lumo/GetBaseUrl.php answers {"errCode":0,"url":[game server]}
// for every server mode and platform: this back end is the game server too. The query keys
// (ForceLoginServerEnum, platEnum, MyRunTime, versionCode) are accepted and not needed.
#include <string>

#include "server/Service.h"

namespace server {

class BaseUrlService : public Service {
public:
  explicit BaseUrlService(std::string gameServerUrl) : gameServerUrl_(std::move(gameServerUrl)) {}
  void Register(Router& router) override;

private:
  std::string gameServerUrl_;
};

}  // namespace server
