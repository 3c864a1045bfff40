// The request parser on whole requests, requests in pieces and the refusals it decides
// before any body is waited for.
#include <gtest/gtest.h>

#include "server/http/HttpRequestParser.h"

namespace lumo::test {
namespace {

using server::HttpRequestParser;
using State = HttpRequestParser::State;

// The limits are far below anything a server would use, so short inputs can cross them: a declared
// length of 65 is one byte over the body limit, and a 2000-character header value overruns the
// 1024 bytes for headers.
HttpRequestParser Parser()
{
  HttpRequestParser::Limits limits;
  limits.maxHeaderBytes = 1024;
  limits.maxBodyBytes = 64;
  return HttpRequestParser(limits);
}

// Runs the same two back-to-back requests three times: byte by byte, in sevens and in one piece. A
// piece may hold the end of the first body and the start of the next request, so the parser has to
// keep the surplus across Take().
TEST(HttpRequestParserTest, ReadsARequestInAnyPiecesAndKeepsThePipelinedNext)
{
  const std::string text =
      "POST /ItemBuy.php?x=1 HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nContent-Type: text/plain\r\n\r\nhelloGET "
      "/c%2Fd HTTP/1.0\r\n\r\n";
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, text.size()}) {
    HttpRequestParser parser = Parser();
    std::size_t at = 0;
    // Feeding stops as soon as one request is whole. The check on `at` also guards substr, which
    // shortens a last piece that runs past the end but throws when its start lies beyond it.
    while (parser.GetState() == State::kNeedMore && at < text.size()) {
      parser.Feed(std::string_view(text).substr(at, piece));
      at += piece;
    }
    ASSERT_EQ(parser.GetState(), State::kComplete) << piece;
    const auto first = parser.Take();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/ItemBuy.php");
    EXPECT_EQ(first.query, "x=1");
    EXPECT_EQ(first.body, "hello");
    EXPECT_TRUE(first.keepAlive);
    EXPECT_EQ(first.Header("content-type").value_or(""), "text/plain");
    // When everything came in one piece, `at` is already at the end and this loop feeds nothing.
    // The second request must then be complete from the kept bytes alone, once Take() has removed
    // the first.
    while (parser.GetState() == State::kNeedMore && at < text.size()) {
      parser.Feed(std::string_view(text).substr(at, piece));
      at += piece;
    }
    ASSERT_EQ(parser.GetState(), State::kComplete) << piece;
    const auto second = parser.Take();
    // The escaped slash in /c%2Fd is decoded, so the path a caller sees has one more separator
    // than the target that was sent.
    EXPECT_EQ(second.path, "/c/d");
    EXPECT_FALSE(second.keepAlive) << "HTTP/1.0 closes unless asked";
  }
}

