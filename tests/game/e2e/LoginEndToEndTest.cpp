// The login from a fresh data folder against the whole back end: the start-up gate opens
// once, the login scene opens the login panel and the account window, and a guest or a
// registered account logs in through the window until the game server's reply has built the
// player model and the data tables are loaded. Afterwards no secret of the run (SDK key,
// passwords, sessions, the AppsFlyer key) is left in the clear in the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EndToEndWorld.h"
#include "SecretScan.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/content/XmlManager.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/startup/Logo.h"
#include "game/startup/SDKManager.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/framework/UIManager.h"
#include "server/Crypto.h"
#include "support/TestSupport.h"

namespace {

using lumo::test::EndToEndWorld;
using lumo::test::RecordedRequest;
using lumo::test::SecretScan;
using QuorSDK::QuorAccountManager;
using QuorSDK::QuorSDKData;

// A widget the way a script reaches it: by its bare object name, which must find that very object.
std::string ScriptName(const engine::Component& widget)
{
  const std::string name = widget.gameObject().Name();
  EXPECT_EQ(engine::GameObject::Find(name), &widget.gameObject())
      << name << " is not the first object of its name";
  return name;
}

// The login button of the layout shown (the first login has a layout of its own).
const engine::Button* ShownLoginButton(const QuorAccountManager& window)
{
  for (const auto* button : {window.loginBtn.Get(), window.loginBtn1.Get()}) {
    if (button != nullptr && button->gameObject().activeInHierarchy()) {
      return button;
    }
  }
  return nullptr;
}

// A reply member as the SDK reads it "as text": a string as it is, a number in decimal.
std::string AsText(const nlohmann::json& value)
{
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// Every session or token a reply handed out, at any depth (the game login's sits in "account").
void CollectSessions(const nlohmann::json& value, std::vector<std::string>& sessions)
{
  if (value.is_array()) {
    for (const auto& element : value) {
      CollectSessions(element, sessions);
    }
  }
  if (!value.is_object()) {
    return;
  }
  for (const auto& [member, inner] : value.items()) {
    if ((member == "session" || member == "accessToken" || member == "token") && inner.is_string() &&
        !inner.get<std::string>().empty()) {
      sessions.push_back(inner.get<std::string>());
    }
    CollectSessions(inner, sessions);
  }
}

std::vector<std::string> SessionsIn(const std::vector<RecordedRequest>& requests)
{
  std::vector<std::string> sessions;
  for (const RecordedRequest& request : requests) {
    CollectSessions(nlohmann::json::parse(request.reply, nullptr, false), sessions);
  }
  return sessions;
}

class LoginEndToEndTest : public ::testing::Test {
protected:
  void SetUp() override { NewWorld(); }

  // A fresh back end and client data folder (the old ones are removed first).
  void NewWorld()
  {
    world.reset();
    world = std::make_unique<EndToEndWorld>([this](server::ServerConfig& config) {
      config.appsFlyerKey = appsFlyerKey;
      config.appsFlyerId = "e2e-appsflyer-id";
    });
  }

  // From a fresh data folder to the login scene with the login panel and the account window.
  // With `again`, a second start of the program on the same data folder.
  ::testing::AssertionResult ReachLoginScreen(bool again = false)
  {
    if (again) {
      world->RestartClient();
    } else {
      world->StartClient();
    }
    if (!world->RunUntil([] { return EndToEndWorld::Shown("LoginPanel") && EndToEndWorld::WindowOnLoginPage(); })) {
      return ::testing::AssertionFailure()
             << "login scene " << world->Engine().Scenes().IsLoaded("Login") << ", panels "
             << ::testing::PrintToString(EndToEndWorld::ShownPanels()) << ", window "
             << (QuorAccountManager::Existing() != nullptr) << ", gate: sdk " << Logo::sdkInitOK << " update "
             << Logo::isCheckUpdate << " manifest " << Logo::manifestLoadOK;
    }
    return ::testing::AssertionSuccess();
  }

  // After a login in the window: the game server's reply accepted and the tables loaded.
  ::testing::AssertionResult RunToGameLogin()
  {
    if (!world->RunUntil([] { return GameUILogin::loginData != nullptr && XmlManager::loadFinish; })) {
      return ::testing::AssertionFailure()
             << "login data " << (GameUILogin::loginData != nullptr) << ", tables " << XmlManager::loadFinish
             << ", game logins sent " << world->Proxy().RequestsTo("/Login.php").size();
    }
    return ::testing::AssertionSuccess();
  }

  // Registers an account on the SDK server with the client's own request, as another device would.
  void RegisterAccount(const std::string& name, const std::string& password)
  {
    std::optional<std::string> reply;
    QuorSDK::QuorHttpRequest::QuorSDKLogin(QuorSDK::QuorHttpRequest::kLoginRegister, name, password, "", "",
                                           [&](const std::string& text) { reply = text; });
    ASSERT_TRUE(world->RunUntil([&] { return reply.has_value(); }));
    const auto parsed = nlohmann::json::parse(*reply, nullptr, false);
    ASSERT_TRUE(parsed.is_object() && parsed.value("errCode", -1) == 0) << "the registration was refused";
  }

  void ExpectNoSecretLeft(const std::vector<std::string>& passwords)
  {
    world->FinishClient();
    SecretScan scan;
    scan.Add("SDK key", world->SdkKey());
    scan.Add("AppsFlyer key", appsFlyerKey);
    for (const std::string& password : passwords) {
      scan.Add("password", password);
    }
    const std::vector<std::string> sessions = SessionsIn(world->Proxy().Requests());
    const auto gameLogins = world->Proxy().RequestsTo("/Login.php");
    ASSERT_FALSE(gameLogins.empty());
    const auto gameReply = nlohmann::json::parse(gameLogins.back().reply, nullptr, false);
    ASSERT_TRUE(gameReply.is_object() && gameReply.contains("account"));
    const std::string gameSession = AsText(gameReply["account"].value("session", nlohmann::json("")));
    EXPECT_FALSE(gameSession.empty()) << "the game login handed out a session";
    EXPECT_FALSE(QuorSDKData::Instance().quorSdkSession.empty()) << "the SDK login handed out a session";
    for (const std::string& session : sessions) {
      scan.Add("session", session);
    }
    auto findings = scan.ScanFolder(world->ClientData());
    std::string captured;
    for (const std::string& line : world->Log().Lines()) {
      captured += line + "\n";
    }
    for (auto& finding : scan.ScanText("the client's log lines", captured)) {
      findings.push_back(std::move(finding));
    }
    EXPECT_TRUE(findings.empty()) << SecretScan::Describe(findings);
    for (const char* file : {"client.log", "analytics.jsonl", "prefs.sqlite"}) {
      EXPECT_TRUE(std::filesystem::exists(world->ClientData() / file)) << file << " was scanned";
    }
  }

  const std::string appsFlyerKey = server::Crypto::RandomHex(12);
  std::unique_ptr<EndToEndWorld> world;
};

TEST_F(LoginEndToEndTest, TheGateOpensOnceAndTheLoginSceneShowsThePanelAndTheAccountWindow)
{
  ASSERT_TRUE(ReachLoginScreen());
  EXPECT_TRUE(world->Engine().Scenes().IsLoaded("Login"));
  EXPECT_TRUE(SDKManager::isInit);
  EXPECT_TRUE(Logo::sdkInitOK && Logo::isCheckUpdate && Logo::manifestLoadOK);
  EXPECT_EQ(QuorSDKData::loginUrl, world->Proxy().BaseUrl() + "/sdk/");
  EXPECT_EQ(QuorSDKData::Instance().appsflyerKey, appsFlyerKey);
  world->RunFrames(180);
  // Each start-up step asks once: the gate does not open a second time.
  for (const char* page :
       {"/lumo/GetBaseUrl.php", "/NextVersion.php", "/GetSdkBaseUrl.php", "/sdk/Init.php"}) {
    EXPECT_EQ(world->Proxy().RequestsTo(page).size(), 1u) << page;
  }
  EXPECT_TRUE(world->Proxy().RequestsTo("/Login.php").empty()) << "no game login before the player chose";
  const auto loginPanels =
      std::count_if(UIManager::allUI.begin(), UIManager::allUI.end(),
                    [](const auto& entry) { return entry.object && entry.object->Name() == "LoginPanel"; });
  EXPECT_EQ(loginPanels, 1) << "one login scene";
  EXPECT_TRUE(EndToEndWorld::Shown("LoginPanel"));
  EXPECT_TRUE(EndToEndWorld::WindowOnLoginPage());
}

TEST_F(LoginEndToEndTest, AGuestLogsInThroughTheWindowAndEntersTheGame)
{
  ASSERT_TRUE(ReachLoginScreen());
  QuorAccountManager* window = QuorAccountManager::Existing();
  ASSERT_TRUE(window->guestBtn);
  ASSERT_TRUE(world->Tap(ScriptName(*window->guestBtn)));
  ASSERT_TRUE(RunToGameLogin());

  const auto guestLogins = world->Proxy().RequestsTo("/sdk/QuickLogin.php");
  ASSERT_EQ(guestLogins.size(), 1u);
  EXPECT_EQ(guestLogins[0].Field("tDeviceId"), QuorSDK::SdkBridge::GetDeviceUniqueIdentifier());
  const auto sdkReply = nlohmann::json::parse(guestLogins[0].reply);
  const std::string accountId = AsText(sdkReply.at("tAccountId"));
  ASSERT_FALSE(accountId.empty());

  // The history holds the guest, named after its account.
  const auto& history = QuorSDKData::Instance().mRecentAccountInfoList;
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].accountName, "GUEST" + accountId);
  EXPECT_EQ(history[0].accountId, accountId);
  EXPECT_FALSE(history[0].isBind);
  EXPECT_EQ(QuorSDKData::Instance().mQuorAccountId, accountId);
  EXPECT_FALSE(window->IsRootShown()) << "the window closes on success";

