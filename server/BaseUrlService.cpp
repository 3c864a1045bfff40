/*
 * Registers the route that gives clients the game server's URL, wrapped in a one-element array.
 */
#include "server/BaseUrlService.h"

#include "server/Router.h"

namespace server {

void BaseUrlService::Register(Router& router)
{
  router.Add(Router::kGetOrPost, "/lumo/GetBaseUrl.php", [this](const Request&) {
    return nlohmann::json{{"errCode", 0}, {"url", nlohmann::json::array({gameServerUrl_})}};
  });
}

}  // namespace server
