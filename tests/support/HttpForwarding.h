#pragma once
// The forwarding half of the tests' loopback proxies: a request passed on to the back end at
// `backEnd` ("http://127.0.0.1:<port>"), its reply's status and validators put on the proxy's
// own reply, and the back end's address in text replies replaced by the proxy's. What the
// proxy does with a bundle's body (cut it, count it) stays with the proxy. Any thread.
#include <httplib.h>

#include <string>
#include <string_view>

namespace lumo::test {

// `text` with every `from` replaced by `to`.
inline std::string ReplacedAll(std::string text, std::string_view from, std::string_view to)
{
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Asks the back end for the GET `req`, Range and If-Range passed on unless `passRanges` is
// false, and sets the reply's status, ETag, Last-Modified and Content-Range on `res`. Setting
// the status matters: the proxy's own server would otherwise call any reply to a Range a 206.
// Without an answer, `res` is a 502 and the result empty.
inline httplib::Result ForwardGet(const std::string& backEnd, const httplib::Request& req, httplib::Response& res,
                                  bool passRanges = true)
{
  httplib::Headers headers;
  if (passRanges) {
    for (const char* name : {"Range", "If-Range"}) {
      if (req.has_header(name)) {
        headers.emplace(name, req.get_header_value(name));
      }
    }
  }
  httplib::Client client(backEnd);
  auto result = client.Get(req.path, headers);
  if (!result) {
    res.status = 502;
    return result;
  }
  res.status = result->status;
  for (const char* name : {"ETag", "Last-Modified", "Content-Range"}) {
    if (result->has_header(name)) {
      res.set_header(name, result->get_header_value(name));
    }
  }
  return result;
}

// Passes the POST `req` on to the back end and answers with its reply, the back end's address
// in it replaced by `front`, the proxy's own; a 502 without an answer.
inline void ForwardPost(const std::string& backEnd, const std::string& front, const httplib::Request& req,
                        httplib::Response& res)
{
  httplib::Client client(backEnd);
  const auto result = client.Post(req.path, req.body, req.get_header_value("Content-Type").c_str());
  if (!result) {
    res.status = 502;
    return;
  }
  res.status = result->status;
  res.set_content(ReplacedAll(result->body, backEnd, front), result->get_header_value("Content-Type").c_str());
}

}  // namespace lumo::test