  // The facade's game login: its own fields, then the SDK's common fields, in this order.
  const auto gameLogins = world->Proxy().RequestsTo("/Login.php");
  ASSERT_EQ(gameLogins.size(), 1u);
  const RecordedRequest& login = gameLogins[0];
  EXPECT_EQ(login.method, "POST");
  EXPECT_EQ(login.FieldNames(),
            (std::vector<std::string>{"platType", "platId", "deviceId", "versionName", "subChannel",
                                      "language", "session", "tKey", "tLanguageEnum", "tChannel", "tDeviceId",
                                      "tVersionId", "tPacketName", "tSystemPlat", "tDeviceMode",
                                      "tOperatingSystem", "tGraphicsDeviceName"}));
  EXPECT_EQ(login.Field("platType"), "1");
  EXPECT_EQ(login.Field("platId"), accountId);
  EXPECT_EQ(login.Field("session"), sdkReply.at("session").get<std::string>());
  EXPECT_EQ(login.Field("session"), QuorSDKData::Instance().quorSdkSession);
  EXPECT_EQ(login.Field("tKey"), world->SdkKey());
  EXPECT_EQ(login.Field("versionName"), "1.9.0");

  // The game server accepted the session: the player model is built and the tables are there.
  const auto gameReply = nlohmann::json::parse(login.reply);
  EXPECT_EQ(gameReply.value("errCode", -1), 0);
  ASSERT_NE(GameUILogin::loginData, nullptr);
  EXPECT_EQ(GameUILogin::loginData->errCode, 0);
  ASSERT_NE(NetData::playerData, nullptr);
  EXPECT_EQ(NetData::playerData->accountData, GameUILogin::loginData->account);
  EXPECT_EQ(NetData::username, GameUILogin::loginData->userID);
  EXPECT_FALSE(XmlManager::xmlData.empty());
  EXPECT_FALSE(EndToEndWorld::Shown("LoginPanel"));

