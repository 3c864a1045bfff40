/*
 * Checks what a single web request reports once a client has run it: status, error text, headers,
 * body, progress and the downloaded file. Most tests build a request, pass it to Run and read the
 * results. Those that need to look at a transfer midway start it on client_ themselves. Failures
 * are expected in Error(), while misuse such as starting a request twice throws an EngineError.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine/core/EngineError.h"
#include "engine/net/WWWForm.h"
#include "support/TestSupport.h"
#include "HttpFixture.h"

namespace {

using engine::WebRequest;
using engine::WWWForm;
using lumo::test::RunFramesUntil;

class WebRequestTest : public lumo::test::HttpFixture {
protected:
  // Starts the request and runs frames until it is done. The check is an EXPECT because gtest's
  // ASSERT macros need a function returning void; after a timeout the unfinished request is
  // therefore still returned, and the caller's own checks run on it.
  std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request)
  {
    client_.Start(request);
    EXPECT_TRUE(RunFramesUntil(client_, [&] { return request->IsDone(); }, request->Url()));
    return request;
  }
};

std::string AsString(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

TEST_F(WebRequestTest, GetReadsTheBodyAndItsSize)
{
  const auto request = Run(WebRequest::Get(Url("/hello")));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Text(), "hello world");
  EXPECT_EQ(AsString(request->Bytes()), "hello world");
  // The size is counted in bytes: "hello world" has 11.
  EXPECT_EQ(request->DownloadedBytes(), 11u);
  EXPECT_EQ(request->TotalBytes(), 11u);
  EXPECT_EQ(request->Progress(), 1.0f);
}

TEST_F(WebRequestTest, FollowsRedirectsAndDropsAByteOrderMarkFromText)
{
  const auto redirected = Run(WebRequest::Get(Url("/redirect")));
  EXPECT_EQ(redirected->Error(), "");
  // The status is that of the page at the end of the redirect, not of the redirect itself.
  EXPECT_EQ(redirected->ResponseCode(), 200);
  EXPECT_EQ(redirected->Text(), "hello world");

  const auto marked = Run(WebRequest::Get(Url("/bom")));
  EXPECT_EQ(marked->Text(), "{\"a\":1}");
  // Three bytes of mark plus the seven of {"a":1} make 10; Text() leaves out the three.
  EXPECT_EQ(marked->Bytes().size(), 10u) << "Bytes() keeps the body as it came";
}

TEST_F(WebRequestTest, ReplyHeadersAreTheLastResponsesFoundInAnyLetterCase)
{
  // "/hop" sends X-Hop and redirects to "/headers", so two sets of headers arrive and those of the
  // second must win.
  const auto request = Run(WebRequest::Get(Url("/hop")));
  ASSERT_EQ(request->Error(), "");
  EXPECT_EQ(request->ResponseHeader("x-lumo-game-time"), "1700000000123") << "blanks around the value go";
  EXPECT_EQ(request->ResponseHeader("X-TWICE"), "first") << "the first of two";
  // A missing header gives nullopt, which keeps it apart from one with an empty value.
  EXPECT_EQ(request->ResponseHeader("X-Hop"), std::nullopt) << "the redirect's headers are not the reply's";
  EXPECT_EQ(request->ResponseHeader("Content-Type"), "application/json");
  const auto& headers = request->ResponseHeaders();
  // Lookup ignores letter case but the list does not: the server sent both "x-twice" and
  // "X-Twice", and the second spelling must be found exactly.
  EXPECT_TRUE(std::any_of(headers.begin(), headers.end(), [](const auto& h) { return h.first == "X-Twice"; }))
      << "names as the server wrote them";
}

TEST_F(WebRequestTest, PostSendsTheFieldsInOrderUrlEncoded)
{
  WWWForm form;
  form.AddField("accountId", "42");
  form.AddField("session", "a&b=c d");
  form.AddField("tLanguageEnum", "1");
  form.AddField("name", "小猫 +1");
  form.AddField("id", "1");
  form.AddField("id", "2");
  const auto request = Run(WebRequest::Post(Url("/echo"), form));
  ASSERT_EQ(request->Error(), "");

  // Posts() returns a copy taken under the fixture's lock, as the handler fills the list on a
  // server thread.
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].contentType, WWWForm::kContentType);
  // The body is compared as raw text because order and escaping are part of the contract: the
  // space in "小猫 +1" becomes "+", and its plus sign %2B.
  EXPECT_EQ(posts[0].body,
            "accountId=42&session=a%26b%3Dc+d&tLanguageEnum=1&name=%E5%B0%8F%E7%8C%AB+%2B1&id=1&id=2");
  EXPECT_EQ(request->Text(), posts[0].body);
  // The server sorts by name; values must come back exactly, duplicates in their order.
  const std::vector<std::pair<std::string, std::string>> decoded = {
    {"accountId", "42"}, {"id", "1"}, {"id", "2"},
    {"name", "小猫 +1"}, {"session", "a&b=c d"}, {"tLanguageEnum", "1"},
  };
  EXPECT_EQ(posts[0].params, decoded);
}

TEST_F(WebRequestTest, EmptyFormStillPosts)
{
  const auto request = Run(WebRequest::Post(Url("/echo"), WWWForm()));
  EXPECT_EQ(request->Error(), "");
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body, "");
  // The length is sent even for an empty body, so the server sees a complete POST.
  EXPECT_EQ(posts[0].contentLength, "0");
}

TEST_F(WebRequestTest, ErrorStatusGivesErrorTextAndKeepsTheBody)
{
  struct Case {
    int status;
    const char* error;
  };
  // Any 2xx status here gives an empty error. 418 shows the form without a reason phrase: the
  // number alone.
  const Case cases[] = {
    {200, ""},
    {201, ""},
    {404, "HTTP 404 Not Found"},
    {500, "HTTP 500 Internal Server Error"},
    {418, "HTTP 418"},
  };
  for (const Case& c : cases) {
    const std::string status = std::to_string(c.status);
    const auto request = Run(WebRequest::Get(Url("/status/" + status)));
    EXPECT_EQ(request->ResponseCode(), c.status);
    EXPECT_EQ(request->Error(), c.error) << "status " << status;
    // The server's body stays readable next to the error, so a caller can still show or log it.
    EXPECT_EQ(request->Text(), "status " + status);
  }
}

TEST_F(WebRequestTest, RefusedConnectionGivesTransportError)
{
  // A bound socket that does not listen: connecting to its port is refused.
  const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socketFd, 0);
  sockaddr_in address{};
  // The port stays zero from the initialiser, which lets the system pick a free one.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // Reads back the port that bind chose; sin_port is in network byte order, hence ntohs below.
  ASSERT_EQ(::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));

  // The socket stays open during the request so that no other program can take the port and start
  // answering on it.
  const auto request = Run(WebRequest::Get("http://127.0.0.1:" + port + "/hello"));
  ::close(socketFd);
  EXPECT_NE(request->Error(), "");
  EXPECT_NE(request->Error().find(port), std::string::npos) << request->Error();
  // No response arrived, so there is no status to report and the code stays 0.
  EXPECT_EQ(request->ResponseCode(), 0);
  EXPECT_TRUE(request->Bytes().empty());
}

TEST_F(WebRequestTest, UnsupportedAddressFailsThroughError)
{
  // Neither Get nor Start throws for the unsupported scheme; the request runs and ends with an
  // error.
  const auto request = Run(WebRequest::Get("ftp://127.0.0.1/file"));
  EXPECT_NE(request->Error(), "");
}

TEST_F(WebRequestTest, ProgressFollowsASizedDownload)
{
  const auto request = WebRequest::Get(Url("/sized"));
  client_.Start(request);
  // The server holds back the second half until ReleaseSized(), so the transfer rests at exactly
  // 32768 of 65536 bytes and the progress of 0.5 can be checked without a race.
  const auto halfArrived = [&] { return request->DownloadedBytes() == kSizedLength / 2; };
  ASSERT_TRUE(RunFramesUntil(client_, halfArrived, "the first half"));
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->TotalBytes(), kSizedLength);
  EXPECT_FLOAT_EQ(request->Progress(), 0.5f);

  ReleaseSized();
  ASSERT_TRUE(RunFramesUntil(client_, [&] { return request->IsDone(); }, "the whole body"));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Progress(), 1.0f);
  // Comparing the whole pattern would reveal a half that was lost, repeated or swapped.
  EXPECT_EQ(AsString(request->Bytes()), SizedBody());
}

TEST_F(WebRequestTest, UnknownSizeReadsAsZeroTotal)
{
  const auto request = Run(WebRequest::Get(Url("/chunked")));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Text(), "abcdef");
  // A chunked reply does not announce its length, so the total stays 0. Progress still has to read
  // 1 once the request is done, although it cannot come from a division by that total.
  EXPECT_EQ(request->TotalBytes(), 0u);
  EXPECT_EQ(request->Progress(), 1.0f);
}

TEST_F(WebRequestTest, DownloadFileAppearsOnlyOnSuccess)
{
  lumo::test::TempDir dir;
  const auto good = WebRequest::Get(Url("/hello"));
  // The "cache" folder is not created by the test, so the download has to make it.
  good->SetDownloadFile(dir / "cache/good.bin");
  Run(good);
  EXPECT_EQ(good->Error(), "");
  EXPECT_EQ(lumo::test::ReadFile(dir / "cache/good.bin"), "hello world");
  EXPECT_FALSE(std::filesystem::exists(dir / "cache/good.bin.part"));
  // The body went to the file and is not kept in memory as well, yet the byte count still covers
  // it.
  EXPECT_TRUE(good->Bytes().empty());
  EXPECT_EQ(good->DownloadedBytes(), 11u);

  const auto missing = WebRequest::Get(Url("/status/404"));
  missing->SetDownloadFile(dir / "cache/missing.bin");
  Run(missing);
  EXPECT_EQ(missing->Error(), "HTTP 404 Not Found");
  // The 404 reply does carry a body, but neither the target nor its ".part" file may remain.
  EXPECT_FALSE(std::filesystem::exists(dir / "cache/missing.bin"));
  EXPECT_FALSE(std::filesystem::exists(dir / "cache/missing.bin.part"));
}

TEST_F(WebRequestTest, ReadsFileAddresses)
{
  lumo::test::TempDir dir;
  lumo::test::WriteFile(dir / "table.xml", "<t/>");
  const auto present = Run(WebRequest::Get("file://" + (dir / "table.xml").string()));
  EXPECT_EQ(present->Error(), "");
  EXPECT_EQ(present->Text(), "<t/>");

  const auto absent = Run(WebRequest::Get("file://" + (dir / "none.xml").string()));
  // A missing local file is reported through Error(), just as a network failure is.
  EXPECT_NE(absent->Error(), "");
}

TEST_F(WebRequestTest, RunsOnlyOnce)
{
  const auto request = Run(WebRequest::Get(Url("/hello")));
  EXPECT_THROW(client_.Start(request), engine::EngineError);
  // The target can no longer be changed once the request has run.
  EXPECT_THROW(request->SetDownloadFile("x"), engine::EngineError);

  const auto aborted = WebRequest::Get(Url("/hello"));
  // Aborted before any Start: the request is done at once, without a client, and cannot be started
  // later.
  aborted->Abort();
  EXPECT_TRUE(aborted->IsDone());
  EXPECT_EQ(aborted->Error(), WebRequest::kAborted);
  EXPECT_THROW(client_.Start(aborted), engine::EngineError);
  // The refused calls to Start must leave nothing behind in the client.
  EXPECT_EQ(client_.ActiveCount(), 0u);
}

}  // namespace
