#include "engine/net/WebRequest.h"

#include <curl/curl.h>
#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/AsciiCase.h"
#include "base/BlankText.h"
#include "engine/core/EngineError.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WWWForm.h"

namespace engine {

namespace {

static_assert(CURL_ERROR_SIZE <= 256, "WebRequest::curlError_ must hold CURL_ERROR_SIZE bytes");
static_assert(std::is_same_v<curl_off_t, std::int64_t>,
              "WebRequest::OnProgress must match curl_xferinfo_callback");

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The header fields kept of one response; a server that sends more is cut off there (libcurl
// itself refuses a single field of more than 100 KiB).
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

bool SameName(std::string_view a, std::string_view b)
{
  return a.size() == b.size() && base::ToLowerAscii(a) == base::ToLowerAscii(b);
}

template <typename Value>
void SetOption(CURL* easy, CURLoption option, Value value)
{
  const CURLcode code = curl_easy_setopt(easy, option, value);
  if (code != CURLE_OK) {
    throw EngineError(std::string("cannot set up an HTTP transfer: ") + curl_easy_strerror(code));
  }
}

std::string_view ReasonPhrase(long status)
{
  switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "";
  }
}

std::string StatusError(long status)
{
  std::string text = "HTTP " + std::to_string(status);
  const std::string_view reason = ReasonPhrase(status);
  if (!reason.empty()) {
    text += ' ';
    text += reason;
  }
  return text;
}

std::filesystem::path PartFile(const std::filesystem::path& file)
{
  std::filesystem::path part = file;
  part += ".part";
  return part;
}

// The first byte position of "bytes FIRST-LAST/TOTAL", or of "bytes */TOTAL" the total; none
// when the text is not of that form.
std::optional<std::uint64_t> RangeNumber(std::string_view contentRange, bool total)
{
  if (!contentRange.starts_with("bytes ")) {
    return std::nullopt;
  }
  std::string_view rest = contentRange.substr(6);
  if (total) {
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
      return std::nullopt;
    }
    rest = rest.substr(slash + 1);
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || end == rest.data()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

void WebRequest::EasyDeleter::operator()(void* easy) const { curl_easy_cleanup(easy); }
void WebRequest::HeaderListDeleter::operator()(void* list) const
{
  curl_slist_free_all(static_cast<curl_slist*>(list));
}

WebRequest::WebRequest(std::string url, bool post, std::string body)
  : url_(std::move(url)), post_(post), postBody_(std::move(body))
{
}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url)
{
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), false, {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WWWForm& form)
{
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), true, form.EncodedBody()));
}

void WebRequest::SetDownloadFile(std::filesystem::path file)
{
  if (started_ || done_) {
    throw EngineError("SetDownloadFile after the request started: " + url_);
  }
  downloadFile_ = std::move(file);
}

void WebRequest::ResumeDownload(std::string validator)
{
  if (started_ || done_) {
    throw EngineError("ResumeDownload after the request started: " + url_);
  }
  resumeValidator_ = std::move(validator);
}

std::string WebRequest::Text() const
{
  std::string_view text = body_;
  if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  return std::string(text);
}

