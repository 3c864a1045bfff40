/*
 * Registers the route that tells a client which content version is current and which addresses to
 * use.
 */
#include "server/VersionService.h"

#include "server/ContentFolder.h"
#include "server/Router.h"

namespace server {

void VersionService::Register(Router& router)
{
  router.Add(Router::kGetOrPost, "/NextVersion.php", [this](const Request&) {
    // Version and table version id come from a single Current call, so one answer does not mix the
    // results of two look-ups.
    const ContentFolder::Published published = context_.content.Current();
    return nlohmann::json{
        {"errCode", 0},
        {"version", published.version},
        {"login", context_.baseUrl},
        {"notice", ""},
        {"pay", context_.SdkUrl()},
        {"url", context_.ContentUrl()},
        {"server_is_stop", 0},
        {"server_stop_desc", ""},
        {"server_announe_is_can_close", 1},
        {"table_version_id", published.tableVersionId},
    };
  });
}

}  // namespace server