// Each head goes in with a single Feed() and no body after it, so a parser that waited for more
// would stay in kNeedMore and fail the case.
TEST(HttpRequestParserTest, RefusesAtOnceWhatItWillNotRead)
{
  struct Case {
    std::string head;
    int status;
    const char* why;
  };
  // The NUL case passes its length of 21, as a plain C string would end at the NUL. The 23-digit
  // length expects 413 like the 65 does: digits too many for an integer still mean too large, not
  // malformed.
  const Case cases[] = {
      {"POST /a HTTP/1.1\r\nHost: a\r\n\r\n", 411, "a POST without a length is refused, not waited for"},
      {"POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411, "chunked body"},
      // Read one way here and the other by a proxy in front, a body would smuggle a request.
      {"POST /a HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", 411, "length and chunks"},
      {"POST /a HTTP/1.1\r\nTransfer-Encoding: identity\r\nContent-Length: 5\r\n\r\n", 411, "any coding"},
      {"POST /a HTTP/1.1\r\nContent-Length: 5, 5\r\n\r\n", 400, "a list of lengths"},
      {"POST /a HTTP/1.1\r\nContent-Length: +5\r\n\r\n", 400, "a signed length"},
      {"GET /a HTTP/1.1\r\nX: a\rContent-Length: 5\r\n\r\n", 400, "a bare CR inside a header"},
      {"GET /a HTTP/1.1\r\nX: a\x01b\r\n\r\n", 400, "a control character in a value"},
      {std::string("GET /a\0b HTTP/1.1\r\n\r\n", 21), 400, "a NUL in the target"},
      {"GET /a HTTP/1.1\r\nX: a\r\n continued\r\n\r\n", 400, "a folded header line"},
      {"POST /a HTTP/1.1\r\nContent-Length: 65\r\n\r\n", 413, "over the body limit, before the body"},
      {"POST /a HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413, "a length past any number"},
      {"POST /a HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400, "two lengths"},
      {"POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400, "negative length"},
      {"PUT /a HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405, "another method"},
      {"GET /a HTTP/2.0\r\n\r\n", 505, "another version"},
      {"GET /a\r\n\r\n", 400, "no version"},
      {"GET a HTTP/1.1\r\n\r\n", 400, "a target that is no path"},
      {"GET /a HTTP/1.1\r\nNo colon here\r\n\r\n", 400, "a header without a colon"},
      {"GET /a HTTP/1.1\r\nBad Name: x\r\n\r\n", 400, "a blank in a header name"},
      {"GET /a HTTP/1.1\r\nX: " + std::string(2000, 'x') + "\r\n\r\n", 431, "a header block over the limit"},
  };
  for (const Case& c : cases) {
    HttpRequestParser parser = Parser();
    EXPECT_EQ(parser.Feed(c.head), State::kFailed) << c.why;
    EXPECT_EQ(parser.FailureStatus(), c.status) << c.why;
  }
  // A block over the limit is refused without waiting for its end, also byte by byte.
  HttpRequestParser endless = Parser();
  EXPECT_EQ(endless.Feed("GET /a HTTP/1.1\r\nX: " + std::string(2000, 'x')), State::kFailed);
  HttpRequestParser trickle = Parser();
  const std::string slow = "GET /a HTTP/1.1\r\nX: " + std::string(2000, 'x');
  std::size_t fed = 0;
  // The byte whose Feed() fails is not counted, so `fed` ends as the number of bytes taken while
  // the parser still wanted more. Without a limit it would reach all 2020.
  while (fed < slow.size() && trickle.Feed(slow.substr(fed, 1)) == State::kNeedMore) {
    ++fed;
  }
  EXPECT_EQ(trickle.GetState(), State::kFailed);
  // Refusing the first byte over 1024 leaves `fed` at 1024; the bound allows one byte more.
  EXPECT_LE(fed, 1025u);
  // Tabs inside values are text.
  HttpRequestParser tab = Parser();
  EXPECT_EQ(tab.Feed("GET /a HTTP/1.1\r\nX: a\tb\r\n\r\n"), State::kComplete);
}

TEST(HttpRequestParserTest, AsksForContinueOnlyWhenTheClientWaitsForIt)
{
  HttpRequestParser parser = Parser();
  parser.Feed("POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n");
  EXPECT_EQ(parser.GetState(), State::kNeedMore);
  // The headers are whole and the body is missing, which is when the client holds back. Asking
  // clears the request for a go-ahead, so a second call gives false and a caller polling it would
  // answer once.
  EXPECT_TRUE(parser.TakeContinue());
  EXPECT_FALSE(parser.TakeContinue());
  EXPECT_EQ(parser.Feed("abc"), State::kComplete);
  EXPECT_EQ(parser.Take().body, "abc");
}

TEST(HttpRequestParserTest, PercentDecoding)
{
  // With true, a plus becomes a blank, as in form data; with false it stays a plus. The cut-off %2
  // at the end is kept as text.
  EXPECT_EQ(HttpRequestParser::PercentDecode("a%20b+c%2", true), "a b c%2");
  // %00 decodes to a real NUL, so the expected string needs its explicit length of 4.
  EXPECT_EQ(HttpRequestParser::PercentDecode("a+b%00", false), std::string("a+b\0", 4));
  EXPECT_EQ(HttpRequestParser::PercentDecode("%zz%4", false), "%zz%4");
}

}  // namespace
}  // namespace lumo::test