std::span<const std::uint8_t> WebRequest::Bytes() const
{
  return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const
{
  for (const auto& [field, value] : headers_) {
    if (SameName(field, name)) {
      return value;
    }
  }
  return std::nullopt;
}

float WebRequest::Progress() const
{
  if (done_) {
    return 1.0f;
  }
  if (totalBytes_ == 0) {
    return 0.0f;
  }
  const double fraction = static_cast<double>(downloadedBytes_) / static_cast<double>(totalBytes_);
  return static_cast<float>(std::min(1.0, fraction));
}

void WebRequest::Abort()
{
  if (done_) {
    return;
  }
  // Keeps this request alive until the end of this function when the client's reference
  // was the last one.
  std::shared_ptr<WebRequest> keepAlive;
  if (client_ != nullptr) {
    keepAlive = std::exchange(client_, nullptr)->Release(easy_.get());
  }
  End(std::string(kAborted));
}

void* WebRequest::Begin(HttpClient& client, const HttpSettings& settings)
{
  if (started_ || done_) {
    throw EngineError("a WebRequest runs only once: " + url_);
  }
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    throw EngineError("cannot create an HTTP transfer for " + url_);
  }
  easy_.reset(easy);

  SetOption(easy, CURLOPT_URL, url_.c_str());
  SetOption(easy, CURLOPT_ERRORBUFFER, curlError_.data());
  // CURLOPT_NOSIGNAL stays off: libcurl then keeps SIGPIPE from ending the process when a
  // server drops the connection, and the threaded resolver needs no alarm signal anyway.
  // file:// serves the packaged assets; redirects may only lead to the web, never to a file.
  SetOption(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  SetOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  SetOption(easy, CURLOPT_FOLLOWLOCATION, 1L);
  SetOption(easy, CURLOPT_MAXREDIRS, 10L);
  SetOption(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.connectTimeoutSeconds));
  SetOption(easy, CURLOPT_TIMEOUT, 0L);
  // Not CURLOPT_LOW_SPEED_TIME: libcurl averages the speed over a window of several
  // seconds, so a transfer that goes silent after a burst would run on that much longer.
  if (settings.stallSeconds > 0) {
    stallLimit_ = std::chrono::seconds(settings.stallSeconds);
    lastActivity_ = std::chrono::steady_clock::now();
    SetOption(easy, CURLOPT_NOPROGRESS, 0L);
    SetOption(easy, CURLOPT_XFERINFOFUNCTION, &WebRequest::OnProgress);
    SetOption(easy, CURLOPT_XFERINFODATA, static_cast<void*>(this));
  }
  SetOption(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  SetOption(easy, CURLOPT_WRITEDATA, static_cast<void*>(this));
  SetOption(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
  SetOption(easy, CURLOPT_HEADERDATA, static_cast<void*>(this));
  if (post_) {
    // Set before the data, so that libcurl copies exactly this many bytes.
    SetOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
    SetOption(easy, CURLOPT_COPYPOSTFIELDS, postBody_.c_str());
    postBody_.clear();
  }

  if (!downloadFile_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(downloadFile_.parent_path(), ec);
    if (!resumeValidator_.empty()) {
      const auto held = std::filesystem::file_size(PartFile(downloadFile_), ec);
      resumeOffset_ = ec ? 0 : static_cast<std::uint64_t>(held);
    }
    if (resumeOffset_ > 0) {
      const std::string range = std::to_string(resumeOffset_) + "-";
      SetOption(easy, CURLOPT_RANGE, range.c_str());
      requestHeaders_.reset(curl_slist_append(nullptr, ("If-Range: " + resumeValidator_).c_str()));
      SetOption(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(requestHeaders_.get()));
      partValidator_ = resumeValidator_;
    }
    // A part to continue is opened for appending; whether it is continued or written anew is
    // decided by the reply.
    partFile_.open(PartFile(downloadFile_),
                   std::ios::binary | (resumeOffset_ > 0 ? std::ios::app : std::ios::trunc));
    if (!partFile_.is_open()) {
      easy_.reset();
      throw EngineError("cannot write the download file " + PartFile(downloadFile_).string());
    }
  }

  started_ = true;
  client_ = &client;
  return easy;
}

void WebRequest::Complete(int curlCode)
{
  long status = 0;
  curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  responseCode_ = static_cast<int>(status);
  if (curlCode == CURLE_OK && !bodyTargetChosen_) {
    ChooseBodyTarget();
  }

  std::string error;
  if (completedByRange_ && curlCode == CURLE_OK) {
    // The part already held the whole resource: nothing more came, and nothing is missing.
  } else if (!rangeFault_.empty()) {
    error = rangeFault_;
  } else if (writeFailed_) {
    error = "cannot write the download file " + PartFile(downloadFile_).string();
  } else if (stalled_) {
    error = "Transfer stalled: no data for " + std::to_string(stallLimit_.count()) + " seconds";
  } else if (curlCode != CURLE_OK) {
    error = curlError_[0] != '\0' ? std::string(curlError_.data())
                                  : std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
  } else if (status >= 400) {
    error = StatusError(status);
  }
  End(std::move(error));
}

void WebRequest::End(std::string error)
{
  easy_.reset();
  if (partFile_.is_open()) {
    SettleDownloadFile(error);
  }
  error_ = std::move(error);
  done_ = true;
}

void WebRequest::SettleDownloadFile(std::string& error)
{
  const std::filesystem::path part = PartFile(downloadFile_);
  partFile_.close();
  if (error.empty() && partFile_.fail()) {
    error = "cannot write the download file " + part.string();
  }
  std::error_code ec;
  if (error.empty()) {
    std::filesystem::rename(part, downloadFile_, ec);
    if (ec) {
      error = "cannot move the download to " + downloadFile_.string() + ": " + ec.message();
    }
  }
  if (error.empty()) {
    partValidator_.clear();
  } else if (!KeepsPartial()) {
    partValidator_.clear();
    std::filesystem::remove(part, ec);
  }
}

void WebRequest::SeedCrcFromPart()
{
  std::ifstream in(PartFile(downloadFile_), std::ios::binary);
  std::vector<char> block(1 << 20);
  std::uint64_t left = resumeOffset_;
  downloadCrc_ = 0;
  while (left > 0 && in) {
    in.read(block.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(left, block.size())));
    const auto got = static_cast<std::size_t>(in.gcount());
    downloadCrc_ = libdeflate_crc32(downloadCrc_, block.data(), got);
    left -= got;
  }
  if (left > 0) {
    writeFailed_ = true;  // the part cannot be read back: it cannot be continued either
  }
}

bool WebRequest::KeepsPartial() const
{
  if (!keepPartial_ || partValidator_.empty() || writeFailed_) {
    return false;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(PartFile(downloadFile_), ec);
  return !ec && size > 0;
}

void WebRequest::ChooseBodyTarget()
{
  bodyTargetChosen_ = true;
  if (!partFile_.is_open()) {
    bodyToFile_ = false;
    return;
  }
  // file:// addresses send no status line: what they send is the file.
  const int status = headerStatus_ != 0 ? headerStatus_ : 200;
  if (status == 416 && resumeOffset_ > 0) {
    // Asked for the bytes after the part, and there are none: the part may be all of it.
    bodyToFile_ = false;
    if (RangeNumber(contentRange_, true) == resumeOffset_) {
      completedByRange_ = true;
      SeedCrcFromPart();
      resumedFrom_ = resumeOffset_;
      downloadedBytes_ = totalBytes_ = resumeOffset_;
    } else {
      partValidator_.clear();
    }
    return;
  }
  if (status < 200 || status >= 300) {
    // An error page is no part of the resource; a part kept from before stays as it was.
    bodyToFile_ = false;
    return;
  }
  if (status == 206) {
    const bool continues = resumeOffset_ > 0 && RangeNumber(contentRange_, false) == resumeOffset_;
    // A server that ignores If-Range would send the part of a changed resource: its validator
    // tells, and the part (of the old one) is worth nothing then.
    const bool sameResource = validator_.empty() || validator_ == resumeValidator_;
    if (!continues || !sameResource) {
      rangeFault_ = sameResource ? "the server answered another range (" + contentRange_ + ")"
                                 : std::string("the resource changed while its download was resumed");
      partValidator_.clear();
      bodyToFile_ = false;
      return;
    }
    resumedFrom_ = resumeOffset_;
    downloadedBytes_ = resumeOffset_;
    partValidator_ = resumeValidator_;
    SeedCrcFromPart();
    return;
  }
  // The whole resource (it changed, or the server ignores ranges): written from the start.
  if (resumeOffset_ > 0) {
    partFile_.close();
    partFile_.open(PartFile(downloadFile_), std::ios::binary | std::ios::trunc);
    if (!partFile_.is_open()) {
      writeFailed_ = true;
    }
  }
  partValidator_ = validator_;
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self)
{
  WebRequest& request = *static_cast<WebRequest*>(self);
  const std::size_t length = size * count;
  if (!request.bodyTargetChosen_) {
    request.ChooseBodyTarget();
  }
  if (!request.rangeFault_.empty() || request.writeFailed_) {
    return 0;  // ends the transfer: nothing of this body is of use, or it cannot be kept
  }
  if (request.totalBytes_ == 0) {
    curl_off_t announced = -1;
    curl_easy_getinfo(request.easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    request.totalBytes_ = announced > 0 ? request.resumedFrom_ + static_cast<std::uint64_t>(announced) : 0;
  }
  if (request.bodyToFile_ && request.partFile_.is_open()) {
    request.downloadCrc_ = libdeflate_crc32(request.downloadCrc_, data, length);
    request.partFile_.write(data, static_cast<std::streamsize>(length));
    if (!request.partFile_) {
      request.writeFailed_ = true;
      return 0;  // makes libcurl end the transfer with a write error
    }
  } else {
    request.body_.append(data, length);
  }
  request.downloadedBytes_ += length;
  return length;
}

// One line of a response head at a time, the status line included; every response (a
// redirect, a 100 Continue) starts afresh, so the headers are the last response's.
std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self)
{
  WebRequest& request = *static_cast<WebRequest*>(self);
  const std::size_t length = size * count;
  const std::string_view line(data, length);
  if (line.starts_with("HTTP/")) {
    request.StartResponse(line);
    return length;
  }
  request.headerBytes_ += length;
  if (request.headerBytes_ > kMaxHeaderBytes) {
    return length;
  }
  // A line that starts with a blank continues the field before it (obsolete folding).
  if ((line.starts_with(' ') || line.starts_with('\t')) && !request.headers_.empty()) {
    const std::string_view more = base::TrimBlanks(line);
    if (!more.empty()) {
      std::string& value = request.headers_.back().second;
      value += value.empty() ? "" : " ";
      value += more;
    }
    return length;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    return length;  // the blank line that ends the head, or a line that is not a field
  }
  const std::string_view name = base::TrimBlanks(line.substr(0, colon));
  if (name.empty()) {
    return length;
  }
  const std::string_view value = base::TrimBlanks(line.substr(colon + 1));
  request.headers_.emplace_back(std::string(name), std::string(value));
  request.NoteResumeField(name, value);
  return length;
}

void WebRequest::StartResponse(std::string_view statusLine)
{
  headers_.clear();
  headerBytes_ = 0;
  const std::size_t space = statusLine.find(' ');
  int status = 0;
  if (space != std::string_view::npos) {
    std::from_chars(statusLine.data() + space + 1, statusLine.data() + statusLine.size(), status);
  }
  headerStatus_ = status;
  etag_.clear();
  lastModified_.clear();
  contentRange_.clear();
  validator_.clear();
}

// The fields a resumed download decides by.
void WebRequest::NoteResumeField(std::string_view name, std::string_view value)
{
  if (SameName(name, "etag")) {
    etag_ = std::string(value);
  } else if (SameName(name, "last-modified")) {
    lastModified_ = std::string(value);
  } else if (SameName(name, "content-range")) {
    contentRange_ = std::string(value);
  }
  // A weak tag cannot stand for the bytes; the date is what is left then.
  const bool strongTag = !etag_.empty() && !etag_.starts_with("W/");
  validator_ = strongTag ? etag_ : lastModified_;
}

// libcurl calls this at every turn of the multi handle, which happens at least once per frame.
int WebRequest::OnProgress(void* self, std::int64_t, std::int64_t downNow, std::int64_t, std::int64_t upNow)
{
  WebRequest& request = *static_cast<WebRequest*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (downNow != request.lastDown_ || upNow != request.lastUp_) {
    request.lastDown_ = downNow;
    request.lastUp_ = upNow;
    request.lastActivity_ = now;
    return 0;
  }
  if (now - request.lastActivity_ < request.stallLimit_) {
    return 0;
  }
  request.stalled_ = true;
  return 1;  // makes libcurl end the transfer
}

}  // namespace engine
