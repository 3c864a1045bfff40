// What the back end keeps on disk and writes to its log: never a password, a session or
// the SDK key in the clear.
#include <string>

#include "server/ServerFixture.h"

namespace lumo::test {
namespace {

class StoredSecretsTest : public ServerFixture {};

// Sends secrets through account creation, login, password change, guest login and Facebook login,
// then stops the server and searches the stored bytes, the log file and the captured log lines for
// them.
TEST_P(StoredSecretsTest, DatabaseAndLogHoldNoPasswordSessionOrKey)
{
  // Set before Start, because server.log is read further down and must not be empty.
  Config().logToFile = true;
  Start();
  const std::string password = "Clover-Diamond-42";
  const std::string newPassword = "Postcard-Album-77";
  // Login type 2 creates the account; type 1 below logs in to it with the same name and password.
  const auto made =
      Post("/sdk/Login.php", Sdk({{"tChannelId", "keeper"}, {"tPwd", password}, {"tLoginType", "2"}}));
  ASSERT_EQ(made["errCode"], 0);
  const auto login =
      Post("/sdk/Login.php", Sdk({{"tChannelId", "keeper"}, {"tPwd", password}, {"tLoginType", "1"}}));
  ASSERT_EQ(login["errCode"], 0);
  ASSERT_EQ(Post("/sdk/ChangePwd.php",
                 Sdk({{"tSrcPwd", password}, {"tNowPwd", newPassword}, {"tChannelId", "keeper"}}))["errCode"],
            0);
  const auto guest = Post("/sdk/QuickLogin.php", Sdk({}, "phone-z"));
  // A Facebook user text may carry the access token, also in a text that does not parse.
  const std::string token = "fb-access-token-0123456789";
  // The second text lacks the closing quote and brace. Neither reply is checked, since only the
  // traces the requests leave in the logs matter here.
  for (const std::string& user :
       {R"({"id":"55","token":")" + token + R"("})", R"({"id":"55","token":")" + token}) {
    Post("/sdk/Login.php", Sdk({{"tAllFacebookId", user}, {"tChannelId", "55"}, {"tLoginType", "3"}}));
  }
  const std::string sessions[] = {made["session"], login["session"], guest["session"]};
  const std::string dataDir = Config().dataDir.string();
  // The server is stopped before its files are read, so they no longer change during the search.
  Backend().Stop();

  const std::string bytes = StoredBytes();
  // The channel id is stored readably, so finding it shows that the search covers the account's
  // data; without this, empty bytes would pass every check below.
  ASSERT_NE(bytes.find("keeper"), std::string::npos) << "the account should be on disk";
  const std::string log = ReadFile(Config().dataDir / "server.log");
  ASSERT_FALSE(log.empty());
  std::string captured;
  for (const std::string& line : LogLines()) {
    captured += line + "\n";
  }
  for (const std::string& secret : {password, newPassword, sessions[0], sessions[1], sessions[2], Key()}) {
    // A failure message shows just the first four characters, so the test's own output does not
    // spell out the secret.
    EXPECT_EQ(bytes.find(secret), std::string::npos) << "in the database: " << secret.substr(0, 4);
    EXPECT_EQ(log.find(secret), std::string::npos) << "in the log file: " << secret.substr(0, 4);
    EXPECT_EQ(captured.find(secret), std::string::npos) << "in the log: " << secret.substr(0, 4);
  }
  EXPECT_EQ(log.find(token), std::string::npos) << "the Facebook token in the log file";
  EXPECT_EQ(captured.find(token), std::string::npos) << "the Facebook token in the log";
  // Only the SQLite store has this file. The mask keeps the bits of group and others: mode 0600
  // leaves none, 0640 would leave 0040 and fail.
  if (GetParam() == TestStore::kSqlite) {
    const auto mode = std::filesystem::status(Config().dataDir / "lumo.sqlite").permissions();
    EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
  }
}

LUMO_ON_EVERY_STORE(StoredSecretsTest);

}  // namespace
}  // namespace lumo::test
