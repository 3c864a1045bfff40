#pragma once
// The content server: every GET below /content/ answers the file of the published content
// folder at that path, sent straight from the file (bundles can be large), whole or one
// byte range of it (206; a range that starts past the end is 416 with the file's size).
// Runs of slashes count as one, as the client's table paths carry two. A missing file is a
// 404 with a JSON refusal.
#include <cstdint>
#include <optional>
#include <string_view>

#include "server/Service.h"

namespace server {

class ContentFolder;

class StaticFileService : public Service {
public:
  static constexpr const char* kPrefix = "/content/";

  struct ByteRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };

  explicit StaticFileService(const ContentFolder& content) : content_(content) {}
  void Register(Router& router) override;

  // The one byte range of a Range header, or none for the whole file; `satisfiable` turns
  // false for a range that lies wholly past the end of a file of `size` bytes.
  static std::optional<ByteRange> ParseRange(std::string_view header, std::uint64_t size, bool& satisfiable);

private:
  const ContentFolder& content_;
};

}  // namespace server
