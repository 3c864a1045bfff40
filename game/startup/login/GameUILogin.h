#pragma once
// The panel of the login scene (object "LoginPanel"). Opening it starts the SDK login;
// an accepted game-server login reply builds the player model, loads the data tables and
// enters the main city (through MainCityLink, which the city plugs in). It also offers the
// visitor login, the register / bind form and the way back to the version screen. The panel
// hides itself when its object is created and waits for the login state's panel list to open
// it.
//
// loginData is the client's snapshot of the server state: the last accepted login or
// refresh reply, kept (static) until the next one or a log-out, whether or not the panel
// still exists. isVisitor stays set once a visitor login was sent.
// Reply handlers are bound to the panel object: a reply that arrives once the panel is
// gone reaches nobody. Failures of the reply's contents are absorbed by the dispatcher.
// A login request (SendLogin) that cannot reach the game server is sent again every
// kLoginRetrySeconds with the wait panel up, until a reply comes or another login is sent; the
// player is told meanwhile (ServerNotice). The request's fields, secrets among them, stay in
// memory only, for as long as it is tried.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "game/core/eventHandler.h"
#include "game/model/LoginData.h"
#include "game/net/NetWorkManager.h"
#include "game/ui/framework/UIBase.h"

class GameUILogin : public UIBase<GameUILogin> {
public:
  static constexpr const char* kRootLoginName = "LoginSDK";
  static constexpr const char* kMainCameraName = "Main Camera";
  // The build setting of the password shared by every visitor account (a secret).
  static constexpr const char* kVisitorPasswordSetting = "game.visitorPassword";
  static constexpr float kLoginRetrySeconds = 2;
  static constexpr float kLoginRepeatSeconds = 1.0f;
  static constexpr std::size_t kMinPassword = 6;
  static constexpr std::size_t kMaxPassword = 12;
  static constexpr std::size_t kMinName = 6;
  // Language ids of the texts and head tips of this panel.
  static constexpr int kVersionTextId = -40654;
  static constexpr int kTipPasswordsDiffer = -41131;
  static constexpr int kTipLength = -41132;
  static constexpr int kTipFormat = -41133;
  static constexpr int kTipRefusedForm = -41129;
  static constexpr int kTipRefusedName = -41128;
  static constexpr int kTipRegistered = -41127;
  static constexpr int kVisitorTitleId = -20129;
  static constexpr int kVisitorNoticeId = -41165;

  engine::Ref<engine::UILabel> versionLabel;
  static inline std::shared_ptr<LoginData> loginData;
  engine::Ref<engine::GameObject> cameraMain;
  engine::Ref<engine::GameObject> rootFun;
  engine::Ref<engine::GameObject> rootLogin;
  engine::Ref<engine::GameObject> rootEnter;
  float saveTime = 0;
  static inline bool isVisitor = false;
  engine::Ref<engine::UIInput> LUN;
  engine::Ref<engine::UIInput> LPW;
  engine::Ref<engine::UIInput> RUN;
  engine::Ref<engine::UIInput> RPW;
  engine::Ref<engine::UIInput> RPWS;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void ButtonOpen() override;
  void ButtonClose() override;
  void ClearData() override {}
  void Login();
  void ButtonBack();
  void OpenRegist(bool bind);
  void CloseRegist();
  void Regist(const std::string& name);
  // Button forms of the operations that take an argument.
  void OpenRegister() { OpenRegist(false); }
  void RegistReg() { Regist("Reg"); }
  void RegistBind() { Regist("Bind"); }
  void LoginAuto();
  void LoginAutoJudge(bool b);
  void ButtonLogin();
  void ReLoadData();
  void ButtonInGame();
  void ButtonVersion();
  void OpenNotice() {}
  void SendPlayerInfo() {}
  void EnterGame_CallBack(const EventArgs& /*objs*/) {}

  // Whether the login view ("LoginSDK") is up; false without a panel.
  static bool IsLogin();
  // The game server's login reply (event -10004 on the network manager).
  void LoginReceive(const EventArgs& objs);
  void RegistReceive(const EventArgs& objs);
  void OnLoadXMLSuccess(const EventArgs& objs);
  // The handler to register for the login reply: LoginReceive of the live panel. Throws
  // std::logic_error when no login panel exists (the reply would reach nobody).
  static eventHandler LoginReceiveHandler();
  // Opens the wait panel and sends a login request whose reply LoginReceive of the live panel
  // handles (std::logic_error without a panel, nothing sent); tried again while unreached.
  static void SendLogin(const std::string& url, NetWorkManager::Parameters fields);
  void RetryLogin();

  // The head tip the register form's checks give, in their order; none when it may be sent.
  static std::optional<int> CheckRegister(const std::string& name, const std::string& password,
                                          const std::string& repeated);
  // The saved flag of the visitor notice for a day of the month (1 to 31).
  static std::string VisitorTipKey(int dayOfMonth);
  // The day of the month of the game clock's device time, in the local time zone.
  static int LocalDayOfMonth();
  // The build's visitor password, made a log secret; empty (with an error line) when unset.
  static std::string VisitorPassword();

  // Back to a fresh process: no snapshot, no visitor (tests).
  static void ResetSession();

  const engine::MethodTable& Methods() const override;

private:
  // The player model from loginData, then the table load and the role report; with
  // resetPanels the panels of the main state open first (a reload).
  void EnterWithLoginData(bool resetPanels);
  void SetChildActive(const char* path, bool value);
  void SendPendingLogin();

  struct PendingLogin {
    std::string url;
    NetWorkManager::Parameters fields;
  };
  // The login request sent last, until its reply came.
  std::optional<PendingLogin> pendingLogin_;
};
