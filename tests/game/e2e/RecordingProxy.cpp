/*
 * Stands between a client and the back end: each GET or POST that arrives is noted, sent on to the
 * target and answered with the target's reply. Forward does this in one pass, adding the record
 * before the call and filling in status, reply and headers after it. Tests read the records as
 * copies through Requests and RequestsTo, and a mutex guards the list and the outage prefix
 * because requests are served while a test reads them.
 */
#include "RecordingProxy.h"

#include "base/AsciiCase.h"
#include "base/HexDigits.h"

namespace lumo::test {
namespace {

// The byte of a "%XY" escape at `at`; -1 when none stands there.
int EscapedByte(std::string_view text, std::size_t at)
{
  // Both digits must lie inside the text, so "%4" at the end is no escape. `at` itself must be a
  // valid index.
  if (text[at] != '%' || at + 2 >= text.size()) {
    return -1;
  }
  const int high = base::HexDigitValue(text[at + 1]);
  const int low = base::HexDigitValue(text[at + 2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Undoes form encoding in a single pass: "a%2Bb+c%" becomes "a+b c%". A malformed escape stays as
// written, and decoded output is not decoded again.
std::string Decode(std::string_view text)
{
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (const int byte = EscapedByte(text, i); byte >= 0) {
      out += static_cast<char>(byte);
      // Skips the two digits; the loop's own step passes the '%'.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, since an empty string is found everywhere and the loop would
// not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::vector<std::string> RecordedRequest::FieldNames() const
{
  std::vector<std::string> names;
  for (const auto& field : fields) {
    names.push_back(field.first);
  }
  return names;
}

// The first field of that name wins, and query fields precede body fields. A missing field and an
// empty one both give "".
std::string RecordedRequest::Field(std::string_view name) const
{
  for (const auto& field : fields) {
    if (field.first == name) {
      return field.second;
    }
  }
  return {};
}

std::string RecordedRequest::ReplyHeader(std::string_view name) const
{
  for (const auto& [field, value] : replyHeaders) {
    if (base::ToLowerAscii(field) == base::ToLowerAscii(name)) {
      return value;
    }
  }
  return {};
}

// The handlers keep `this`, so the proxy has to stay at its address while the server can call
// them.
RecordingProxy::RecordingProxy(std::string target) : target_(std::move(target))
{
  auto forward = [this](const httplib::Request& request, httplib::Response& response) {
    Forward(request, response);
  };
  server_.Server().Get(".*", forward);
  server_.Server().Post(".*", forward);
}

void RecordingProxy::Start()
{
  server_.Start();
}

std::string RecordingProxy::BaseUrl() const
{
  return server_.Url("");
}

// Splits before decoding, so an encoded "%26" or "%3D" stays part of its name or value.
// "a=1&&b&c=x=y" gives a="1", b="" and c="x=y": empty pairs are dropped and only the first '='
// separates.
std::vector<std::pair<std::string, std::string>> RecordingProxy::DecodeForm(std::string_view text)
{
  std::vector<std::pair<std::string, std::string>> fields;
  while (!text.empty()) {
    const auto amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (pair.empty()) {
      continue;
    }
    const auto equals = pair.find('=');
    fields.emplace_back(Decode(pair.substr(0, equals)),
                        equals == std::string_view::npos ? std::string() : Decode(pair.substr(equals + 1)));
  }
  return fields;
}

void RecordingProxy::Forward(const httplib::Request& request, httplib::Response& response)
{
  RecordedRequest record;
  record.method = request.method;
  const std::string& target = request.target.empty() ? request.path : request.target;
  const auto question = target.find('?');
  record.path = target.substr(0, question);
  record.target = target;
  if (question != std::string::npos) {
    record.fields = DecodeForm(std::string_view(target).substr(question + 1));
  }
  const std::string contentType = request.get_header_value("Content-Type");
  if (request.method == "POST" &&
      contentType.find("application/x-www-form-urlencoded") != std::string::npos) {
    for (auto& field : DecodeForm(request.body)) {
      record.fields.push_back(std::move(field));
    }
  }
  std::size_t index = 0;
  bool down = false;
  {
    // The lock ends before the network call, so a slow reply does not block readers or other
    // requests. The index, unlike a reference, survives the vector growing meanwhile.
    std::lock_guard lock(mutex_);
    down = !downUnder_.empty() && record.path.starts_with(downUnder_);
    index = requests_.size();
    requests_.push_back(record);
  }

  httplib::Client backEnd(target_);
  backEnd.set_connection_timeout(5);
  backEnd.set_read_timeout(30);
  // A simulated outage takes the same path as a real connection failure: the client gets 502, and
  // the record keeps an empty reply.
  httplib::Result result = down ? httplib::Result(nullptr, httplib::Error::Connection)
                         : request.method == "POST"
                             ? backEnd.Post(target, request.body, contentType.empty() ? "text/plain" : contentType)
                             : backEnd.Get(target);
  if (!result) {
    response.status = 502;
    response.set_content("the back end did not answer", "text/plain");
    std::lock_guard lock(mutex_);
    requests_[index].status = 502;
    return;
  }
  // Passed on as a proxy does: all but what describes this hop and the body it rewrites.
  std::vector<std::pair<std::string, std::string>> passed;
  for (const auto& [name, value] : result->headers) {
    const std::string lower = base::ToLowerAscii(name);
    if (lower != "content-length" && lower != "content-type" && lower != "transfer-encoding" &&
        lower != "connection" && lower != "keep-alive") {
      passed.emplace_back(name, value);
      response.set_header(name, value);
    }
  }
  {
    std::lock_guard lock(mutex_);
    requests_[index].status = result->status;
    // The record keeps the body as the back end sent it, before addresses are rewritten.
    requests_[index].reply = result->body;
    requests_[index].replyHeaders = std::move(passed);
  }
  std::string body = result->body;
  const std::string replyType = result->get_header_value("Content-Type");
  if (replyType.find("json") != std::string::npos || replyType.find("text") != std::string::npos) {
    // Addresses of the back end in a reply become the proxy's own, so a client that follows them
    // still comes through here and is recorded.
    ReplaceAll(body, target_, BaseUrl());
  }
  response.status = result->status;
  response.set_content(body, replyType.empty() ? "application/octet-stream" : replyType);
}

// `under` is a path prefix: "/sdk/" cuts off "/sdk/Login.php" but not "/Login.php". An empty
// prefix cuts off nothing, and each call replaces the previous prefix.
void RecordingProxy::SetBackEndDown(bool down, const std::string& under)
{
  std::lock_guard lock(mutex_);
  downUnder_ = down ? under : std::string();
}

std::vector<RecordedRequest> RecordingProxy::Requests() const
{
  std::lock_guard lock(mutex_);
  return requests_;
}

// Compares the whole path without its query, so "/Login.php" does not match "/sdk/Login.php".
// Moving the entries out is fine because Requests returned a copy.
std::vector<RecordedRequest> RecordingProxy::RequestsTo(std::string_view path) const
{
  std::vector<RecordedRequest> matching;
  for (auto& request : Requests()) {
    if (request.path == path) {
      matching.push_back(std::move(request));
    }
  }
  return matching;
}

}  // namespace lumo::test
