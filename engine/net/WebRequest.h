#pragma once
// One HTTP transfer, a GET or a form POST, and everything the game reads from it.
// Ownership: shared by the game and the HttpClient that runs it. The client keeps a
//   started request alive until it ends, so dropping the game's reference does not stop
//   the transfer: Abort() does. Text() copies; Bytes() views the body and stays valid
//   while the request lives (the body only grows until the request is done).
// Life: idle -> started (HttpClient::Start) -> done, exactly once: when the client's Pump
//   collects the finished transfer, when Abort() is called, or when the client is destroyed.
// Failures: a transport failure or an HTTP status of 400 and above ends the request with
//   Error() text; what arrived (an error page, say) stays readable, in memory even for a
//   download file. Misuse (starting twice) throws EngineError. Main thread only.
// Resuming: a download may continue the part file an earlier transfer of the same resource
//   left (ResumeDownload), asking for the bytes after it only while the server's validator
//   is unchanged (Range with If-Range); any other answer is written from the start.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class HttpClient;
class WWWForm;
struct HttpSettings;

class WebRequest {
public:
  static constexpr std::string_view kAborted = "Request aborted";

  static std::shared_ptr<WebRequest> Get(std::string url);
  // The form's fields in their order, url-encoded; an empty form posts an empty body.
  static std::shared_ptr<WebRequest> Post(std::string url, const WWWForm& form);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Before Start: the body goes to `file` instead of memory, through "<file>.part", which
  // becomes `file` only when the transfer succeeds and is removed otherwise, so a cache
  // never sees half a download under its final name. Parent folders are created.
  void SetDownloadFile(std::filesystem::path file);
  // Before Start, with a download file: on failure "<file>.part" stays as far as the body had
  // come, for a later transfer to resume, when the reply carried a validator (Validator());
  // without one it is removed as usual.
  void KeepPartialDownload() { keepPartial_ = true; }
  // Before Start, with a download file: when "<file>.part" holds bytes, ask only for the rest,
  // on condition that the resource still has `validator` (If-Range). A 206 whose range starts
  // where the part ends continues it; a 416 for a part that is already the whole resource
  // completes it; any other reply (the resource changed, or the server ignores ranges) is
  // written from the start. An empty validator resumes nothing.
  void ResumeDownload(std::string validator);

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  // Empty on success; otherwise libcurl's description of the transport failure ("Failed
  // to connect to ..."), "Transfer stalled: ..." after the stall limit, "HTTP 404 Not
  // Found" style text for an error status, or kAborted.
  const std::string& Error() const { return error_; }
  // The last HTTP status received; 0 before any, and for file:// addresses.
  int ResponseCode() const { return responseCode_; }
  // The body as UTF-8 text, a leading byte order mark dropped. Empty for a download file,
  // unless the server answered it with an error page, which is kept here instead.
  std::string Text() const;
  std::span<const std::uint8_t> Bytes() const;
  std::uint64_t DownloadedBytes() const { return downloadedBytes_; }
  // The header fields of the last response (the one after any redirect), in the order they
  // came, names as the server wrote them and values without the blanks around them; empty
  // before any arrive and for file:// addresses.
  using Header = std::pair<std::string, std::string>;
  const std::vector<Header>& ResponseHeaders() const { return headers_; }
  // The value of the first header field of that name, in any letter case; none when absent.
  std::optional<std::string> ResponseHeader(std::string_view name) const;
  // The announced Content-Length (of the whole resource when a part file is continued); 0
  // while unknown (no headers yet, or a chunked reply).
  std::uint64_t TotalBytes() const { return totalBytes_; }
  // The reply's validator once its headers are in: its strong ETag, else its Last-Modified;
  // empty when it sent neither (or only a weak tag).
  const std::string& Validator() const { return validator_; }
  // Where a continued part file began (0 when the body was written from the start).
  std::uint64_t ResumedFrom() const { return resumedFrom_; }
  // The CRC-32 (zlib's) of every byte of the download file, a continued part included, kept
  // as the body is written so that checking a large file costs no second read of it.
  std::uint32_t DownloadCrc() const { return downloadCrc_; }
  // The validator the bytes in "<file>.part" belong to, known from the first byte of the body
  // on: what a later ResumeDownload must name. Empty when the part is not worth resuming
  // (no validator, or the resource changed under it); once the request is done, non-empty
  // only when the part file was kept (KeepPartialDownload and a failure).
  const std::string& PartValidator() const { return partValidator_; }
  // 0..1: DownloadedBytes / TotalBytes while running (0 when the size is unknown), 1 once done.
  float Progress() const;

