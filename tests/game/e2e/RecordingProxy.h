#pragma once
// A loopback HTTP proxy between the client and the back end, for end-to-end tests that must
// see what the client sent and in which order. Every GET and POST is forwarded to `target`
// ("http://127.0.0.1:N") and recorded with its form fields in the order they were sent; the
// back end's address in a text reply (the base-URL pages hand it out) is replaced by the
// proxy's own, so the client keeps talking through it. Requests are listed in the order they
// arrived, each with the reply it got. Recording is in memory only. Thread
// safe (the HTTP library answers on worker threads). Start throws when it cannot listen.
// SetBackEndDown makes it answer as a gateway whose server has stopped: 502 to every request
// (or to those whose path starts with `under`), recorded, nothing forwarded.
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/LoopbackHttpServer.h"

namespace lumo::test {

struct RecordedRequest {
  std::string method;
  std::string path;                                         // without the query
  std::string target;                                       // as requested: a final "?" stays
  std::vector<std::pair<std::string, std::string>> fields;  // query, then form body, decoded
  int status = 0;     // the back end's answer, once it came (0 before, 502 when none)
  std::string reply;  // its body, as the back end sent it
  std::vector<std::pair<std::string, std::string>> replyHeaders;  // the back end's, as passed on

  std::vector<std::string> FieldNames() const;
  // The first field of that name, or empty.
  std::string Field(std::string_view name) const;
  // The first reply header of that name (any letter case), or empty.
  std::string ReplyHeader(std::string_view name) const;
};

class RecordingProxy {
public:
  explicit RecordingProxy(std::string target);

  void Start();
  std::string BaseUrl() const;

  void SetBackEndDown(bool down, const std::string& under = "/");

  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> RequestsTo(std::string_view path) const;

  // "a=1&b=%20x" → {{"a","1"},{"b"," x"}} ('+' is a blank).
  static std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view text);

private:
  void Forward(const httplib::Request& request, httplib::Response& response);

  std::string target_;
  std::string downUnder_;  // under the mutex; empty: the back end is up
  LoopbackHttpServer server_;
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace lumo::test
