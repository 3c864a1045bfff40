#pragma once
// Reads HTTP/1.0 and 1.1 requests from the bytes of one connection, as they arrive, in any
// pieces. A request is complete once its headers and its Content-Length of body are in;
// bytes after it (a pipelined request) are kept for the next one. Outside input is never
// trusted: a request line or header block over the limit, a malformed line, a control
// character in the target or a header, two different lengths, a POST without a length or
// with any Transfer-Encoding (so a body is never read in two ways), a body over the limit
// or an unknown version stop the parser at once with the status to answer (400, 405, 411,
// 413, 431, 505), before any body is waited for. One parser per connection; not thread-safe.
#include <cstddef>
#include <string>
#include <string_view>

#include "server/http/HttpRequest.h"

namespace server {

class HttpRequestParser {
public:
  struct Limits {
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxHeaders = 100;
    std::size_t maxBodyBytes = 1 << 20;
  };
  enum class State { kNeedMore, kComplete, kFailed };

  explicit HttpRequestParser(Limits limits) : limits_(limits) {}

  // Takes `data` in and parses as far as it can.
  State Feed(std::string_view data);
  State GetState() const { return state_; }
  // Some byte of the current request has arrived.
  bool Started() const { return !buffer_.empty() || headersDone_; }
  // The headers are in and asked for "100 Continue" before the body is sent; true once.
  bool TakeContinue();

  // After kComplete: the request; the parser then reads the next one from what is left.
  HttpRequest Take();
  // After kFailed: the status to answer and what was wrong (for the log).
  int FailureStatus() const { return failureStatus_; }
  const std::string& FailureReason() const { return failureReason_; }

  static std::string PercentDecode(std::string_view text, bool plusIsSpace);

private:
  State Parse();
  State ParseHead(std::string_view head);
  State Fail(int status, std::string reason);

  Limits limits_;
  State state_ = State::kNeedMore;
  std::string buffer_;
  bool headersDone_ = false;
  // How far the buffer is known to hold no end of the header block.
  std::size_t scanned_ = 0;
  bool wantsContinue_ = false;
  std::size_t bodyLength_ = 0;
  HttpRequest request_;
  int failureStatus_ = 0;
  std::string failureReason_;
};

}  // namespace server