  // Stops the transfer at once: IsDone() is true and Error() is kAborted from here on.
  // Harmless on a request that is done; a request aborted before Start cannot be started.
  void Abort();

private:
  friend class HttpClient;

  struct EasyDeleter {
    void operator()(void* easy) const;
  };

  WebRequest(std::string url, bool post, std::string body);

  // Called by HttpClient::Start: makes the libcurl handle (owned here) and returns it.
  void* Begin(HttpClient& client, const HttpSettings& settings);
  // Called by HttpClient::Pump with the transfer's libcurl result code.
  void Complete(int curlCode);
  // Ends the request with `error` (empty on success): handle released, file settled.
  void End(std::string error);
  void SettleDownloadFile(std::string& error);
  // At the first byte of the final reply's body (or its end): continue the part file, start
  // it over, or keep the body in memory (an error page).
  void ChooseBodyTarget();
  bool KeepsPartial() const;
  // The CRC of the part's bytes so far, for a part that is continued.
  void SeedCrcFromPart();
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  void StartResponse(std::string_view statusLine);
  void NoteResumeField(std::string_view name, std::string_view value);
  static int OnProgress(void* self, std::int64_t downTotal, std::int64_t downNow, std::int64_t upTotal,
                        std::int64_t upNow);

  std::string url_;
  bool post_;
  std::string postBody_;
  std::filesystem::path downloadFile_;
  std::ofstream partFile_;
  bool writeFailed_ = false;
  bool keepPartial_ = false;
  std::string resumeValidator_;
  std::uint64_t resumeOffset_ = 0;  // bytes in the part file when the transfer began
  std::uint64_t resumedFrom_ = 0;
  bool bodyTargetChosen_ = false;
  bool bodyToFile_ = true;
  bool completedByRange_ = false;  // a 416 said the part file is already the whole resource
  std::string rangeFault_;         // a 206 that cannot continue the part file
  std::string partValidator_;
  std::uint32_t downloadCrc_ = 0;
  struct HeaderListDeleter {
    void operator()(void* list) const;
  };
  std::unique_ptr<void, HeaderListDeleter> requestHeaders_;

  // The final reply's headers, as far as resuming needs them.
  int headerStatus_ = 0;
  std::string etag_;
  std::string lastModified_;
  std::string contentRange_;
  std::string validator_;

  HttpClient* client_ = nullptr;  // set while the client runs this request
  std::unique_ptr<void, EasyDeleter> easy_;
  std::array<char, 256> curlError_{};  // libcurl's detail text, CURL_ERROR_SIZE bytes

  // Stall watch: the time of the last byte moved in either direction.
  std::chrono::seconds stallLimit_{0};
  std::chrono::steady_clock::time_point lastActivity_;
  std::int64_t lastDown_ = 0;
  std::int64_t lastUp_ = 0;
  bool stalled_ = false;

  bool started_ = false;
  bool done_ = false;
  std::string error_;
  int responseCode_ = 0;
  std::string body_;
  std::vector<Header> headers_;
  std::size_t headerBytes_ = 0;
  std::uint64_t downloadedBytes_ = 0;
  std::uint64_t totalBytes_ = 0;
};

}  // namespace engine
