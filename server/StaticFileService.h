#pragma once
// The content server: every GET below /content/ answers the file of the published content
// folder at that path, streamed (bundles can be large). Runs of slashes count as one, as
// the client's table paths carry two. A missing file is a 404 with a JSON refusal.
#include "server/Service.h"

namespace server {

class ContentFolder;

class StaticFileService : public Service {
public:
  static constexpr const char* kPrefix = "/content/";

  explicit StaticFileService(const ContentFolder& content) : content_(content) {}
  void Register(Router& router) override;

private:
  const ContentFolder& content_;
};

}  // namespace server
