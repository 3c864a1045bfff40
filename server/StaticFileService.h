#pragma once
// The content server: every GET below /content/ answers the file of the published content
// folder at that path, sent straight from the file (bundles can be large), whole or one
// byte range of it (206; a range that starts past the end is 416 with the file's size).
// Every file goes with its validators, a strong ETag (inode, size and modification time:
// the publishing tool replaces files by renaming, so a changed file gets another) and
// Last-Modified. A Range with If-Range is answered only while the validator it names still
// holds; otherwise the whole file comes (200), so a resumed download never splices two
// versions of a file. Runs of slashes count as one, as the client's table paths carry two.
// A missing file is a 404 with a JSON refusal.
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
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

  // The validators of a file as sent: a quoted strong entity tag and an HTTP date.
  struct Validators {
    std::string etag;
    std::string lastModified;
    // Last-Modified is a strong validator only for a file unchanged for a second or more.
    bool dateIsStrong = false;
  };
  static Validators ValidatorsOf(const struct stat& info, std::int64_t nowSeconds);
  // Whether an If-Range value still names the file: its exact entity tag (a weak tag never
  // matches), or its Last-Modified date when that is strong.
  static bool IfRangeHolds(std::string_view ifRange, const Validators& validators);

private:
  const ContentFolder& content_;
};

}  // namespace server
