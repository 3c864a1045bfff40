/*
 * Runs the SDK's page requests through a real HttpClient against a loopback server and compares
 * what arrives, field by field and in order. A test calls a QuorHttpRequest function, the server's
 * handler decodes the body into a locked list, and the test pumps frames until the post, the reply
 * or the error has come through. Device info, the key setting, the login address, the QuorSDKData
 * instance and the overlay hooks are process-wide, so the fixture sets them before each test.
 * Other tests cover the loading overlay, transport errors, masking of secrets in the log and time
 * stamps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/PreferenceStore.h"
#include "engine/net/HttpClient.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/sdk/net/QuorLoadingOverlay.h"
#include "game/sdk/store/QuorSDKData.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using QuorSDK::QuorHttpRequest;
using QuorSDK::QuorLoadingOverlay;
using QuorSDK::QuorSDKData;
using Fields = QuorHttpRequest::Fields;

// Gives random hex digits, so the key differs from test to test and can hardly turn up in a log
// line by chance.
std::string RandomText(int length)
{
  std::random_device random;
  std::string text;
  for (int i = 0; i < length; ++i) {
    text += "0123456789abcdef"[random() % 16];
  }
  return text;
}

struct Post {
  std::string path;
  Fields fields;  // decoded, in the order of the body
};

// An SDK server stand-in on loopback: records every post with its fields in body order and
// answers with a fixed reply (500 for /sdk/Broken.php).
class QuorHttpRequestTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  QuorHttpRequestTest() : key_(RandomText(32))
  {
    // Saved before the replacement below, because the current device is process-wide and the
    // destructor has to put it back.
    previousDevice_ = engine::DeviceInfo::Current();
    engine::DeviceInfo device;
    device.uniqueIdentifier = "device-abc";
    device.model = "Desk 3";
    device.operatingSystem = "Linux 6.1";
    device.graphicsDeviceName = "Headless";
    device.systemLanguage = engine::SystemLanguage::English;
    engine::DeviceInfo::SetCurrent(device);
    // The key is set before a request is built, since the common fields carry it as tKey.
    engine::Services::MutableSettings().Override(QuorSDK::SdkBridge::kSdkKeySetting, key_);

    httplib::Server& s = server_.Server();
    // The server closes each connection after one request, so no worker is left waiting on an idle
    // one.
    s.set_keep_alive_max_count(1);
    // Runs on a server thread while the test runs on its own, which is why the recorded posts are
    // shared under a lock. The captured group is the page name.
    s.Post(R"(/sdk/(\w+\.php))", [this](const httplib::Request& req, httplib::Response& res) {
      // Returns before recording, so a broken request never shows up in Posts().
      if (req.matches[1] == "Broken.php") {
        res.status = 500;
        return;
      }
      Post post{req.path, {}};
      // The body is split while still encoded. An ampersand inside a value, as in the password "pw
      // 1&2", arrives escaped and therefore does not cut the field in two.
      for (const std::string& pair : Split(req.body, '&')) {
        const std::size_t equals = pair.find('=');
        post.fields.emplace_back(httplib::detail::decode_url(pair.substr(0, equals), true),
                                 httplib::detail::decode_url(pair.substr(equals + 1), true));
      }
      std::lock_guard lock(mutex_);
      posts_.push_back(std::move(post));
      // The reply carries a session text so that the log test can look for it in the lines written
      // about replies.
      res.set_content(R"({"errCode":0,"tAccountId":"11","session":"reply-session-5150"})",
                      "application/json");
    });
    server_.Start();
    engine.SetHttp(std::make_unique<engine::HttpClient>());
    QuorSDKData::ResetInstance();
    QuorSDKData::SetLoginUrl(server_.Url("/sdk/"));
    QuorLoadingOverlay::ResetHooks();
  }
  ~QuorHttpRequestTest() override
  {
    // Hooks may capture a test's local variables by reference; those are gone by now, so the hooks
    // must not outlive the test.
    QuorLoadingOverlay::ResetHooks();
    QuorSDKData::ResetInstance();
    engine::DeviceInfo::SetCurrent(previousDevice_);
  }

  // Empty text gives no parts, but empty parts are kept: "a&" gives "a" and "". When no separator
  // is left, find returns npos and the minimum turns it into the end of the text.
  static std::vector<std::string> Split(const std::string& text, char separator)
  {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (!text.empty() && start <= text.size()) {
      const std::size_t end = std::min(text.find(separator, start), text.size());
      parts.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return parts;
  }

  ::testing::AssertionResult RunUntil(const std::function<bool()>& done)
  {
    // The condition is checked before each round, so one that already holds costs no frame. The
    // number of rounds is bounded, so a lost reply fails the test instead of hanging it. Each
    // round waits briefly on the HTTP client and then runs a frame, which lets callbacks arrive.
    for (int frame = 0; frame < 3000; ++frame) {
      if (done()) {
        return ::testing::AssertionSuccess();
      }
      engine.Http().Wait(std::chrono::milliseconds(5));
      Frames(1);
    }
    return ::testing::AssertionFailure() << "gave up waiting";
  }

  // Runs `send`, waits for its one post and answers it.
  Post SendAndCapture(const std::function<void()>& send)
  {
    // Posts pile up during a test, so the wait is for the count to grow, not for the list to be
    // non-empty.
    const std::size_t before = Posts().size();
    send();
    EXPECT_TRUE(RunUntil([&] { return Posts().size() > before; }));
    // The post is recorded before its reply is sent; the extra frames give that reply a chance to
    // be handled before the next request.
    Frames(2);
    // If the wait failed and nothing was recorded, an empty Post makes the comparisons fail, where
    // back() on an empty vector would be undefined.
    return Posts().empty() ? Post{} : Posts().back();
  }

  // Returns a copy, because a reference would be read after the lock is released.
  std::vector<Post> Posts()
  {
    std::lock_guard lock(mutex_);
    return posts_;
  }

  // The fields every page shares, in the order they must arrive, since comparing Fields compares
  // positions too. The language is "1" although the device is set to English: it comes from the
  // SDK data, and the device's language counts only with SystemDefault.
  Fields Common() const
  {
    return {{"tKey", key_},
            {"tLanguageEnum", "1"},
            {"tChannel", "1"},
            {"tDeviceId", "device-abc"},
            {"tVersionId", "1.9.0"},
            {"tPacketName", "com.marlow.pql"},
            {"tSystemPlat", "2"},
            {"tDeviceMode", "Desk 3"},
            {"tOperatingSystem", "Linux 6.1"},
            {"tGraphicsDeviceName", "Headless"}};
  }
  // Appends second to a copy of first. The order of the arguments therefore says whether a page
  // puts its own fields before or after the common ones.
  static Fields Join(Fields first, const Fields& second)
  {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  }

  std::string key_;
  lumo::test::LoopbackHttpServer server_;

private:
  engine::DeviceInfo previousDevice_;
  std::mutex mutex_;
  std::vector<Post> posts_;
};

TEST_F(QuorHttpRequestTest, TheCommonFieldsComeInTheirOrderAndTheDeviceIdStaysForTheInstallation)
{
  Fields fields;
  QuorHttpRequest::AddCommonInfo(fields);
  EXPECT_EQ(fields, Common());

  engine::DeviceInfo other = engine::DeviceInfo::Current();
  other.uniqueIdentifier = "device-new";
  engine::DeviceInfo::SetCurrent(other);
  // The id was already read above while the device was "device-abc"; the changed device must not
  // replace it.
  EXPECT_EQ(QuorSDK::SdkBridge::GetDeviceUniqueIdentifier(), "device-abc");

  QuorSDKData::Instance().tLanguageEnum = QuorSDK::SDKLanguageEnum::SystemDefault;
  EXPECT_EQ(QuorSDK::SdkBridge::GetLanguage(), 2) << "0 means the device's language";
}

TEST_F(QuorHttpRequestTest, EveryPageSendsItsFieldsInOrder)
{
  QuorSDKData& data = QuorSDKData::Instance();
  // Share and invite take no ids as arguments and must pick up these three values; the other pages
  // send only what they are given.
  data.mQuorAccountId = "acc-9";
  data.gameUserId = "user-3";
  data.serverId = "s1";
  struct Case {
    const char* name;
    // Deferred in a function so that the request starts inside SendAndCapture, after the posts
    // have been counted.
    std::function<void()> send;
    std::string path;
    Fields fields;
  };
  // Login leaves out an empty password, session or mail, while bind sends tChannelId and tPwd even
  // when empty and sends no mail field. Login type 3 takes a JSON user text, sends it whole and
  // also copies its id into tChannelId, so the number 42 becomes "42". Login, bind, password and
  // role pages put their own fields before the common ones; the Facebook info, five star, share
  // and invite pages put them after.
  const std::vector<Case> cases = {
      {"login with password", [] { QuorHttpRequest::QuorSDKLogin(1, "kim", "pw 1&2", "", "", nullptr); },
       "/sdk/Login.php", Join({{"tChannelId", "kim"}, {"tPwd", "pw 1&2"}, {"tLoginType", "1"}}, Common())},
      {"channel confirmation without password or session",
       [] { QuorHttpRequest::QuorSDKLogin(1, "chan-user", "", "", "", nullptr); }, "/sdk/Login.php",
       Join({{"tChannelId", "chan-user"}, {"tLoginType", "1"}}, Common())},
      {"login with session and mail",
       [] { QuorHttpRequest::QuorSDKLogin(1, "u", "p", "m@x", "ses", nullptr); }, "/sdk/Login.php",
       Join({{"tChannelId", "u"}, {"tPwd", "p"}, {"tSession", "ses"}, {"tMail", "m@x"}, {"tLoginType", "1"}},
            Common())},
      {"registration", [] { QuorHttpRequest::QuorSDKLogin(2, "new", "pw", "", "", nullptr); },
       "/sdk/Login.php", Join({{"tChannelId", "new"}, {"tPwd", "pw"}, {"tLoginType", "2"}}, Common())},
      {"facebook",
       [] { QuorHttpRequest::QuorSDKLogin(3, R"({"id":42,"name":"Kim"})", "0000", "", "", nullptr); },
       "/sdk/Login.php",
       Join({{"tAllFacebookId", R"({"id":42,"name":"Kim"})"},
             {"tChannelId", "42"},
             {"tPwd", "0000"},
             {"tLoginType", "3"}},
            Common())},
      {"guest", [] { QuorHttpRequest::QuorSDKQuickLogin(nullptr, nullptr); }, "/sdk/QuickLogin.php",
       Common()},
      {"init", [] { QuorHttpRequest::QuorSDKInit(nullptr, nullptr); }, "/sdk/Init.php", Common()},
      {"bind without facebook",
       [] { QuorHttpRequest::QuorSDKBind("kim", "pw", "", nullptr, "m@x", nullptr); }, "/sdk/Bind.php",
       Join({{"tChannelId", "kim"}, {"tPwd", "pw"}}, Common())},
      {"bind with facebook",
       [] { QuorHttpRequest::QuorSDKBind("", "", R"({"id":"7"})", nullptr, "", nullptr); }, "/sdk/Bind.php",
       Join({{"tChannelId", ""}, {"tPwd", ""}, {"tAllFacebookId", R"({"id":"7"})"}}, Common())},
      {"change password", [] { QuorHttpRequest::QuorSDKChangePwd("kim", "old", "new", nullptr); },
       "/sdk/ChangePwd.php", Join({{"tSrcPwd", "old"}, {"tNowPwd", "new"}, {"tChannelId", "kim"}}, Common())},
      {"facebook info", [] { QuorHttpRequest::QuorFBInit("a", "u", "s", nullptr); }, "/sdk/FBInfo.php",
       Join(Common(), {{"tAccountId", "a"}, {"tUserId", "u"}, {"tServerId", "s"}})},
      {"five star info", [] { QuorHttpRequest::QuorFiveStarInfo("a", "u", "s", nullptr); },
       "/sdk/FiveStarInfo.php", Join(Common(), {{"tAccountId", "a"}, {"tUserId", "u"}, {"tServerId", "s"}})},
      {"five star open", [] { QuorHttpRequest::QuorFiveStarOpen("a", "u", "s", nullptr); },
       "/sdk/FiveStarOpen.php", Join(Common(), {{"tAccountId", "a"}, {"tUserId", "u"}, {"tServerId", "s"}})},
      {"share", [] { QuorHttpRequest::QuorFBShare(nullptr); }, "/sdk/FBShare.php",
       Join(Common(), {{"tAccountId", "acc-9"}, {"tUserId", "user-3"}, {"tServerId", "s1"}})},
      {"invite", [] { QuorHttpRequest::QuorFBInvite("f1,f2", nullptr); }, "/sdk/FBInvite.php",
       Join(Common(), {{"tAccountId", "acc-9"},
                       {"tUserId", "user-3"},
                       {"tServerId", "s1"},
                       {"tInviteFriend", "f1,f2"}})},
      {"role enter", [] { QuorHttpRequest::QuorSDKRoleEnter("a", "s", "Lumo", "12", "u"); },
       "/sdk/RoleEnter.php",
       Join({{"tAccountId", "a"}, {"tServerId", "s"}, {"tName", "Lumo"}, {"tLv", "12"}, {"tUserId", "u"}},
            Common())},
      {"level up", [] { QuorHttpRequest::QuorSDKRoleLvUp("20", "u"); }, "/sdk/RoleLvUp.php",
       Join({{"tLv", "20"}, {"tUserId", "u"}}, Common())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each post is awaited before the next is sent, so the last one recorded belongs to this case.
    // Waiting on the server also covers the role pages, which take no callback.
    const Post post = SendAndCapture(c.send);
    EXPECT_EQ(post.path, c.path);
    EXPECT_EQ(post.fields, c.fields);
  }
}

TEST_F(QuorHttpRequestTest, APayOrderCarriesTheTimeBetweenItsOtherFields)
{
  // Taken before sending, as the lower bound for tTime; one minute is allowed on top.
  const long long before = std::stoll(QuorHttpRequest::GetTimeStamp());
  const Post post = SendAndCapture(
      [] { QuorHttpRequest::QuorPayReq(2001, "acc", "stage-4", "u7", "Kim", "s2", "15", "extra", nullptr); });
  EXPECT_EQ(post.path, "/sdk/PayReq.php");
  // Ten common fields and nine of the order's own. Fatal, because the iterators at begin() + 10
  // and the index below rely on it.
  ASSERT_EQ(post.fields.size(), 19u);
  const Fields head(post.fields.begin(), post.fields.begin() + 10);
  EXPECT_EQ(head, Common());
  const Fields tail(post.fields.begin() + 10, post.fields.end());
  ASSERT_EQ(tail[2].first, "tTime");
  const long long time = std::stoll(tail[2].second);
  EXPECT_GE(time, before);
  EXPECT_LE(time, before + 60'000);
  // The time varies from run to run, so the received value is put into the expectation; its range
  // was checked above. What remains is the order, which differs from that of the arguments: the
  // server id is passed after the nickname but sent before it.
  EXPECT_EQ(tail, (Fields{{"tAccountId", "acc"},
                          {"tExtra1", "extra"},
                          {"tTime", tail[2].second},
                          {"tPayChannel", "2001"},
                          {"tStageId", "stage-4"},
                          {"tUserId", "u7"},
                          {"tServerId", "s2"},
                          {"tNickName", "Kim"},
                          {"tLv", "15"}}));
}

TEST_F(QuorHttpRequestTest, AFacebookUserTextWithoutAnIdSendsNothing)
{
  // Covers text that is not JSON, an object without an id, a null id and a root that is not an
  // object.
  for (const char* text : {"not json", R"({"name":"Kim"})", R"({"id":null})", "[42]"}) {
    EXPECT_THROW(QuorHttpRequest::QuorSDKLogin(3, text, "", "", "", nullptr), std::invalid_argument) << text;
  }
  // The exception must come before the overlay is shown, since no request would ever finish and
  // hide it.
  EXPECT_FALSE(QuorLoadingOverlay::IsShown());
  // A few frames give a request sent by mistake time to reach the server before the list is
  // checked.
  Frames(3);
  EXPECT_TRUE(Posts().empty());
}

TEST_F(QuorHttpRequestTest, TheOverlayIsUpWhileAnOverlayRequestRunsAndGoesWhenAnyFinishes)
{
  std::vector<std::string> events;
  QuorLoadingOverlay::SetHooks([&] { events.push_back("show"); }, [&] { events.push_back("hide"); });
  std::optional<std::string> reply;
  QuorHttpRequest::QuorSDKQuickLogin([&](const std::string& text) { reply = text; }, nullptr);
  // The overlay is up as soon as the call returns, before a frame has run.
  EXPECT_TRUE(QuorLoadingOverlay::IsShown());
  ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
  EXPECT_FALSE(QuorLoadingOverlay::IsShown());
  EXPECT_EQ(*reply, R"({"errCode":0,"tAccountId":"11","session":"reply-session-5150"})");
  EXPECT_EQ(events, (std::vector<std::string>{"show", "hide"}));

  // A page without the overlay still hides it when it finishes.
  events.clear();
  bool done = false;
  QuorHttpRequest::QuorFBInit("a", "u", "s", [&](const std::string&) { done = true; });
  EXPECT_FALSE(QuorLoadingOverlay::IsShown());
  ASSERT_TRUE(RunUntil([&] { return done; }));
  // The hide hook runs even though nothing was shown, so hooks cannot count on paired calls.
  EXPECT_EQ(events, (std::vector<std::string>{"hide"}));

  // A handler that fails leaves no overlay behind.
  QuorHttpRequest::QuorSDKInit([](const std::string&) { throw std::runtime_error("handler broke"); },
                               nullptr);
  EXPECT_TRUE(QuorLoadingOverlay::IsShown());
  // The throwing handler sets no flag, so the overlay's disappearance is itself the condition to
  // wait for.
  ASSERT_TRUE(RunUntil([&] { return !QuorLoadingOverlay::IsShown(); }));
}

TEST_F(QuorHttpRequestTest, TransportFailuresReachTheErrorHandlerWithTheErrorText)
{
  std::optional<std::string> failure;
  bool succeeded = false;
  // The page name is appended to the login address, so the request goes to
  // /sdk/Broken.php?x=Init.php. The name ends up in the query and the path still selects the
  // handler that answers 500.
  QuorSDKData::SetLoginUrl(server_.Url("/sdk/Broken.php?x="));
  QuorHttpRequest::QuorSDKInit([&](const std::string&) { succeeded = true; },
                               [&](const std::string& error) { failure = error; });
  ASSERT_TRUE(RunUntil([&] { return failure.has_value(); }));
  EXPECT_FALSE(succeeded);
  EXPECT_NE(failure->find("500"), std::string::npos) << *failure;

  // Without an error handler only the log tells, and the overlay is gone.
  QuorSDKData::SetLoginUrl("http://127.0.0.1:1/sdk/");
  // Counted before sending, because the failure above may already have logged errors; only a new
  // one ends the wait.
  const std::size_t errors = log.Errors().size();
  QuorHttpRequest::QuorSDKLogin(1, "kim", "pw", "", "", [&](const std::string&) { succeeded = true; });
  ASSERT_TRUE(RunUntil([&] { return log.Errors().size() > errors; }));
  EXPECT_FALSE(succeeded);
  EXPECT_FALSE(QuorLoadingOverlay::IsShown());
}

TEST_F(QuorHttpRequestTest, GetSendsTheFieldsUnescapedInTheAddress)
{
  std::string seen;
  server_.Server().Get("/plain", [&](const httplib::Request& req, httplib::Response& res) {
    // The target is the address as it arrived, query included. It is written on a server thread
    // and read only after the reply has come back, so the write has happened by then.
    seen = req.target;
    res.set_content("ok", "text/plain");
  });
  std::optional<std::string> reply;
  QuorHttpRequest::SendHttp(
      server_.Url("/plain"), {{"a", "1"}, {"b", "x-y"}}, false, false,
      [&](const std::string& text) { reply = text; }, nullptr);
  ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
  EXPECT_EQ(seen, "/plain?a=1&b=x-y");
  EXPECT_EQ(*reply, "ok");
}

TEST_F(QuorHttpRequestTest, NoLogLineShowsTheKeyAPasswordOrASession)
{
  // Switches the SDK's log lines on; the checks below need both a request line and a reply line.
  QuorSDK::SDKLog::isLog = true;
  // The token sits inside the user text, which login sends whole as tAllFacebookId, so masking
  // tPwd and tSession alone would not hide it.
  const std::string fbUser = R"({"id":"42","token":"fb-access-token-777"})";
  SendAndCapture(
      [] { QuorHttpRequest::QuorSDKLogin(1, "kim", "pass word&1", "", "outside-session-99", nullptr); });
  SendAndCapture([] { QuorHttpRequest::QuorSDKChangePwd("kim", "old-secret-1", "new-secret-2", nullptr); });
  SendAndCapture([&] { QuorHttpRequest::QuorSDKLogin(3, fbUser, "", "", "", nullptr); });
  const std::vector<std::string> secrets = {
      key_,           "pass word",           "outside-session-99", "old-secret-1",
      "new-secret-2", "fb-access-token-777", "reply-session-5150"};
  // Without these two flags the test would also pass on an empty log. A find result of 0 means the
  // line starts with that text, so the field names and the error code must stay readable while the
  // secrets do not.
  bool sawRequest = false;
  bool sawReply = false;
  for (const std::string& line : log.Lines()) {
    sawRequest =
        sawRequest || line.find("sdk url :" + QuorSDKData::GetLoginURL() + "?tChannelId=kim&tPwd=") == 0;
    sawReply = sawReply || line.find("sdk backMsg = {\"errCode\":0") == 0;
    for (const std::string& secret : secrets) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
  EXPECT_TRUE(sawRequest);
  EXPECT_TRUE(sawReply);

  // The key and the password, three characters each, both become six stars, so the mask does not
  // copy their length; the ordinary field n keeps its value.
  const std::string line =
      QuorHttpRequest::LogLine("http://h/p", {{"tKey", "k&1"}, {"tPwd", "a b"}, {"n", "v"}});
  EXPECT_EQ(line, "http://h/p?tKey=******&tPwd=******&n=v");
}

// The time is a whole second plus 1.5 ms, which must round up to end in 002. Taking away 600
// microseconds leaves 0.9 ms, which rounds to 001; truncation would give 001 and 000.
TEST(QuorTimeStampTest, CountsMillisecondsSince1970RoundedHalfAwayFromZero)
{
  using namespace std::chrono;
  // In a zone without summer time both ends shift alike.
  const char* zone = std::getenv("TZ");
  // Copied because the pointer from getenv may no longer be valid after setenv changes the
  // variable.
  const std::string saved = zone ? zone : "";
  setenv("TZ", "UTC", 1);
  // Makes the C library take over the new TZ value; the call at the end does the same for the
  // restored one.
  tzset();
  const system_clock::time_point at = system_clock::time_point(seconds(1'700'000'000)) + microseconds(1'500);
  EXPECT_EQ(QuorHttpRequest::GetTimeStamp(at), "1700000000002");
  EXPECT_EQ(QuorHttpRequest::GetTimeStamp(at - microseconds(600)), "1700000000001");
  // Here the pointer only tells whether TZ was set. An empty TZ and a missing one are different
  // states, so a missing one is removed again instead of being set to "".
  if (zone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
