#pragma once
// One reply of the back end's HTTP server: a status, a content type, extra headers and a
// body, either text or a range of an open file (sent without copying it through memory).
// The server adds Content-Length and Connection itself. Plain data.
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct HttpResponse {
  // An open file and the bytes of it to send; the descriptor is closed with the last copy.
  struct FileRange {
    int fd = -1;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    FileRange(int descriptor, std::uint64_t from, std::uint64_t count)
        : fd(descriptor), offset(from), length(count)
    {
    }
    ~FileRange()
    {
      if (fd >= 0) {
        ::close(fd);
      }
    }
    FileRange(const FileRange&) = delete;
    FileRange& operator=(const FileRange&) = delete;
  };

  int status = 200;
  std::string contentType = "application/json; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::shared_ptr<FileRange> file;
  // End the connection after this reply.
  bool close = false;
};

}  // namespace server
