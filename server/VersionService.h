#pragma once
// The version service: POST /NextVersion.php answers the current content version and table
// version id from the published content folder, with the content server's address (ending
// with a slash). The request's own fields (type, version, packageName, the SDK's common
// fields) do not change the answer: every client is sent to the newest content. With
// nothing published the answer is the refusal kNothingPublished.
#include "server/Service.h"
#include "server/ServiceContext.h"

namespace server {

class VersionService : public Service {
public:
  explicit VersionService(const ServiceContext& context) : context_(context) {}
  void Register(Router& router) override;

private:
  const ServiceContext& context_;
};

}  // namespace server