  ExpectNoSecretLeft({});
}

TEST_F(LoginEndToEndTest, ARegisteredAccountLogsInWithItsPassword)
{
  ASSERT_TRUE(ReachLoginScreen());
  const std::string name = "e2e" + server::Crypto::RandomHex(4) + "@example.com";
  const std::string password = "Pw" + server::Crypto::RandomHex(5);
  RegisterAccount(name, password);
  QuorAccountManager* window = QuorAccountManager::Existing();
  ASSERT_TRUE(window->accountInput && window->pwdInput);
  ASSERT_TRUE(world->Type(ScriptName(*window->accountInput), name));
  ASSERT_TRUE(world->Type(ScriptName(*window->pwdInput), password));
  const engine::Button* login = ShownLoginButton(*window);
  ASSERT_NE(login, nullptr);
  ASSERT_TRUE(world->Tap(ScriptName(*login)));
  ASSERT_TRUE(RunToGameLogin());

  const auto& history = QuorSDKData::Instance().mRecentAccountInfoList;
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].accountName, name);
  EXPECT_TRUE(history[0].isBind);
  EXPECT_EQ(QuorSDKData::Instance().chanelUserId, name);
  const auto gameLogins = world->Proxy().RequestsTo("/Login.php");
  ASSERT_EQ(gameLogins.size(), 1u);
  EXPECT_EQ(gameLogins[0].Field("platId"), history[0].accountId);
  EXPECT_EQ(nlohmann::json::parse(gameLogins[0].reply).value("errCode", -1), 0);
  ASSERT_NE(NetData::playerData, nullptr);

  ExpectNoSecretLeft({password});
}

