/*
 * Parsing runs in two stages over one growing buffer: the header block is found, checked and cut
 * off, then the body is taken by its length. Feed appends bytes and calls Parse, which notes in
 * headersDone_ that the first stage is over, so later calls only compare the buffer's size with
 * bodyLength_. Take hands the request out, resets the per-request fields and parses the leftover
 * bytes at once, so the state may already be complete or failed when it returns. Refusals go
 * through Fail, and a failed parser ignores further input.
 */
#include "server/http/HttpRequestParser.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "base/AsciiCase.h"
#include "base/HexDigits.h"

namespace server {

namespace {

// Control characters (other than a tab) have no place in a request line or a header: a bare
// CR in a value, say, is a line end to some proxies and none to others.
bool HasControl(std::string_view text, bool tabAllowed)
{
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and count as
  // below 0x20.
  return std::any_of(text.begin(), text.end(), [tabAllowed](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && !(tabAllowed && c == '\t')) || byte == 0x7f;
  });
}

bool IsTokenChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string_view Trim(std::string_view text)
{
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// Whether a comma-separated header value holds `token` (case-insensitive).
bool HasToken(std::string_view value, std::string_view token)
{
  // Only the list items are lower-cased, so the token must be passed in lower case. "Keep-Alive,
  // Close" is compared as "keep-alive", then "close".
  while (!value.empty()) {
    const auto comma = value.find(',');
    if (base::ToLowerAscii(Trim(value.substr(0, comma))) == token) {
      return true;
    }
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  }
  return false;
}

// The end of the header block ("\r\n\r\n", lenient to bare "\n\n"), npos while incomplete.
// The search starts a few bytes before `from`, where the last one stopped: a block that
// trickles in a byte at a time is read once, not once per byte.
std::size_t HeadEnd(const std::string& buffer, std::size_t from, std::size_t& separator)
{
  // Up to three bytes of a four-byte separator may already have been searched: with 10 bytes
  // scanned, the search resumes at 7.
  from = from > 3 ? from - 3 : 0;
  const std::size_t crlf = buffer.find("\r\n\r\n", from);
  const std::size_t lf = buffer.find("\n\n", from);
  // The earlier separator wins, so a "\n\n" inside the body of a CRLF request can't stretch its
  // header block.
  if (crlf != std::string::npos && (lf == std::string::npos || crlf < lf)) {
    separator = 4;
    return crlf;
  }
  separator = 2;
  return lf;
}

}  // namespace

std::string HttpRequestParser::PercentDecode(std::string_view text, bool plusIsSpace)
{
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // An escape needs two hex digits after the sign: "%2F" gives 2 * 16 + 15 = 47, a slash, while
    // "%zz" or a "%4" at the end stays as it is. Output isn't decoded again, so "%2541" becomes
    // "%41".
    if (c == '%' && i + 2 < text.size()) {
      const int high = base::HexDigitValue(text[i + 1]);
      const int low = base::HexDigitValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += plusIsSpace && c == '+' ? ' ' : c;
  }
  return out;
}

HttpRequestParser::State HttpRequestParser::Feed(std::string_view data)
{
  if (state_ == State::kFailed) {
    return state_;
  }
  buffer_.append(data);
  // The new bytes are kept but not parsed: Parse would overwrite the request still waiting for
  // Take.
  if (state_ == State::kComplete) {
    return state_;
  }
  return state_ = Parse();
}

bool HttpRequestParser::TakeContinue()
{
  const bool wanted = wantsContinue_;
  wantsContinue_ = false;
  return wanted;
}

HttpRequest HttpRequestParser::Take()
{
  HttpRequest request = std::move(request_);
  // ParseHead appends to the header list, so the next request must start from an empty one.
  request_ = HttpRequest();
  headersDone_ = false;
  wantsContinue_ = false;
  bodyLength_ = 0;
  state_ = State::kNeedMore;
  state_ = Parse();
  return request;
}

HttpRequestParser::State HttpRequestParser::Parse()
{
  if (!headersDone_) {
    // Blank lines before a request are allowed (some clients send them after a body).
    const std::size_t start = std::min(buffer_.find_first_not_of("\r\n"), buffer_.size());
    buffer_.erase(0, start);
    scanned_ = scanned_ > start ? scanned_ - start : 0;
    std::size_t separator = 0;
    const std::size_t end = HeadEnd(buffer_, scanned_, separator);
    if (end == std::string::npos) {
      // Bounds the buffer while no end is in sight; the check further down covers a block that
      // arrives whole.
      if (buffer_.size() > limits_.maxHeaderBytes) {
        return Fail(431, "header block too large");
      }
      scanned_ = buffer_.size();
      return State::kNeedMore;
    }
    scanned_ = 0;
    if (end > limits_.maxHeaderBytes) {
      return Fail(431, "header block too large");
    }
    // ParseHead reads a view into buffer_, so the block may be erased only after it returns. Its
    // kNeedMore means the headers were accepted.
    const State head = ParseHead(std::string_view(buffer_).substr(0, end));
    if (head == State::kFailed) {
      return head;
    }
    buffer_.erase(0, end + separator);
    headersDone_ = true;
  }
  if (buffer_.size() < bodyLength_) {
    return State::kNeedMore;
  }
  request_.body = buffer_.substr(0, bodyLength_);
  buffer_.erase(0, bodyLength_);
  return State::kComplete;
}

HttpRequestParser::State HttpRequestParser::ParseHead(std::string_view head)
{
  std::vector<std::string_view> lines;
  while (!head.empty()) {
    const auto newline = head.find('\n');
    std::string_view line = head.substr(0, newline);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    head = newline == std::string_view::npos ? std::string_view() : head.substr(newline + 1);
  }
  if (lines.empty()) {
    return Fail(400, "no request line");
  }
  const std::string_view requestLine = lines.front();
  const auto firstSpace = requestLine.find(' ');
  const auto lastSpace = requestLine.rfind(' ');
  // "GET /a HTTP/1.1" has its spaces at 3 and 6, so the target is the 6 - 3 - 1 = 2 characters
  // from 4. Extra spaces end up inside the target and are refused below.
  if (firstSpace == std::string_view::npos || lastSpace == firstSpace || firstSpace == 0) {
    return Fail(400, "malformed request line");
  }
  request_.method = std::string(requestLine.substr(0, firstSpace));
  request_.target = std::string(requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1));
  const std::string_view version = requestLine.substr(lastSpace + 1);
  if (!std::all_of(request_.method.begin(), request_.method.end(), IsTokenChar) || request_.target.empty() ||
      request_.target.find(' ') != std::string::npos || request_.target.front() != '/' ||
      HasControl(request_.target, false)) {
    return Fail(400, "malformed request line");
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    return Fail(version.starts_with("HTTP/") ? 505 : 400, "unsupported HTTP version");
  }
  const bool http11 = version == "HTTP/1.1";
  if (lines.size() - 1 > limits_.maxHeaders) {
    return Fail(431, "too many headers");
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const auto colon = line.find(':');
    // A space is no token character, so "Host : x" and folded continuation lines are refused too.
    if (colon == std::string_view::npos || colon == 0 ||
        !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), IsTokenChar)) {
      return Fail(400, "malformed header line");
    }
    const std::string_view value = Trim(line.substr(colon + 1));
    if (HasControl(value, true)) {
      return Fail(400, "control character in a header");
    }
    request_.headers.emplace_back(base::ToLowerAscii(line.substr(0, colon)), std::string(value));
  }

  const auto connection = request_.Header("connection");
  // HTTP/1.1 connections persist unless told to close; HTTP/1.0 ones close unless asked to
  // persist.
  request_.keepAlive = http11 ? !(connection && HasToken(*connection, "close"))
                              : (connection && HasToken(*connection, "keep-alive"));
  const auto question = request_.target.find('?');
  // The target is split before decoding, so an encoded "%3F" stays in the path instead of starting
  // a query.
  request_.path = PercentDecode(std::string_view(request_.target).substr(0, question), false);
  request_.query = question == std::string::npos ? std::string() : request_.target.substr(question + 1);

  const bool get = request_.method == "GET" || request_.method == "HEAD";
  if (!get && request_.method != "POST") {
    return Fail(405, "method not allowed");
  }
  if (request_.Header("transfer-encoding")) {
    // Our clients always send a length; a chunked body would have to be read unbounded.
    return Fail(411, "chunked bodies are not accepted");
  }
  std::optional<std::size_t> length;
  for (const auto& [name, value] : request_.headers) {
    if (name != "content-length") {
      continue;
    }
    std::size_t parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (value.empty() || error == std::errc::result_out_of_range) {
      return value.empty() ? Fail(400, "malformed Content-Length") : Fail(413, "body too large");
    }
    // from_chars stops at the first non-digit, so "12abc" is caught by the end check. Repeated
    // lengths pass only when equal.
    if (error != std::errc() || end != value.data() + value.size() || (length && *length != parsed)) {
      return Fail(400, "malformed Content-Length");
    }
    length = parsed;
  }
  if (!length && !get) {
    return Fail(411, "POST without Content-Length");
  }
  // A GET or HEAD may omit the length, which means no body; if it sends one, those bytes are
  // consumed and not read as the next request.
  bodyLength_ = length.value_or(0);
  if (bodyLength_ > limits_.maxBodyBytes) {
    return Fail(413, "body too large");
  }
  const auto expect = request_.Header("expect");
  wantsContinue_ = http11 && bodyLength_ > 0 && expect && base::ToLowerAscii(*expect) == "100-continue";
  return State::kNeedMore;
}

HttpRequestParser::State HttpRequestParser::Fail(int status, std::string reason)
{
  failureStatus_ = status;
  failureReason_ = std::move(reason);
  return state_ = State::kFailed;
}

}  // namespace server
