/*
 * Drives the account window as a player would, through its buttons and fields, and checks what
 * comes out: the login results it sends, the stored account history, and the pages and layers on
 * show. The fixture starts a back end, points the SDK data at it and puts a probe on the SdkBridge
 * object. A tap starts a request, frames are run until the answer is in, and the probe keeps the
 * reply as JSON text. History, login address and language live in static state, so the fixture
 * resets them both before and after a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bridge/DesktopPlugin.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/RectSize.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Services.h"
#include "engine/device/Screen.h"
#include "engine/io/Resources.h"
#include "engine/net/HttpClient.h"
#include "game/play/TextFrontEnd.h"
#include "game/sdk/bridge/FBSdkBridge.h"
#include "game/sdk/core/IQuorSDKCallBack.h"
#include "game/sdk/core/IQuorSDKClickMask.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/net/QuorLoadingOverlay.h"
#include "game/sdk/store/AccountInfo.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/QuorMutiLanguage.h"
#include "game/sdk/facebook/QuorFBManager.h"
#include "game/sdk/pay/QuorMutiPay.h"
#include "game/sdk/window/AlphaTween.h"
#include "game/sdk/window/QuorAccountList.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/sdk/window/QuorWindowTips.h"
#include "game/support/TestBackEnd.h"
#include "server/Crypto.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "support/GameFixture.h"
#include "support/TestSupport.h"

namespace {

using nlohmann::json;
using QuorSDK::AccountInfo;
using QuorSDK::QuorAccountManager;
using QuorSDK::QuorSDKData;
using QuorSDK::UIState;

// Stands in for the SDK core's receiver on "SdkBridge": keeps every login result the window sends.
class LoginProbe : public engine::Component {
public:
  // Results in order of arrival. Tests compare the size before and after a step to prove that a
  // result was, or was not, sent.
  std::vector<std::string> replies;
  void OnQuorSDKLoginCallBack(const std::string& reply) { replies.push_back(reply); }
  const engine::MethodTable& Methods() const override
  {
    // Maps the message name, as text, to the member function, so that a result sent to the object
    // by name ends up in this probe. The table is built once and shared by all probes.
    static const auto table = engine::MethodTable::Of<LoginProbe>(
        {}, {{"OnQuorSDKLoginCallBack", &LoginProbe::OnQuorSDKLoginCallBack}});
    return table;
  }
};

// The account window from its real template, against the real back end on loopback.
class QuorAccountManagerTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  // Brings up the back end first, then resets the SDK's static state, and only then sets the login
  // address: it needs the running server's base URL, and has to be in place before a test opens
  // the window.
  QuorAccountManagerTest()
  {
    server::ServerLog::SetStandardError(false);
    server::ServerConfig config = lumo::test::TestBackEndConfig(dir.Path());
    std::filesystem::create_directories(config.contentDir);
    // The client side gets the same key the server was configured with; with two different keys
    // the two would not agree on a request.
    engine::Services::MutableSettings().Override(QuorSDK::SdkBridge::kSdkKeySetting, *config.sdkKey);
    backend_ = std::make_unique<server::Server>(config);
    backend_->Start();
    engine.SetHttp(std::make_unique<engine::HttpClient>());
    engine::Resources::AddFolder(lumo::test::SourceDir() / "data");
    QuorSDK::QuorMutiLanguage::Reset();
    QuorSDK::QuorLoadingOverlay::ResetHooks();
    QuorSDKData::ResetInstance();
    QuorSDKData::SetLoginUrl(backend_->BaseUrl() + "/sdk/");
    // The probe sits on the SdkBridge object because that is where the window addresses its login
    // results. The object owns the component, so probe_ is a plain pointer.
    probe_ = QuorSDK::SdkBridge::Instance()->gameObject().AddComponent<LoginProbe>();
  }
  // Undoes what the constructor and the tests changed outside the fixture, because static state
  // would otherwise carry over into the next test in the same process.
  ~QuorAccountManagerTest() override
  {
    // The server goes down while its log is still silenced, so that its last lines do not reach
    // standard error.
    backend_.reset();
    server::ServerLog::SetStandardError(true);
    QuorSDK::QuorLoadingOverlay::ResetHooks();
    QuorSDKData::ResetInstance();
    QuorSDKData::SetLoginUrl("");
    QuorSDK::QuorMutiLanguage::Reset();
    // Needed for the test that sets other screen sizes; harmless after the others.
    engine::Screen::ResetSize();
  }

  // Makes the window and lets it start (its buttons are wired at Start).
  QuorAccountManager& Window()
  {
    if (window_ == nullptr) {
      // The pointer is cached for later calls. A test that destroys the window must set window_
      // back to null, or this method would hand out a dangling pointer.
      window_ = QuorAccountManager::Instance();
      EXPECT_NE(window_, nullptr);
      Frames(1);
    }
    return *window_;
  }

  // Finds an object by its path below the window's own object, inactive ones included, which
  // Shown() relies on. A wrong path throws and ends the test with the path in the message, instead
  // of a null dereference further on.
  engine::GameObject& At(const std::string& path)
  {
    engine::GameObject* object = Window().gameObject().FindChild(path);
    if (object == nullptr) {
      throw std::runtime_error("no object at " + path);
    }
    return *object;
  }
  // The path must name an object that carries a Button; the component is used without a check.
  // Type() has the same rule for an InputField.
  void Tap(const std::string& path) { At(path).GetComponent<engine::Button>()->Click(); }
  void Type(const std::string& path, const std::string& text)
  {
    At(path).GetComponent<engine::InputField>()->Type(text);
  }
  engine::InputField& Account() { return *Window().accountInput; }
  engine::InputField& Pwd() { return *Window().pwdInput; }
  // Reads the object's own flag, not that of its parents: a group can count as shown here while
  // the page around it is hidden.
  bool Shown(const std::string& path) { return At(path).activeSelf(); }
  std::string TipsText() { return Window().errorTips->text; }
  // The newest entry is at the front, so History()[0] is the account that was stored or used last.
  const std::vector<AccountInfo>& History() { return QuorSDKData::Instance().mRecentAccountInfoList; }

  // Runs frames until `done` or a few seconds of real time have passed.
  bool WaitFor(const std::function<bool()>& done)
  {
    // Waits on the network in slices of up to 5 ms and then runs a frame, so that answers received
    // meanwhile are handled. The limit of 3000 rounds keeps a test from hanging when the condition
    // never comes true.
    for (int frame = 0; frame < 3000 && !done(); ++frame) {
      engine.Http().Wait(std::chrono::milliseconds(5));
      Frames(1);
    }
    // One more frame lets work that follows the awaited event finish. The condition is then asked
    // again, so it must be one that stays true, such as a count that has grown.
    Frames(1);
    return done();
  }
  // Waits for the next login result the window sends.
  json NextReply()
  {
    // The count is taken on entry, so a result that arrived earlier is not seen. Call this
    // directly after the action that causes the result, without running frames in between.
    const std::size_t before = probe_->replies.size();
    if (!WaitFor([&] { return probe_->replies.size() > before; })) {
      // After a timeout the returned value is JSON null, on which value() and at() throw, so the
      // calling test stops there instead of going on with made-up data.
      ADD_FAILURE() << "no login result; tips: " << TipsText();
      return {};
    }
    return json::parse(probe_->replies.back());
  }
  // Waits until the SDK request in flight has finished (the loading overlay is down again).
  void WaitRequest()
  {
    // The overlay must already be up when this is called. If no request was started, the condition
    // holds at once and the wait ends after a single frame.
    EXPECT_TRUE(WaitFor([] { return !QuorSDK::QuorLoadingOverlay::IsShown(); }));
  }

  // The guest button lies outside both firstLoginGroup and normalGroup, so this works with an
  // empty history as well as with stored accounts.
  json GuestLogin()
  {
    Window().Login();
    Tap("Window/login/guestBtn");
    return NextReply();
  }
  // Registers through the fields and returns the login result that follows. The current entry must
  // not be an unbound guest: for one of those the register button leads to the bind page, where
  // registerBtn is not the button to press.
  json Register(const std::string& name, const std::string& pwd)
  {
    Window().Login();
    Window().GotoRegisterBtn();
    Type("Window/fields/accountInput", name);
    Type("Window/fields/pwdInput", pwd);
    Tap("Window/register/registerBtn");
    return NextReply();
  }

  std::unique_ptr<server::Server> backend_;
  LoginProbe* probe_ = nullptr;
  QuorAccountManager* window_ = nullptr;
  // Random for each test, so finding it in a log line can only mean that the password itself was
  // written there.
  const std::string password_ = "Lumo-" + server::Crypto::RandomHex(6);
};

// Follows a guest through two logins. The first one starts with no history and must leave one
// unbound entry; the second starts from that entry and must reach the same account without adding
// another.
TEST_F(QuorAccountManagerTest, GuestLoginStoresTheGuestAndLogsInAgainByItsName)
{
  Window();
  // Every reference of the template names an object with the component it needs.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  Window().Login();
  EXPECT_TRUE(Window().IsRootShown());
  EXPECT_EQ(Window().State(), UIState::Login);
  EXPECT_TRUE(Shown("Window/login/firstLoginGroup"));
  EXPECT_FALSE(Shown("Window/login/normalGroup"));
  EXPECT_FALSE(Window().IsCanQuit());

  Tap("Window/login/guestBtn");
  const json reply = NextReply();
  // A reply without errCode reads as -1, so it cannot pass for a success, which is 0. The whole
  // reply is printed when the check fails.
  ASSERT_EQ(reply.value("errCode", -1), 0) << reply.dump();
  const std::string accountId = reply.at("tAccountId").get<std::string>();
  ASSERT_EQ(History().size(), 1u);
  // The name is made from the account id: id 12 would give GUEST12. The login by name further down
  // depends on this form.
  EXPECT_EQ(History()[0].accountName, "GUEST" + accountId);
  EXPECT_EQ(History()[0].accountId, accountId);
  EXPECT_FALSE(History()[0].isBind);
  EXPECT_EQ(QuorSDKData::Instance().mQuorAccountId, accountId);
  // For a guest this equals the account id. A registered account has its name here instead, and a
  // Facebook login the bare Facebook id, as later tests show.
  EXPECT_EQ(QuorSDKData::Instance().chanelUserId, accountId);
  EXPECT_FALSE(Window().IsRootShown());
  EXPECT_TRUE(Window().IsCanQuit());

  // The next opening shows the guest, its password locked, and offers to bind it.
  Window().Login();
  EXPECT_TRUE(Shown("Window/login/normalGroup"));
  EXPECT_FALSE(Shown("Window/login/firstLoginGroup"));
  EXPECT_EQ(Account().Text(), "GUEST" + accountId);
  EXPECT_TRUE(Window().IsPwdLocked());
  EXPECT_EQ(Pwd().placeholder, "0000");
  EXPECT_FALSE(Pwd().interactable);
  EXPECT_TRUE(Shown("Window/fields/pwdLock"));
  EXPECT_FALSE(Shown("Window/fields/showPwdToggle"));
  EXPECT_FALSE(Shown("Window/login/changePwdBtn"));
  // Labels carry the language key itself in these tests, so the key tells which of the two
  // wordings was chosen.
  EXPECT_EQ(At("Window/login/normalGroup/gotoRegisterBtn1/Label").GetComponent<engine::Text>()->text,
            "Quor_RegisterBindBtn");

  // Whatever the password field holds, the stored guest's name logs in as that guest.
  Pwd().SetText("anything");
  Tap("Window/login/normalGroup/loginBtn1");
  const json again = NextReply();
  EXPECT_EQ(again.value("errCode", -1), 0) << again.dump();
  EXPECT_EQ(again.at("tAccountId"), accountId);
  // Logging in again updates the stored entry; a second entry for the same account would show up
  // twice in the list.
  EXPECT_EQ(History().size(), 1u);
}

// Registers, then tries a wrong and a right password from the login page. The refusal must leave
// the page open and send no result to the core.
TEST_F(QuorAccountManagerTest, RegisteredAccountLogsInAndAWrongPasswordShowsTheServersMessage)
{
  const json registered = Register("kim_travels", password_);
  ASSERT_EQ(registered.value("errCode", -1), 0) << registered.dump();
  ASSERT_EQ(History().size(), 1u);
  EXPECT_EQ(History()[0].accountName, "kim_travels");
  // The password is kept with the entry, which is how the next opening can fill in both fields.
  EXPECT_EQ(History()[0].pwd, password_);
  EXPECT_TRUE(History()[0].isBind);
  EXPECT_EQ(QuorSDKData::Instance().chanelUserId, "kim_travels");

  Window().Login();
  EXPECT_EQ(Account().Text(), "kim_travels");
  EXPECT_EQ(Pwd().Text(), password_);
  EXPECT_FALSE(Window().IsPwdLocked());
  EXPECT_TRUE(Pwd().interactable);
  EXPECT_TRUE(Shown("Window/login/changePwdBtn"));
  EXPECT_EQ(At("Window/login/normalGroup/gotoRegisterBtn1/Label").GetComponent<engine::Text>()->text,
            "Quor_RegisterBtn");

  Type("Window/fields/pwdInput", "not-it");
  // Counted before the tap, so that a result sent at any time during the request would show.
  const std::size_t before = probe_->replies.size();
  Tap("Window/login/normalGroup/loginBtn1");
  // NextReply() cannot be used for a refused login, because it would wait for a result that does
  // not come. The end of the request is the event to wait for.
  WaitRequest();
  EXPECT_EQ(probe_->replies.size(), before);
  EXPECT_TRUE(Window().tipsCanvas->gameObject().activeSelf());
  EXPECT_FALSE(TipsText().empty());
  // Rules out the window's own check for empty fields, so the text shown comes from the answer to
  // the request.
  EXPECT_NE(TipsText(), "Quor_AccountOrPwdEmptyTips");
  EXPECT_EQ(Window().State(), UIState::Login);
  EXPECT_TRUE(Window().IsRootShown());

  Type("Window/fields/pwdInput", password_);
  Tap("Window/login/normalGroup/loginBtn1");
  const json login = NextReply();
  EXPECT_EQ(login.value("errCode", -1), 0);
  // Neither the password nor the session may appear in any log line. An empty session would be
  // found in every line and fail here too, so the loop also requires a real one whenever something
  // was logged.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find(password_), std::string::npos) << line;
    EXPECT_EQ(line.find(login.value("session", "no session")), std::string::npos) << line;
  }
}

// Runs the same check on three pages. One empty field is enough for a refusal: no account with
// password "x" fails, and so does account "kim" with no password.
TEST_F(QuorAccountManagerTest, EmptyFieldsAreRefusedBeforeAnyRequest)
{
  Window().Login();
  struct Case {
    const char* page;
    const char* button;
    const char* account;
    const char* pwd;
  };
  const Case cases[] = {
      {"login", "Window/login/firstLoginGroup/loginBtn", "", "x"},
      {"login", "Window/login/firstLoginGroup/loginBtn", "kim", ""},
      {"register", "Window/register/registerBtn", "", ""},
      {"register", "Window/register/registerBtn", "kim", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " '" + c.account + "' '" + c.pwd + "'");
    // The pages share one pair of account and password fields, so the page has to be chosen before
    // the fields are filled.
    if (std::string(c.page) == "register") {
      Window().GotoRegisterBtn();
    } else {
      Window().GotoLoginBtn();
    }
    Account().SetText(c.account);
    Pwd().SetText(c.pwd);
    // Without this the text left by the previous case would satisfy the comparison even if the
    // current tap did nothing.
    Window().errorTips->text.clear();
    Tap(c.button);
    // Checked right after the tap with no frame in between: had a request been started, the
    // overlay would be up by now.
    EXPECT_FALSE(QuorSDK::QuorLoadingOverlay::IsShown());
    EXPECT_EQ(TipsText(), "Quor_AccountOrPwdEmptyTips");
  }
  // On this page it is the new password that was never filled in.
  Window().OnChangePwdBtn();
  Window().errorTips->text.clear();
  Tap("Window/changePwd/ensureChangePwdBtn");
  EXPECT_EQ(TipsText(), "Quor_AccountOrPwdEmptyTips");
}

// Binding gives the guest a name and a password but keeps its account id, so the player's progress
// stays with the same account. The history entry is rewritten in place: still one entry, with the
// same id and a new name.
TEST_F(QuorAccountManagerTest, BindingAGuestKeepsItsAccountAndStoresTheName)
{
  const json guest = GuestLogin();
  ASSERT_EQ(guest.value("errCode", -1), 0) << guest.dump();
  const std::string accountId = guest.at("tAccountId").get<std::string>();

  Window().Login();
  // The same button leads to registration for other accounts; the unbound guest as current entry
  // is what turns it into binding.
  Tap("Window/login/normalGroup/gotoRegisterBtn1");
  EXPECT_EQ(Window().State(), UIState::Bind);
  // The guest's name and the password lock must both go, or the player could not enter the new
  // name and password.
  EXPECT_EQ(Account().Text(), "");
  EXPECT_TRUE(Pwd().interactable);
  EXPECT_FALSE(Shown("Window/fields/pwdLock"));

  Type("Window/fields/accountInput", "kim_travels");
  Type("Window/fields/pwdInput", password_);
  Tap("Window/bind/bindBtn");
  const json bound = NextReply();
  ASSERT_EQ(bound.value("errCode", -1), 0) << bound.dump();
  ASSERT_EQ(History().size(), 1u);
  EXPECT_EQ(History()[0].accountId, accountId);
  EXPECT_EQ(History()[0].accountName, "kim_travels");
  EXPECT_EQ(History()[0].pwd, password_);
  EXPECT_TRUE(History()[0].isBind);

  // Bound now: the register button of the login page goes to registration, not binding.
  Window().Login();
  Window().GotoRegisterBtn();
  EXPECT_EQ(Window().State(), UIState::Register);
}

// After a successful change the client still holds the old password, both in the history and in
// the field. Only the next successful login replaces it, so the player has to type the new one
// once.
TEST_F(QuorAccountManagerTest, PasswordChangeKeepsTheOldPasswordInTheHistoryUntilTheNextLogin)
{
  ASSERT_EQ(Register("kim_travels", password_).value("errCode", -1), 0);
  Window().Login();
  Tap("Window/login/changePwdBtn");
  EXPECT_EQ(Window().State(), UIState::ChangePwd);
  EXPECT_FALSE(Shown("Window/login/changePwdBtn"));

  const std::string newPassword = password_ + "-2";
  Type("Window/changePwd/newPwdInput", newPassword);
  Tap("Window/changePwd/ensureChangePwdBtn");
  // A password change sends no login result, so the success text is the sign that the request is
  // done.
  ASSERT_TRUE(WaitFor([&] { return TipsText() == "Quor_changepwdSuccessTips"; })) << TipsText();
  EXPECT_EQ(Window().State(), UIState::Login);
  EXPECT_EQ(History()[0].pwd, password_);
  EXPECT_EQ(Pwd().Text(), password_);

  // The shown old password is refused now; the new one logs in and is stored.
  const std::size_t before = probe_->replies.size();
  Tap("Window/login/normalGroup/loginBtn1");
  WaitRequest();
  EXPECT_EQ(probe_->replies.size(), before);
  Type("Window/fields/pwdInput", newPassword);
  Tap("Window/login/normalGroup/loginBtn1");
  ASSERT_EQ(NextReply().value("errCode", -1), 0);
  EXPECT_EQ(History()[0].pwd, newPassword);

  // Cancelling a change returns to the login page.
  Window().Login();
  Window().OnChangePwdBtn();
  Tap("Window/changePwd/cancelChangePwdBtn");
  EXPECT_EQ(Window().State(), UIState::Login);
}

// There are two separate reasons for a lock: the upper case GUEST prefix, even for a name that is
// not stored, and a stored entry that is a guest or a Facebook login.
TEST_F(QuorAccountManagerTest, TypingAnAccountLocksThePasswordOfGuestsAndFacebookEntries)
{
  QuorSDKData& data = QuorSDKData::Instance();
  // Arguments are id, name, password, bound and Facebook login. Each write goes to the front, so
  // "kim" ends up as the current entry.
  data.WriteHistory(AccountInfo("3", "fb42", "0000", true, true));
  data.WriteHistory(AccountInfo("2", "GUEST2", "0000", false, false));
  data.WriteHistory(AccountInfo("1", "kim", "secret-1", true, false));
  Window().Login();
  struct Case {
    const char* typed;
    bool locked;
  };
  const Case cases[] = {
      {"GUEST77", true},  // not stored, but a guest's name
      {"GUEST2", true},   // a stored guest
      {"fb42", true},     // a stored Facebook entry
      {"kim", false},     // a stored bound account
      {"guest77", false}, // the prefix is upper case
      {"someone", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Gives each case the same start, so that a lock left by the case before cannot make the next
    // one pass.
    Window().OnInputAccount("kim");  // start unlocked
    Type("Window/fields/accountInput", c.typed);
    EXPECT_EQ(Window().IsPwdLocked(), c.locked);
    EXPECT_EQ(Pwd().interactable, !c.locked);
    EXPECT_EQ(Shown("Window/fields/pwdLock"), c.locked);
    // The lock picture and the controls that need a known password exclude each other: with the
    // lock shown, both the show-password toggle and the change button are gone.
    EXPECT_EQ(Shown("Window/fields/showPwdToggle"), !c.locked);
    EXPECT_EQ(Shown("Window/login/changePwdBtn"), !c.locked);
  }
}

// The reminder holds the login result back until the player answers. Cancel and the back key
// release it, while confirm drops it and opens the bind page.
TEST_F(QuorAccountManagerTest, AGuestOfSevenDaysIsRemindedToBindAtEveryLoginOfThatDay)
{
  const json first = GuestLogin();
  ASSERT_EQ(first.value("errCode", -1), 0) << first.dump();
  AccountInfo aged = History()[0];
  // Moves the stored date back by a week: on 10 March the entry would read 3 March. Writing it
  // again replaces the guest's entry, since the account id is the same.
  aged.time = AccountInfo::ShortDate(std::chrono::sys_days(AccountInfo::Today()) - std::chrono::days(7));
  QuorSDKData::Instance().WriteHistory(aged);

  // Cancel completes the login as usual.
  const std::size_t before = probe_->replies.size();
  Window().Login();
  Tap("Window/login/normalGroup/loginBtn1");
  ASSERT_TRUE(WaitFor([&] { return Window().windowsTips->IsShown(); }));
  EXPECT_EQ(Window().windowsTips->infoText->text, "Quor_GuestBindTips");
  // The server has already accepted the login at this point, but nothing may reach the core while
  // the question is open.
  EXPECT_EQ(probe_->replies.size(), before);
  EXPECT_FALSE(Window().IsCanQuit());
  Tap("windowsTips/quitBtn");
  EXPECT_FALSE(Window().windowsTips->IsShown());
  EXPECT_EQ(NextReply().at("tAccountId"), first.at("tAccountId"));
  // The login must keep the old date. With today's date stored instead, the guest would count as
  // new and the second login below would bring no reminder.
  EXPECT_EQ(History()[0].time, aged.time);

  // The same day again: reminded again; confirm opens the bind page and sends nothing.
  Window().Login();
  Tap("Window/login/normalGroup/loginBtn1");
  ASSERT_TRUE(WaitFor([&] { return Window().windowsTips->IsShown(); }));
  // Counted with the dialog open, so it covers a result sent by the confirm tap itself as well as
  // one sent in the frames after it.
  const std::size_t pending = probe_->replies.size();
  Tap("windowsTips/ensureBtn");
  EXPECT_EQ(Window().State(), UIState::Bind);
  EXPECT_TRUE(Window().IsRootShown());
  // Gives a result that is merely late a few frames to show up before the count is compared.
  Frames(3);
  EXPECT_EQ(probe_->replies.size(), pending);

  // Leaving the dialog through the back key also completes the login.
  Window().Login();
  // The guest button this time, not the login button: both ways in lead to the same reminder.
  Tap("Window/login/guestBtn");
  ASSERT_TRUE(WaitFor([&] { return Window().windowsTips->IsShown(); }));
  Window().CloseTop();
  EXPECT_FALSE(Window().windowsTips->IsShown());
  EXPECT_EQ(NextReply().at("tAccountId"), first.at("tAccountId"));
}

// Feeds the window the user text that normally follows a Facebook sign-in, so no Facebook SDK is
// needed. The isFbBind flag decides whether that text is used to log in or to bind.
TEST_F(QuorAccountManagerTest, FacebookLoginAndFacebookBindStoreTheFacebookName)
{
  Window().Login();
  Window().OnFBSdkLoginCallBack(R"({"id":"4242","name":"Kim","token":"tok-1"})");
  const json reply = NextReply();
  ASSERT_EQ(reply.value("errCode", -1), 0) << reply.dump();
  ASSERT_FALSE(History().empty());
  // The stored name is "fb" followed by the id, so 4242 becomes fb4242, while chanelUserId keeps
  // the bare id.
  EXPECT_EQ(History()[0].accountName, "fb4242");
  EXPECT_EQ(QuorSDKData::Instance().chanelUserId, "4242");

  // A guest binds its Facebook user: the next result binds instead of logging in.
  QuorSDKData::Instance().mRecentAccountInfoList.clear();
  const json guest = GuestLogin();
  ASSERT_EQ(guest.value("errCode", -1), 0);
  Window().isFbBind = true;
  Window().OnFBSdkLoginCallBack(R"({"id":"5151","name":"Lee"})");
  // The flag holds for one result and is cleared before the answer comes; left set, the next
  // Facebook login would bind again.
  EXPECT_FALSE(Window().isFbBind);
  const json bound = NextReply();
  ASSERT_EQ(bound.value("errCode", -1), 0) << bound.dump();
  EXPECT_EQ(bound.at("tAccountId"), guest.at("tAccountId"));
  EXPECT_EQ(History()[0].accountName, "fb5151");
  EXPECT_TRUE(History()[0].isFacebookLogin);

  // A user text without an id is refused without a request.
  Window().OnFBSdkLoginCallBack(R"({"name":"nobody"})");
  // Checked with no frame in between: a request would have raised the overlay already.
  EXPECT_FALSE(QuorSDK::QuorLoadingOverlay::IsShown());
}

// Opens the list with two entries and deletes them one at a time. The rows are filled again after
// each deletion, so the remaining entry moves up to row0.
TEST_F(QuorAccountManagerTest, TheHistoryListFitsItsRowsAndDeletingTheLastEntryReturnsToFirstLogin)
{
  QuorSDKData& data = QuorSDKData::Instance();
  data.WriteHistory(AccountInfo("2", "GUEST2", "0000", false, false));
  data.WriteHistory(AccountInfo("1", "kim", "secret-1", true, false));
  Window().Login();
  auto& toggle = *Window().showAccountListToggle;
  auto& holder = *At("Window/fields/historyAccountList/rows").GetComponent<engine::RectSize>();

  toggle.Click();
  EXPECT_TRUE(Shown("Window/fields/historyAccountList"));
  // Rows are 67 high with a gap of 2 between them and none after the last: two rows give 134 + 4 -
  // 2 = 136, one row gives 67 + 2 - 2 = 67.
  EXPECT_FLOAT_EQ(holder.height, 2 * 67 + 2 * 2 - 2);
  EXPECT_TRUE(Shown("Window/fields/historyAccountList/rows/row1"));
  // Rows beyond the number of entries must be hidden, or they would show as empty lines that can
  // be tapped.
  EXPECT_FALSE(Shown("Window/fields/historyAccountList/rows/row2"));
  EXPECT_EQ(At("Window/fields/historyAccountList/rows/row0/rowLoginBtn/Label").GetComponent<engine::Text>()->text,
            "kim");

  Tap("Window/fields/historyAccountList/rows/row0/rowCloseBtn");
  ASSERT_EQ(History().size(), 1u);
  EXPECT_FLOAT_EQ(holder.height, 67);
  EXPECT_EQ(At("Window/fields/historyAccountList/rows/row0/rowLoginBtn/Label").GetComponent<engine::Text>()->text,
            "GUEST2");
  EXPECT_FALSE(Shown("Window/fields/historyAccountList/rows/row1"));

  Tap("Window/fields/historyAccountList/rows/row0/rowCloseBtn");
  EXPECT_TRUE(History().empty());
  EXPECT_FALSE(toggle.isOn);
  EXPECT_FALSE(Shown("Window/fields/historyAccountList"));
  // Deleting the last entry puts the page back to its state before any login: first login group,
  // empty account field and an open password field.
  EXPECT_TRUE(Shown("Window/login/firstLoginGroup"));
  EXPECT_FALSE(Shown("Window/login/normalGroup"));
  EXPECT_EQ(Account().Text(), "");
  EXPECT_FALSE(Window().IsPwdLocked());

  // With no history the list does not open.
  toggle.Click();
  EXPECT_FALSE(toggle.isOn);
  EXPECT_FALSE(Shown("Window/fields/historyAccountList"));
}

// The row uses the stored name and password, so nothing is typed. The newest entry is row0, which
// puts the account registered before the guest in row1.
TEST_F(QuorAccountManagerTest, ARowLogsInWithItsEntry)
{
  ASSERT_EQ(Register("kim_travels", password_).value("errCode", -1), 0);
  const json guest = GuestLogin();  // same device: the registered account is not this guest
  ASSERT_EQ(guest.value("errCode", -1), 0);
  ASSERT_EQ(History().size(), 2u);
  Window().Login();
  Window().showAccountListToggle->Click();
  ASSERT_EQ(At("Window/fields/historyAccountList/rows/row1/rowLoginBtn/Label").GetComponent<engine::Text>()->text,
            "kim_travels");
  Tap("Window/fields/historyAccountList/rows/row1/rowLoginBtn");
  const json reply = NextReply();
  ASSERT_EQ(reply.value("errCode", -1), 0) << reply.dump();
  // A login moves its entry to the front, so the account becomes the one offered at the next
  // opening.
  EXPECT_EQ(History()[0].accountName, "kim_travels");
}

// Raises the layers one after another and takes each down again, so that a change in IsCanQuit()
// can be put down to a single layer. CloseTop() is what the back key triggers.
TEST_F(QuorAccountManagerTest, LayersDecideWhetherTheWindowCanBeLeft)
{
  EXPECT_TRUE(Window().IsCanQuit());
  QuorSDK::QuorLoadingOverlay::Show();
  // The overlay is shown through its static functions, yet the window's own canvas reacts: the
  // window has hooked itself in, which is why the fixture resets those hooks.
  EXPECT_TRUE(Window().loadingCanvas->gameObject().activeSelf());
  EXPECT_FALSE(Window().IsCanQuit());
  QuorSDK::QuorLoadingOverlay::Hide();
  EXPECT_TRUE(Window().IsCanQuit());

  Window().Login();
  EXPECT_FALSE(Window().IsCanQuit());
  Window().CloseTop();
  EXPECT_FALSE(Window().IsRootShown());
  EXPECT_TRUE(Window().IsCanQuit());

  Window().ShowFBGetRewardTips(0);
  EXPECT_EQ(Window().windowsTips->infoText->text, "Quor_FBShareGetRewardTips");
  EXPECT_FALSE(Window().IsCanQuit());
  Window().CloseTop();
  EXPECT_TRUE(Window().IsCanQuit());

  Window().webViewBg->SetActive(true);
  Window().CloseTop();
  EXPECT_FALSE(Window().webViewBg->activeSelf());

  // Payment messages have a canvas and a text of their own, apart from errorTips.
  Window().ShowTipPayCallBack("paid?");
  EXPECT_TRUE(Window().tipsCanvasPayCall->gameObject().activeSelf());
  EXPECT_EQ(Window().errorTipsPayCall->text, "paid?");

  Window().Login();
  Window().CloseLogin();
  EXPECT_FALSE(Window().IsRootShown());
}

// Portrait is chosen only when the height exceeds the width: 720 by 1280 keeps the portrait
// reference, while the square 1000 by 1000 gets the landscape one, 1280 by 720.
TEST_F(QuorAccountManagerTest, ReferenceResolutionFollowsTheScreensOrientation)
{
  struct Case {
    engine::Vector2 screen;
    engine::Vector2 reference;
  };
  const Case cases[] = {{{720, 1280}, {720, 1280}}, {{1280, 720}, {1280, 720}}, {{1000, 1000}, {1280, 720}}};
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.screen);
    Window().ChangeSize();
    EXPECT_FLOAT_EQ(Window().mCanvas->referenceResolution.x, c.reference.x);
    EXPECT_FLOAT_EQ(Window().mCanvas->referenceResolution.y, c.reference.y);
  }
}

// The first part checks the mapping from package name to template, where a name outside the known
// ones gets the plain template. The second part makes a window for a package whose variant is not
// in the test data.
TEST_F(QuorAccountManagerTest, TemplateFollowsThePackageAndFallsBackWhenItsVariantIsMissing)
{
  EXPECT_EQ(QuorAccountManager::TemplateName("com.tessel.kvios"), "QuorAccountManagerNib");
  EXPECT_EQ(QuorAccountManager::TemplateName("com.tessel.kvandroid"), "QuorAccountManagerNib");
  EXPECT_EQ(QuorAccountManager::TemplateName("com.tessel.wenroandroid"), "QuorAccountManagerNib_lumo");
  EXPECT_EQ(QuorAccountManager::TemplateName("com.tessel.wenroios"), "QuorAccountManagerNib_lumo");
  EXPECT_EQ(QuorAccountManager::TemplateName("com.marlow.pql"), "QuorAccountManager");

  // The plugin answers the package name from the settings it was installed with.
  engine::Services::MutableSettings().Override("app.packageName", "com.tessel.kvios");
  engine::bridge::DesktopPlugin::Install(engine::Services::Settings(), engine::Services::GetFolders());
  // Calls Instance() directly instead of the Window() helper: the package name must be set before
  // the window is made, because the template is picked at that moment.
  QuorAccountManager* window = QuorAccountManager::Instance();
  ASSERT_NE(window, nullptr);
  // The object gets the same name whichever template was used, so code that addresses it by name
  // keeps working.
  EXPECT_EQ(window->gameObject().Name(), "QuorAccountManager");
  EXPECT_EQ(QuorAccountManager::Existing(), window);
  EXPECT_EQ(QuorAccountManager::Instance(), window);
  EXPECT_TRUE(log.Contains("no window template QuorAccountManagerNib")) << testing::PrintToString(log.Lines());
  EXPECT_FALSE(window->IsRootShown());
}

// The window reports back by object name, so the test puts its own component on an object called
// SdkBridge and watches for OnInitCallBack there.
TEST_F(QuorAccountManagerTest, InitAnswersTheCoreThroughItsObject)
{
  class InitProbe : public engine::Component {
  public:
    std::string info;
    void OnInitCallBack(const std::string& text) { info = text; }
    const engine::MethodTable& Methods() const override
    {
      static const auto table =
          engine::MethodTable::Of<InitProbe>({}, {{"OnInitCallBack", &InitProbe::OnInitCallBack}});
      return table;
    }
  };
  // The core's own receiver would start the SDK; a bare object stands in for it here.
  QuorSDK::SdkBridge::Instance()->gameObject().SetName("SdkBridgeCore");
  // The rename above has to come first; with two objects of that name the message could go to the
  // wrong one.
  auto* probe = engine::GameObject::Create("SdkBridge")->AddComponent<InitProbe>();
  Window().Init(nullptr);
  Frames(2);
  EXPECT_EQ(probe->info, "success");
}

// The game's side of the SDK, as far as the window's flow reaches it.
class GameSide : public QuorSDK::IQuorSDKCallBack, public QuorSDK::IQuorSDKClickMask {
public:
  // Kept as lists so that a test can wait for the first call as well as read its text.
  std::vector<std::string> inits, logins;
  // Counters rather than flags: they show that the mask was raised exactly once, and allow it to
  // be hidden more than once.
  int maskShown = 0, maskHidden = 0;
  void OnInitCallBack(const std::string& info) override { inits.push_back(info); }
  void OnLoginCallBack(const std::string& info) override { logins.push_back(info); }
  void OnLogoutCallBack(const std::string&) override {}
  void OnExitCallBack(const std::string&) override {}
  void OnFBShareInfoChangedCallBack(const std::string&) override {}
  void ShowUpdate(const std::string&, const std::string&, bool, bool, const std::string&) override {}
  void OnFiveStarInfoChangedCallBack(const std::string&) override {}
  void ShowClickMask() override { ++maskShown; }
  void HideClickMask() override { ++maskHidden; }
};

// The whole route with nothing replaced but the game: the SDK fetches its address, makes the
// window, and passes the window's login result on to the game's callback.
TEST_F(QuorAccountManagerTest, TheSdksLoginRunsThroughTheWindowToTheGame)
{
  // Clears the address set by the fixture, so that the SDK has to get it from the back end by way
  // of sdkBaseUrl.
  QuorSDKData::SetLoginUrl("");
  QuorSDKData::Instance().sdkBaseUrl = backend_->BaseUrl() + "/GetSdkBaseUrl.php";
  GameSide game;
  QuorSDK::SdkBridge& sdk = *QuorSDK::SdkBridge::Instance();
  // One object serves both as the receiver of callbacks and as the click mask.
  sdk.Init(&game, true, QuorSDK::SDKLanguageEnum::English, &game);
  ASSERT_TRUE(WaitFor([&] { return !game.inits.empty(); }));
  // The window was made during Init, so it is looked up, not created; a null here would mean that
  // initialisation had left it out.
  window_ = QuorAccountManager::Existing();
  ASSERT_NE(window_, nullptr);

  sdk.Login();
  EXPECT_EQ(Window().State(), UIState::Login);
  EXPECT_EQ(game.maskShown, 1);
  Tap("Window/login/guestBtn");
  ASSERT_TRUE(WaitFor([&] { return !game.logins.empty(); }));
  const json reply = json::parse(game.logins.back());
  EXPECT_EQ(reply.value("errCode", -1), 0) << reply.dump();
  EXPECT_EQ(QuorSDK::SdkBridge::QuorAccountID(), reply.at("tAccountId").get<std::string>());
  EXPECT_GE(game.maskHidden, 1);
  EXPECT_FALSE(Window().IsRootShown());
}

// Builds the window twice, first without and then with a Facebook app id. Without the button the
// guest button sits in the middle at x = 0; with it, it moves left to -150.
TEST_F(QuorAccountManagerTest, TheFacebookButtonIsShownOnlyWhenFacebookIsInUse)
{
  {
    QuorAccountManager& window = Window();
    EXPECT_FALSE(window.fbLoginBtn->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(window.guestBtn->transform().localPosition.x, 0);
    EXPECT_FLOAT_EQ(window.guestBtn->transform().localPosition.y, -260);  // only x moves
    // The existing window would keep its layout, so it is destroyed at once and the cached pointer
    // is cleared; the next Window() call then makes a new one.
    engine::DestroyImmediate(&window.gameObject());
    window_ = nullptr;
  }
  EXPECT_EQ(QuorAccountManager::Existing(), nullptr);

  // The app id is read as package metadata through the plugin, hence the prefixed key and the new
  // Install() after the setting is changed.
  engine::Services::MutableSettings().Override(std::string(engine::bridge::DesktopPlugin::kMetaDataPrefix) +
                                                   QuorSDK::FBSdkBridge::kAppIdMeta,
                                               "1234567890");
  engine::bridge::DesktopPlugin::Install(engine::Services::Settings(), engine::Services::GetFolders());
  QuorAccountManager& window = Window();
  EXPECT_TRUE(window.fbLoginBtn->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(window.guestBtn->transform().localPosition.x, -150);
}

// A failed connection is not a refused login: the window keeps trying by itself, keeps the overlay
// up and stores nothing until the server answers.
TEST_F(QuorAccountManagerTest, ALoginThatCannotReachTheServerIsTriedAgainUntilItDoes)
{
  const std::string nowhere = "http://127.0.0.1:1/sdk/";
  Window().Login();
  // Changed after the window is open and before the tap, so the first try already goes to a
  // loopback port where the test runs no server.
  QuorSDKData::SetLoginUrl(nowhere);
  Tap("Window/login/guestBtn");
  // Tried again and again, the overlay up all the while: the window still waits for it.
  ASSERT_TRUE(WaitFor([&] { return engine.Http().Reachability().FailuresInARow(nowhere) >= 3; }));
  EXPECT_TRUE(QuorSDK::QuorLoadingOverlay::IsShown());
  EXPECT_FALSE(Window().tipsCanvas->gameObject().activeSelf()) << "the game tells the player, not the window";
  EXPECT_TRUE(Window().IsRootShown());
  EXPECT_TRUE(History().empty());

  // The server is back: the next try gets through, with no tap.
  QuorSDKData::SetLoginUrl(backend_->BaseUrl() + "/sdk/");
  EXPECT_EQ(NextReply().value("errCode", -1), 0);
  EXPECT_FALSE(QuorSDK::QuorLoadingOverlay::IsShown());
}

// Going to another page must cancel the pending login. Otherwise a later try could log the player
// in while they are filling in the registration form.
TEST_F(QuorAccountManagerTest, LeavingTheLoginPageEndsTheTries)
{
  const std::string nowhere = "http://127.0.0.1:1/sdk/";
  Window().Login();
  QuorSDKData::SetLoginUrl(nowhere);
  Type("Window/fields/accountInput", "kim@example.com");
  Type("Window/fields/pwdInput", "abc123");
  Tap("Window/login/firstLoginGroup/loginBtn");
  ASSERT_TRUE(WaitFor([&] { return engine.Http().Reachability().FailuresInARow(nowhere) >= 1; }));
  Window().GotoRegisterBtn();
  // Read after the page change, so that tries made before it do not count against the check.
  const int failures = engine.Http().Reachability().FailuresInARow(nowhere);
  // 225 frames at 45 to the second are five seconds of game time, which leaves room for another
  // try if one were still planned.
  for (int frame = 0; frame < 45 * 5; ++frame) {
    engine.Http().Wait(std::chrono::milliseconds(1));
    Frames(1);
  }
  EXPECT_EQ(engine.Http().Reachability().FailuresInARow(nowhere), failures) << "no further try";
  EXPECT_FALSE(QuorSDK::QuorLoadingOverlay::IsShown());
  EXPECT_TRUE(History().empty());
}

// The toggle switches the field's content type, and DisplayText() follows: "abc" shows as "***"
// until it is switched. Coming back to the login page resets both the type and the toggle, so a
// password is not left readable.
TEST_F(QuorAccountManagerTest, ThePasswordToggleShowsThePasswordAndTheLoginPageMasksItAgain)
{
  Window().Login();
  Type("Window/fields/pwdInput", "abc");
  EXPECT_EQ(Pwd().DisplayText(), "***");
  Window().showPwdToggle->Click();
  EXPECT_EQ(Pwd().contentType, engine::InputField::ContentType::Standard);
  EXPECT_EQ(Pwd().DisplayText(), "abc");
  EXPECT_EQ(Pwd().textComponent->text, "abc");
  Window().GotoLoginBtn();
  EXPECT_EQ(Pwd().contentType, engine::InputField::ContentType::Password);
  EXPECT_FALSE(Window().showPwdToggle->isOn);
}

// A new line must start the fade afresh even after the previous one has ended. The payment and
// Facebook pages are layers too, and the window cannot be left while one is open.
TEST_F(QuorAccountManagerTest, TipsLinesRestartTheirFadeAndThePayAndFacebookPagesHoldTheWindow)
{
  Window().ShowTips("first");
  ASSERT_NE(Window().tipsTween.Get(), nullptr);
  EXPECT_FALSE(Window().tipsTween->isOver);
  // About 4.4 seconds of game time at 45 frames to the second, enough for the fade to run out.
  Frames(200);
  EXPECT_TRUE(Window().tipsTween->isOver);
  Window().ShowTips("second");
  EXPECT_FALSE(Window().tipsTween->isOver);
  EXPECT_EQ(TipsText(), "second");
  ASSERT_NE(Window().tipsTweenPayCall.Get(), nullptr);

  Window().ShowQuorMutiPay(1, 6, "u1", "Kim", "s1", "3", "cb", "extra");
  EXPECT_TRUE(Window().quorMutiPayManager->IsShown());
  EXPECT_FALSE(Window().IsCanQuit());
  Window().CloseTop();
  EXPECT_FALSE(Window().quorMutiPayManager->IsShown());
  EXPECT_TRUE(Window().IsCanQuit());

  Window().ShowFBShare();
  EXPECT_TRUE(Window().quorFBManager->IsShown());
  EXPECT_FALSE(Window().IsCanQuit());
  Window().HideFBShare();
  EXPECT_TRUE(Window().IsCanQuit());
}

// Names such as "registerBtn" are given without their path, so the front end has to find the right
// active object on its own.
TEST_F(QuorAccountManagerTest, ThePlayerCanRegisterFromTheTextFrontEndByBareNames)
{
  Window().Login();
  // Collects what the front end prints, so the text can be searched afterwards; the temporary file
  // disappears when it is closed.
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  TextFrontEnd front(engine, out);
  const std::vector<std::string> lines = {"tap gotoRegisterBtn", "type accountInput kim_travels",
                                         "type pwdInput " + password_, "tap registerBtn"};
  for (const std::string& line : lines) {
    EXPECT_TRUE(front.Run(line)) << line;
  }
  const json reply = NextReply();
  EXPECT_EQ(reply.value("errCode", -1), 0) << reply.dump();
  ASSERT_FALSE(History().empty());
  EXPECT_EQ(History()[0].accountName, "kim_travels");

  // Nothing went wrong on the way: no "no active button" or similar complaint was printed.
  std::rewind(out);
  std::string printed;
  // The character is held as an int, because EOF lies outside the range of character values fgetc
  // returns.
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
    printed.push_back(static_cast<char>(c));
  }
  std::fclose(out);
  EXPECT_EQ(printed.find("no "), std::string::npos) << printed;
}

}  // namespace