TEST_F(LoginEndToEndTest, AWrongPasswordShowsTheServersMessageInTheWindow)
{
  ASSERT_TRUE(ReachLoginScreen());
  const std::string name = "e2e" + server::Crypto::RandomHex(4) + "@example.com";
  const std::string password = "Pw" + server::Crypto::RandomHex(5);
  RegisterAccount(name, password);
  QuorAccountManager* window = QuorAccountManager::Existing();
  ASSERT_TRUE(world->Type(ScriptName(*window->accountInput), name));
  ASSERT_TRUE(world->Type(ScriptName(*window->pwdInput), "Wrong" + server::Crypto::RandomHex(3)));
  const engine::Button* login = ShownLoginButton(*window);
  ASSERT_NE(login, nullptr);
  const std::size_t before = world->Proxy().RequestsTo("/sdk/Login.php").size();
  ASSERT_TRUE(world->Tap(ScriptName(*login)));
  ASSERT_TRUE(window->tipsCanvas && window->errorTips);
  // The tips line shows once the reply is handled; a little longer, in case something follows it.
  world->RunUntil([&] { return !window->errorTips->text.empty(); }, 900);
  world->RunFrames(45);

  ASSERT_GT(world->Proxy().RequestsTo("/sdk/Login.php").size(), before);
  const auto refusal = nlohmann::json::parse(world->Proxy().RequestsTo("/sdk/Login.php").back().reply);
  ASSERT_NE(refusal.value("errCode", 0), 0);
  const std::string message = refusal.value("errMsg", "");
  ASSERT_FALSE(message.empty());
  EXPECT_TRUE(window->tipsCanvas->gameObject().activeInHierarchy());
  EXPECT_EQ(window->errorTips->text, message);
  EXPECT_TRUE(EndToEndWorld::WindowOnLoginPage()) << "the page stays as it was";
  EXPECT_TRUE(world->Proxy().RequestsTo("/Login.php").empty()) << "no game login";
  EXPECT_TRUE(QuorSDKData::Instance().mRecentAccountInfoList.empty());
  EXPECT_TRUE(EndToEndWorld::Shown("LoginPanel"));
}

// A second start on the same data folder offers the newest history entry, and one tap logs
// the same SDK account in again: a guest by the device, an account by its stored password.
TEST_F(LoginEndToEndTest, ASecondStartLogsTheSameAccountInFromTheHistory)
{
  for (const bool registered : {false, true}) {
    SCOPED_TRACE(registered ? "registered account" : "guest");
    if (registered) {
      NewWorld();
    }
    ASSERT_TRUE(ReachLoginScreen());
    QuorAccountManager* window = QuorAccountManager::Existing();
    const std::string name = "e2e" + server::Crypto::RandomHex(4) + "@example.com";
    const std::string password = "Pw" + server::Crypto::RandomHex(5);
    if (registered) {
      RegisterAccount(name, password);
      ASSERT_TRUE(world->Type(ScriptName(*window->accountInput), name));
      ASSERT_TRUE(world->Type(ScriptName(*window->pwdInput), password));
      ASSERT_TRUE(world->Tap(ScriptName(*ShownLoginButton(*window))));
    } else {
      ASSERT_TRUE(world->Tap(ScriptName(*window->guestBtn)));
    }
    ASSERT_TRUE(RunToGameLogin());
    const std::string accountId = QuorSDKData::Instance().mQuorAccountId;
    ASSERT_FALSE(accountId.empty());

    ASSERT_TRUE(ReachLoginScreen(true));
    window = QuorAccountManager::Existing();
    ASSERT_TRUE(window->normalGroup && window->normalGroup->activeInHierarchy()) << "the layout with history";
    ASSERT_EQ(QuorSDKData::Instance().mRecentAccountInfoList.size(), 1u);
    if (registered) {
      EXPECT_EQ(window->AccountText(), name);
      EXPECT_FALSE(window->IsPwdLocked());
      EXPECT_EQ(window->PwdText(), password) << "the stored password is offered again";
    } else {
      EXPECT_EQ(window->AccountText(), "GUEST" + accountId);
      EXPECT_TRUE(window->IsPwdLocked());
    }
    const engine::Button* login = ShownLoginButton(*window);
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(world->Tap(ScriptName(*login)));
    ASSERT_TRUE(RunToGameLogin());

    EXPECT_EQ(QuorSDKData::Instance().mQuorAccountId, accountId);
    const auto gameLogins = world->Proxy().RequestsTo("/Login.php");
    ASSERT_EQ(gameLogins.size(), 2u);
    EXPECT_EQ(gameLogins[1].Field("platId"), accountId);
    if (registered) {
      const auto sdkLogins = world->Proxy().RequestsTo("/sdk/Login.php");
      ASSERT_FALSE(sdkLogins.empty());
      EXPECT_EQ(sdkLogins.back().Field("tLoginType"), "1");
      EXPECT_EQ(sdkLogins.back().Field("tPwd"), password);
    } else {
      const auto guestLogins = world->Proxy().RequestsTo("/sdk/QuickLogin.php");
      ASSERT_EQ(guestLogins.size(), 2u);
      EXPECT_EQ(guestLogins[1].Field("tDeviceId"), guestLogins[0].Field("tDeviceId"));
    }
    ExpectNoSecretLeft(registered ? std::vector<std::string>{password} : std::vector<std::string>{});
  }
}

}  // namespace
