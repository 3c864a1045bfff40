// The SDK's key check and its account pages, through HTTP.
#include <string>

#include "server/AccountStore.h"
#include "server/ServerFixture.h"

namespace lumo::test {
namespace {

class SdkAccountPagesTest : public ServerFixture {
protected:
  void SetUp() override
  {
    ServerFixture::SetUp();
    if (!IsSkipped()) {
      Start();
    }
  }

  nlohmann::json Register(const std::string& name, const std::string& password,
                          const std::string& device = "device-1")
  {
    return Post("/sdk/Login.php",
                Sdk({{"tChannelId", name}, {"tPwd", password}, {"tLoginType", "2"}}, device));
  }
  nlohmann::json PasswordLogin(const std::string& name, const std::string& password,
                               const std::string& device = "device-1")
  {
    return Post("/sdk/Login.php",
                Sdk({{"tChannelId", name}, {"tPwd", password}, {"tLoginType", "1"}}, device));
  }
  nlohmann::json Guest(const std::string& device) { return Post("/sdk/QuickLogin.php", Sdk({}, device)); }
};

const char* const kEveryPage[] = {
    "/GetSdkBaseUrl.php", "/sdk/Init.php",         "/sdk/Login.php",        "/sdk/QuickLogin.php",
    "/sdk/Bind.php",      "/sdk/ChangePwd.php",    "/sdk/FBInfo.php",       "/sdk/FBShare.php",
    "/sdk/FBInvite.php",  "/sdk/FiveStarInfo.php", "/sdk/FiveStarOpen.php", "/sdk/PayReq.php",
    "/sdk/RoleEnter.php", "/sdk/RoleLvUp.php",
};

TEST_P(SdkAccountPagesTest, EveryPageRefusesAMissingOrWrongKeyBeforeAnythingElse)
{
  for (const char* page : kEveryPage) {
    Fields wrong = Sdk({});
    wrong["tKey"] = Key().substr(0, Key().size() - 1) + (Key().back() == '0' ? "1" : "0");
    Fields missing = Sdk({});
    missing.erase("tKey");
    for (const Fields& fields : {wrong, missing}) {
      const auto reply = Post(page, fields);
      EXPECT_EQ(reply["errCode"], Code(server::ErrorCode::kBadKey)) << page;
      EXPECT_FALSE(reply.value("errMsg", "").empty()) << page;
    }
  }
  EXPECT_EQ(Post("/sdk/Init.php", Sdk({}))["errCode"], 0);
}

TEST_P(SdkAccountPagesTest, BaseUrlPageAndInitAnswerWhatTheSdkReads)
{
  const auto base = Post("/GetSdkBaseUrl.php", Sdk({}));
  EXPECT_EQ(base["errCode"], 0);
  EXPECT_EQ(base["url"], Backend().BaseUrl() + "/sdk/");
  const auto init = Post("/sdk/Init.php", Sdk({}));
  EXPECT_EQ(init["errCode"], 0);
  for (const char* member : {"bugReportUrl", "tUpdateUrl", "tIsForceUpdate", "tIsNeedUpdate", "tUpdateTitle",
                             "tUpdateDesc", "tPacketInfo"}) {
    EXPECT_TRUE(init.contains(member)) << member;
  }
  EXPECT_TRUE(init["appFlyer"].contains("tAppFlyerKey"));
  EXPECT_EQ(Post("/sdk/Init.php", Sdk({}, ""))["errCode"], Code(server::ErrorCode::kBadField))
      << "no device id";
}

TEST_P(SdkAccountPagesTest, GuestLoginKeepsOneAccountPerDevice)
{
  const auto first = Guest("phone-a");
  const auto again = Guest("phone-a");
  const auto other = Guest("phone-b");
  ASSERT_EQ(first["errCode"], 0);
  EXPECT_EQ(first["tIsBind"], "0");
  EXPECT_EQ(first["tAccountId"], again["tAccountId"]);
  EXPECT_NE(first["session"], again["session"]);
  EXPECT_NE(first["tAccountId"], other["tAccountId"]);
  // The newer login ended the older session of the same device.
  const auto id = std::stoll(first["tAccountId"].get<std::string>());
  EXPECT_FALSE(Backend().Accounts().CheckSession(id, first["session"].get<std::string>()));
  EXPECT_TRUE(Backend().Accounts().CheckSession(id, again["session"].get<std::string>()));
}

TEST_P(SdkAccountPagesTest, RegisteredAccountsLogInWithTheirPasswordOnly)
{
  const auto made = Register("traveller", "paw-print-7");
  ASSERT_EQ(made["errCode"], 0);
  EXPECT_EQ(made["tIsBind"], "1");
  const auto login = PasswordLogin("traveller", "paw-print-7", "device-2");
  ASSERT_EQ(login["errCode"], 0);
  EXPECT_EQ(login["tAccountId"], made["tAccountId"]);
  const auto id = std::stoll(login["tAccountId"].get<std::string>());
  EXPECT_TRUE(Backend().Accounts().CheckSession(id, login["session"].get<std::string>()));
  std::string altered = login["session"].get<std::string>();
  altered[0] = altered[0] == '0' ? '1' : '0';
  EXPECT_FALSE(Backend().Accounts().CheckSession(id, altered));
  EXPECT_FALSE(Backend().Accounts().CheckSession(id, ""));
  EXPECT_FALSE(Backend().Accounts().CheckSession(id + 1, login["session"].get<std::string>()));

  EXPECT_EQ(PasswordLogin("traveller", "paw-print-8")["errCode"], Code(server::ErrorCode::kWrongPassword));
  EXPECT_EQ(PasswordLogin("nobody-here", "paw-print-7")["errCode"], Code(server::ErrorCode::kWrongPassword));
  EXPECT_EQ(Register("traveller", "another-one")["errCode"], Code(server::ErrorCode::kNameTaken));
  EXPECT_EQ(Post("/sdk/Login.php", Sdk({{"tChannelId", "traveller"}, {"tLoginType", "1"}}))["errCode"],
            Code(server::ErrorCode::kBadField));

  // Form encoding round trip: the password arrives exactly as typed.
  const std::string odd = "p@ss w+rd&=%20\xc3\xa9";
  ASSERT_EQ(Register("odd.one", odd)["errCode"], 0);
  EXPECT_EQ(PasswordLogin("odd.one", odd)["errCode"], 0);
  EXPECT_EQ(PasswordLogin("odd.one", "p@ss w rd&=%20\xc3\xa9")["errCode"],
            Code(server::ErrorCode::kWrongPassword));
}

TEST_P(SdkAccountPagesTest, RegistrationRefusesNamesAndPasswordsOutsideTheRules)
{
  using server::ErrorCode;
  struct Case {
    std::string name;
    std::string password;
    int errCode;
  };
  const int badName = Code(ErrorCode::kBadName);
  const int badPassword = Code(ErrorCode::kBadPassword);
  const Case cases[] = {
      {"abc", "good-password", badName},        // too short
      {"GUEST17", "good-password", badName},    // the window would take it for a guest
      {"guestbook", "good-password", badName},  // the same, in any case
      {"fb1234", "good-password", badName},     // the window would take it for a Facebook entry
      {"white space", "good-password", badName},
      {"ok-name", "five5", badPassword},
      {"ok-name", std::string(65, 'p'), badPassword},
      {"fbfan", "good-password", 0},  // "fb" without a digit is an ordinary name
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Register(test.name, test.password)["errCode"], test.errCode)
        << test.name << " / " << test.password;
  }
  for (const char* type : {"0", "4", "x"}) {
    EXPECT_EQ(Post("/sdk/Login.php",
                   Sdk({{"tChannelId", "a-name"}, {"tPwd", "password"}, {"tLoginType", type}}))["errCode"],
              Code(server::ErrorCode::kBadField))
        << type;
  }
}

TEST_P(SdkAccountPagesTest, BindingTurnsTheDevicesGuestIntoANamedAccount)
{
  const auto guest = Guest("phone-a");
  EXPECT_EQ(
      Post("/sdk/Bind.php", Sdk({{"tChannelId", "bound-one"}, {"tPwd", "secret-pw"}}, "phone-b"))["errCode"],
      Code(server::ErrorCode::kNoGuest))
      << "no guest on that device";
  const auto bound =
      Post("/sdk/Bind.php", Sdk({{"tChannelId", "bound-one"}, {"tPwd", "secret-pw"}}, "phone-a"));
  ASSERT_EQ(bound["errCode"], 0);
  EXPECT_EQ(bound["tAccountId"], guest["tAccountId"]);
  EXPECT_EQ(bound["tIsBind"], "1");
  EXPECT_EQ(PasswordLogin("bound-one", "secret-pw")["tAccountId"], guest["tAccountId"]);
  // The bound account is no longer the device's guest: a guest login makes a new one.
  EXPECT_NE(Guest("phone-a")["tAccountId"], guest["tAccountId"]);
  EXPECT_EQ(
      Post("/sdk/Bind.php", Sdk({{"tChannelId", "bound-one"}, {"tPwd", "secret-pw"}}, "phone-a"))["errCode"],
      Code(server::ErrorCode::kNameTaken));
}

TEST_P(SdkAccountPagesTest, FacebookLoginAndBindUseTheUsersId)
{
  const std::string user = R"({"id":"4242","name":"Pat"})";
  const auto first =
      Post("/sdk/Login.php", Sdk({{"tAllFacebookId", user}, {"tChannelId", "4242"}, {"tLoginType", "3"}}));
  ASSERT_EQ(first["errCode"], 0);
  EXPECT_EQ(first["tFacebookId"], "4242");
  EXPECT_EQ(first["isFacebookLogin"], "1");
  const auto again =
      Post("/sdk/Login.php",
           Sdk({{"tAllFacebookId", user}, {"tChannelId", "4242"}, {"tLoginType", "3"}}, "device-9"));
  EXPECT_EQ(again["tAccountId"], first["tAccountId"]);

  for (const Fields& bad : {Fields{{"tAllFacebookId", user}, {"tChannelId", "4243"}},
                            Fields{{"tAllFacebookId", "{not json"}, {"tChannelId", "4242"}},
                            Fields{{"tAllFacebookId", R"({"id":["4242"]})"}, {"tChannelId", "4242"}}}) {
    Fields fields = bad;
    fields["tLoginType"] = "3";
    EXPECT_EQ(Post("/sdk/Login.php", Sdk(fields))["errCode"], Code(server::ErrorCode::kBadField))
        << bad.at("tAllFacebookId");
  }

  const auto guest = Guest("phone-c");
  EXPECT_EQ(Post("/sdk/Bind.php", Sdk({{"tAllFacebookId", user}}, "phone-c"))["errCode"],
            Code(server::ErrorCode::kFacebookTaken));
  const auto bound = Post("/sdk/Bind.php", Sdk({{"tAllFacebookId", R"({"id":77})"}}, "phone-c"));
  ASSERT_EQ(bound["errCode"], 0);
  EXPECT_EQ(bound["tAccountId"], guest["tAccountId"]);
  EXPECT_EQ(bound["tFacebookId"], "77");
  EXPECT_EQ(bound["tIsBind"], "1");
}

TEST_P(SdkAccountPagesTest, PasswordChangeNeedsTheOldPasswordAndEndsSessions)
{
  const auto made = Register("changer", "first-pass");
  const auto id = std::stoll(made["tAccountId"].get<std::string>());
  const auto change = [&](const std::string& from, const std::string& to) {
    return Post("/sdk/ChangePwd.php", Sdk({{"tSrcPwd", from}, {"tNowPwd", to}, {"tChannelId", "changer"}}));
  };
  EXPECT_EQ(change("wrong-pass", "second-pass")["errCode"], Code(server::ErrorCode::kWrongPassword));
  EXPECT_EQ(change("first-pass", "short")["errCode"], Code(server::ErrorCode::kBadPassword));
  EXPECT_EQ(change("first-pass", "second-pass")["errCode"], 0);
  EXPECT_FALSE(Backend().Accounts().CheckSession(id, made["session"].get<std::string>()));
  EXPECT_EQ(PasswordLogin("changer", "first-pass")["errCode"], Code(server::ErrorCode::kWrongPassword));
  EXPECT_EQ(PasswordLogin("changer", "second-pass")["errCode"], 0);
}

TEST_P(SdkAccountPagesTest, OutsideChannelConfirmationsAreRefusedClearly)
{
  Fields fields = Sdk({{"tChannelId", "channel-user"}, {"tSession", "channel-session"}, {"tLoginType", "1"}});
  fields["tChannel"] = "2";
  const auto reply = Post("/sdk/Login.php", fields);
  EXPECT_EQ(reply["errCode"], Code(server::ErrorCode::kChannelUnsupported));
  EXPECT_FALSE(reply["errMsg"].get<std::string>().empty());
}

LUMO_ON_EVERY_STORE(SdkAccountPagesTest);

}  // namespace
}  // namespace lumo::test
