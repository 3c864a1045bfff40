/*
 * Sends the SDK's HTTP requests to a server running in the same process and checks the JSON that
 * comes back. The fixture gives both sides the same key and points QuorSDKData at the server's
 * address, and Call turns each callback-style request into a blocking one by running frames until
 * a reply arrives. The first test takes one account from guest to bound to a changed password,
 * then searches the files and the log for secrets. The login address has to be set before any
 * request that uses a page below it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "engine/io/PreferenceStore.h"
#include "engine/net/HttpClient.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/sdk/store/AccountInfo.h"
#include "game/sdk/store/QuorPlayerPref.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/support/TestBackEnd.h"
#include "server/Crypto.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "support/GameFixture.h"

namespace {

using nlohmann::json;
using QuorSDK::QuorHttpRequest;
using QuorSDK::QuorSDKData;

// The SDK's requests against the real back end, started in-process on loopback with a key
// of its own that the client is built with.
class QuorSdkServerTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  QuorSdkServerTest()
  {
    // This switch is static and outlasts the fixture, so the destructor turns it back on for later
    // tests.
    server::ServerLog::SetStandardError(false);
    server::ServerConfig config = lumo::test::TestBackEndConfig(dir.Path());
    std::filesystem::create_directories(config.contentDir);
    // The client signs on with the server's own key. The value is dereferenced unchecked, so
    // TestBackEndConfig has to supply one.
    engine::Services::MutableSettings().Override(QuorSDK::SdkBridge::kSdkKeySetting, *config.sdkKey);
    backend_ = std::make_unique<server::Server>(config);
    backend_->Start();
    engine.SetHttp(std::make_unique<engine::HttpClient>());
    // The reset comes before the address is set, since a fresh instance would lose it.
    QuorSDKData::ResetInstance();
    QuorSDKData::Instance().sdkBaseUrl = backend_->BaseUrl() + "/GetSdkBaseUrl.php";
  }
  ~QuorSdkServerTest() override
  {
    // Stops the server explicitly, before its log goes back to standard error and while the
    // GameFixture directory it was configured with still exists. Left to member destruction, it
    // would stop only after this body.
    backend_.reset();
    server::ServerLog::SetStandardError(true);
    QuorSDKData::ResetInstance();
  }

  // Sends with `send(handler)` and answers the reply as JSON (or the error text as a string).
  json Call(const std::function<void(QuorHttpRequest::Handler)>& send)
  {
    std::optional<std::string> reply;
    // The handler writes into a local by reference, which holds because this function stays in its
    // loop until the reply has come or the rounds run out.
    send([&](const std::string& text) { reply = text; });
    // Alternates a wait on the HTTP client with one engine frame. At 5 ms a round, 3000 rounds
    // allow about 15 seconds of waiting before the test fails.
    for (int frame = 0; frame < 3000 && !reply; ++frame) {
      engine.Http().Wait(std::chrono::milliseconds(5));
      Frames(1);
    }
    if (!reply) {
      ADD_FAILURE() << "no reply";
      return {};
    }
    // The false argument makes a parse failure yield a discarded value instead of an exception, so
    // plain error text can be handed back as a JSON string.
    const json parsed = json::parse(*reply, nullptr, false);
    return parsed.is_discarded() ? json(*reply) : parsed;
  }

  std::unique_ptr<server::Server> backend_;
};

TEST_F(QuorSdkServerTest, AGuestBindsLogsInWithItsPasswordAndChangesIt)
{
  // The same handler serves both callbacks, so a failed request also ends the wait and its text
  // shows up in the check.
  const json base = Call([](auto done) { QuorHttpRequest::QuorSDKGetLoginURL(done, done); });
  // The default of -1 makes a reply without errCode count as a failure.
  ASSERT_EQ(base.value("errCode", -1), 0) << base.dump();
  QuorSDKData::SetLoginUrl(base.at("url").get<std::string>());
  EXPECT_EQ(QuorSDKData::GetLoginURL(), backend_->BaseUrl() + "/sdk/Login.php");

  const json init = Call([](auto done) { QuorHttpRequest::QuorSDKInit(done, done); });
  ASSERT_EQ(init.value("errCode", -1), 0) << init.dump();
  QuorSDKData::Instance().OnInit(init.dump());

  const json guest = Call([](auto done) { QuorHttpRequest::QuorSDKQuickLogin(done, done); });
  ASSERT_EQ(guest.value("errCode", -1), 0) << guest.dump();
  EXPECT_EQ(guest.at("tIsBind"), "0");
  const std::string accountId = guest.at("tAccountId").get<std::string>();

  // The random part makes it most unlikely that the password turns up by chance in the files and
  // log lines searched at the end.
  const std::string password = "Lumo-" + server::Crypto::RandomHex(6);
  const json bound =
      Call([&](auto done) { QuorHttpRequest::QuorSDKBind("kim_travels", password, "", done, "", done); });
  ASSERT_EQ(bound.value("errCode", -1), 0) << bound.dump();
  EXPECT_EQ(bound.at("tIsBind"), "1");
  // An unchanged id shows that the guest account itself was bound and no second account was made.
  EXPECT_EQ(bound.at("tAccountId"), accountId);

  const json login =
      Call([&](auto done) { QuorHttpRequest::QuorSDKLogin(1, "kim_travels", password, "", "", done); });
  ASSERT_EQ(login.value("errCode", -1), 0) << login.dump();
  EXPECT_EQ(login.at("tAccountId"), accountId);

  const json wrong =
      Call([](auto done) { QuorHttpRequest::QuorSDKLogin(1, "kim_travels", "not-it", "", "", done); });
  // Here the default is 0, the opposite of the other checks, so a reply without errCode fails this
  // one too.
  EXPECT_NE(wrong.value("errCode", 0), 0) << wrong.dump();
  EXPECT_FALSE(wrong.value("errMsg", "").empty());

  // The new password begins with the old one, so a search for the old text finds either of them.
  // The log check below relies on that and looks for only one.
  const std::string newPassword = password + "-2";
  const json changed =
      Call([&](auto done) { QuorHttpRequest::QuorSDKChangePwd("kim_travels", password, newPassword, done); });
  ASSERT_EQ(changed.value("errCode", -1), 0) << changed.dump();
  const json again =
      Call([&](auto done) { QuorHttpRequest::QuorSDKLogin(1, "kim_travels", newPassword, "", "", done); });
  EXPECT_EQ(again.value("errCode", -1), 0) << again.dump();

  // The account goes into the history; its password never reaches the disk in the clear.
  QuorSDKData::Instance().WriteHistory(
      QuorSDK::AccountInfo(accountId, "kim_travels", newPassword, true, false));
  engine::Services::Preferences().Save();
  std::string stored;
  // Reads each regular file directly in the data folder, whatever its name, so a leak into a file
  // other than the preference store is found too. Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) {
    if (entry.is_regular_file()) {
      stored += lumo::test::ReadFile(entry.path());
    }
  }
  // Finding the account name proves that the scan saw the saved history, without which the two
  // absence checks would mean nothing.
  EXPECT_NE(stored.find("kim_travels"), std::string::npos);
  EXPECT_EQ(stored.find(newPassword), std::string::npos);
  EXPECT_EQ(stored.find(password), std::string::npos);
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find(password), std::string::npos) << line;
    // The session from the login reply is held to the same rule as the password and must not be
    // logged.
    EXPECT_EQ(line.find(login.at("session").get<std::string>()), std::string::npos) << line;
  }
}

TEST_F(QuorSdkServerTest, RoleAndRatingPagesAcceptTheClientsFields)
{
  // Sets the address directly instead of asking the server for it. The closing slash is needed
  // because page names are appended as they are.
  QuorSDKData::SetLoginUrl(backend_->BaseUrl() + "/sdk/");
  const json guest = Call([](auto done) { QuorHttpRequest::QuorSDKQuickLogin(done, done); });
  ASSERT_EQ(guest.value("errCode", -1), 0) << guest.dump();
  const std::string accountId = guest.at("tAccountId").get<std::string>();

  // The account id comes from a real quick login, while the other two values are fixed texts.
  const json info = Call([&](auto done) { QuorHttpRequest::QuorFiveStarInfo(accountId, "u1", "s1", done); });
  EXPECT_EQ(info.value("errCode", -1), 0) << info.dump();
  const json fb = Call([&](auto done) { QuorHttpRequest::QuorFBInit(accountId, "u1", "s1", done); });
  EXPECT_EQ(fb.value("errCode", -1), 0) << fb.dump();
}

}  // namespace
