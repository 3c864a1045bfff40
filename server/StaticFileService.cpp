/*
 * Answers GET requests below the content prefix with files from the content folder. The handler
 * finds and opens the file, derives its validators from the open descriptor, and then lets
 * If-Range decide whether the Range header counts at all. ParseRange turns that header into an
 * offset and a length, and the response carries the descriptor with them instead of the file's
 * bytes. The parsing and validator functions are static and work on their arguments alone, so they
 * need no folder or router.
 */
#include "server/StaticFileService.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>

#include "base/DecimalText.h"
#include "server/ContentFolder.h"
#include "server/ErrorCode.h"
#include "server/Router.h"
#include "server/ServerLog.h"

namespace server {

namespace {

// The comparison is case-sensitive, so ".PNG" gets the general binary type; a name without an
// extension counts as plain text.
const char* ContentType(const std::filesystem::path& file)
{
  const std::string extension = file.extension().string();
  if (extension == ".zip")
    return "application/zip";
  if (extension == ".xml")
    return "application/xml";
  if (extension == ".png")
    return "image/png";
  if (extension == ".jpg" || extension == ".jpeg")
    return "image/jpeg";
  if (extension == ".manifest" || extension.empty())
    return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

HttpResponse NotFound(const std::string& path)
{
  ServerLog::Info("GET " + path + ": no such content file");
  return Router::Reply(404, Router::Refusal(static_cast<int>(ErrorCode::kUnknownPage), "This file does not exist."));
}

std::string Hex(std::uint64_t value)
{
  // Sixteen digits hold any 64-bit value. std::to_chars writes no terminator, so the string is
  // built from the end pointer it returns.
  char text[17];
  const auto [end, error] = std::to_chars(text, text + sizeof(text), value, 16);
  return std::string(text, end);
}

// An HTTP date (RFC 9110's IMF-fixdate), independent of the process's locale.
std::string HttpDate(std::int64_t seconds)
{
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // gmtime_r fills the caller's struct, so concurrent requests share no buffer. It counts weekdays
  // from Sunday and months from January, both from 0, which is the order of the tables: 0 seconds
  // gives "Thu, 01 Jan 1970 00:00:00 GMT".
  gmtime_r(&time, &parts);
  char text[40];
  std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday], parts.tm_mday,
                kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

}  // namespace

StaticFileService::Validators StaticFileService::ValidatorsOf(const struct stat& info, std::int64_t nowSeconds)
{
  // Seconds and nanoseconds become one number, so two changes within the same second can still
  // give different tags.
  const auto modified = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000ULL +
                        static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
  Validators validators;
  validators.etag = "\"" + Hex(static_cast<std::uint64_t>(info.st_ino)) + "-" +
                    Hex(static_cast<std::uint64_t>(info.st_size)) + "-" + Hex(modified) + "\"";
  validators.lastModified = HttpDate(info.st_mtim.tv_sec);
  // Within the second of the last change the file may change again under the same date.
  validators.dateIsStrong = nowSeconds > info.st_mtim.tv_sec;
  return validators;
}

bool StaticFileService::IfRangeHolds(std::string_view ifRange, const Validators& validators)
{
  if (ifRange.starts_with("W/")) {
    return false;
  }
  // An opening quote marks an entity tag; anything else is compared as a date.
  if (ifRange.starts_with("\"")) {
    return ifRange == validators.etag;
  }
  // The dates are compared as text, so only the exact string sent as Last-Modified matches; a
  // later date does not.
  return validators.dateIsStrong && ifRange == validators.lastModified;
}

// There are three outcomes: a range to send, none with `satisfiable` true (ignore the header and
// send the whole file), and none with it false (the caller answers 416). Malformed headers fall
// under the second.
std::optional<StaticFileService::ByteRange> StaticFileService::ParseRange(std::string_view header,
                                                                          std::uint64_t size, bool& satisfiable)
{
  satisfiable = true;
  if (!header.starts_with("bytes=") || header.find(',') != std::string_view::npos) {
    return std::nullopt;  // not one byte range: the whole file is the answer
  }
  const std::string_view spec = header.substr(6);
  const auto dash = spec.find('-');
  if (dash == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view first = spec.substr(0, dash);
  const std::string_view last = spec.substr(dash + 1);
  if (first.empty()) {
    // The last N bytes.
    const auto suffix = base::ParseDecimal<std::uint64_t>(last);
    if (!suffix) {
      return std::nullopt;
    }
    if (*suffix == 0 || size == 0) {
      satisfiable = false;
      return std::nullopt;
    }
    // A suffix longer than the file means all of it: "bytes=-500" of 100 bytes gives offset 0 and
    // length 100.
    const std::uint64_t length = std::min(*suffix, size);
    return ByteRange{size - length, length};
  }
  const auto from = base::ParseDecimal<std::uint64_t>(first);
  // An open end, as in "500-", borrows the start as its end so that the order check below passes;
  // its real length is worked out further down.
  const auto to = last.empty() ? from : base::ParseDecimal<std::uint64_t>(last);
  if (!from || !to || *to < *from) {
    return std::nullopt;
  }
  // This also catches every start in an empty file, so `size - 1` below cannot wrap around.
  if (*from >= size) {
    satisfiable = false;
    return std::nullopt;
  }
  if (last.empty()) {
    return ByteRange{*from, size - *from};
  }
  // Both positions are inclusive and the end is cut to the last byte: of 1000 bytes, "200-299"
  // gives length 100, and "900-5000" gives 999 - 900 + 1 = 100.
  return ByteRange{*from, std::min(*to, size - 1) - *from + 1};
}

void StaticFileService::Register(Router& router)
{
  router.AddPrefix(kPrefix, [this](const std::string& path, const HttpRequest& request) {
    const std::string_view relative = std::string_view(path).substr(std::string_view(kPrefix).size());
    const auto file = content_.Find(relative);
    if (!file) {
      return NotFound(path);
    }
    const int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Asking the descriptor rather than the path ties the size and validators to the file that was
    // opened, even if another is renamed over its path meanwhile. Directories and other
    // non-regular files are answered as missing.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      if (fd >= 0) {
        ::close(fd);
      }
      return NotFound(path);
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    HttpResponse response;
    response.contentType = ContentType(*file);
    response.headers.emplace_back("Accept-Ranges", "bytes");
    const Validators validators = ValidatorsOf(info, static_cast<std::int64_t>(std::time(nullptr)));
    response.headers.emplace_back("ETag", validators.etag);
    response.headers.emplace_back("Last-Modified", validators.lastModified);
    ByteRange range{0, size};
    const auto ifRange = request.Header("if-range");
    const auto header = request.Header("range");
    // A stale If-Range asks for the whole file, which is what a plain request gets.
    if (header && (!ifRange || IfRangeHolds(*ifRange, validators))) {
      bool satisfiable = true;
      if (const auto asked = ParseRange(*header, size, satisfiable)) {
        range = *asked;
        response.status = 206;
        // A parsed range holds at least one byte, so the inclusive end is never before the offset:
        // offset 200 and length 100 of 1000 give "bytes 200-299/1000".
        response.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.offset) + "-" +
                                                           std::to_string(range.offset + range.length - 1) + "/" +
                                                           std::to_string(size));
      } else if (!satisfiable) {
        ::close(fd);
        HttpResponse refused = Router::Reply(
            416, Router::Refusal(static_cast<int>(ErrorCode::kBadField), "The requested part of the file does not exist."));
        refused.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        return refused;
      }
    }
    // The descriptor goes with the response from here, so this path leaves it open while the
    // earlier exits close it.
    response.file = std::make_shared<HttpResponse::FileRange>(fd, range.offset, range.length);
    return response;
  });
}

}  // namespace server
