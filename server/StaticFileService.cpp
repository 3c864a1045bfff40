#include "server/StaticFileService.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <optional>
#include <string_view>

#include "server/ContentFolder.h"
#include "server/ErrorCode.h"
#include "server/Router.h"
#include "server/ServerLog.h"

namespace server {

namespace {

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

std::optional<std::uint64_t> Number(std::string_view text)
{
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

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
    const auto suffix = Number(last);
    if (!suffix) {
      return std::nullopt;
    }
    if (*suffix == 0 || size == 0) {
      satisfiable = false;
      return std::nullopt;
    }
    const std::uint64_t length = std::min(*suffix, size);
    return ByteRange{size - length, length};
  }
  const auto from = Number(first);
  const auto to = last.empty() ? from : Number(last);
  if (!from || !to || *to < *from) {
    return std::nullopt;
  }
  if (*from >= size) {
    satisfiable = false;
    return std::nullopt;
  }
  if (last.empty()) {
    return ByteRange{*from, size - *from};
  }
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
    ByteRange range{0, size};
    if (const auto header = request.Header("range")) {
      bool satisfiable = true;
      if (const auto asked = ParseRange(*header, size, satisfiable)) {
        range = *asked;
        response.status = 206;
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
    response.file = std::make_shared<HttpResponse::FileRange>(fd, range.offset, range.length);
    return response;
  });
}

}  // namespace server
