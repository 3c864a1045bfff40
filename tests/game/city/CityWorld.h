#pragma once
// The main city's world for tests: the login world (root object, wait panel, dialogs, login
// panel, a loopback server that records every form and answers as the test says) plus a UI
// root on a 1280x720 screen holding every other panel of the game's scenes made from the
// package's layouts, a growth table for the clovers (3600 s for level 1, 7200 s for level 2),
// a device clock standing at kNow, and the text front end for touches as a player makes
// them. LogIn makes a player from a login reply, as an accepted login does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content_formats/XmlTableReader.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/io/Resources.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "game/city/GameUIHelp.h"
#include "game/city/GameUIHome.h"
#include "game/city/GameUIPark.h"
#include "game/city/MainCity.h"
#include "game/content/XmlManager.h"
#include "game/core/TimeManager.h"
#include "game/model/LoginData.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetPath.h"
#include "game/play/TextFrontEnd.h"
#include "game/startup/login/LoginWorld.h"
#include "game/ui/dialogs/ShowMessage.h"
#include "ScenePanels.h"

namespace lumo::test {

class CityWorld : public LoginWorld {
public:
  static constexpr std::int64_t kNow = 1'700'000'000;
  static constexpr int kGrowLevel1 = 3600;
  static constexpr int kGrowLevel2 = 7200;

  CityWorld()
  {
    engine::Screen::SetSize({1280, 720});
    engine::GameObject* uiRoot = engine::GameObject::Create("UI Root");
    uiRoot->AddComponent<engine::UIRoot>()->manualHeight = 720;
    camera = engine::GameObject::Create("Camera", uiRoot);
    camera->AddComponent<engine::UICamera>();
    // The login world made these already.
    ScenePanels::Make(*camera, {"ConnectPanel", "GameUIMessageBox", "LogoPanel", "LoginPanel"});
    XmlManager::SetTable(XmlManager::XmlType::constantTemplate,
                         std::make_shared<content::DataTable>(content::XmlTableReader::Read(
                             "constantTemplate", "<root><constantTemplate id=\"103\" value=\"" +
                                                     std::to_string(kGrowLevel1) + "," + std::to_string(kGrowLevel2) +
                                                     "\"/></root>")));
    TimeManager::SetDeviceClock(static_cast<double>(kNow) * 1000.0);
    frontEndOut_ = open_memstream(&frontEndText_, &frontEndLength_);
    frontEnd_ = std::make_unique<TextFrontEnd>(engine, frontEndOut_);
  }
  ~CityWorld()
  {
    frontEnd_.reset();
    std::fclose(frontEndOut_);
    std::free(frontEndText_);
    engine::Screen::ResetSize();
  }

  // A login reply of player 77 ("Lumo" at home, 100 diamonds) with `farm`; `account` members
  // replace the defaults.
  static nlohmann::json LoginReply(const nlohmann::json& farm = nlohmann::json::array(),
                              const nlohmann::json& account = nlohmann::json::object())
  {
    nlohmann::json reply = {{"errCode", 0},
                            {"userID", "77"},
                            {"account",
                             {{"id", "77"},
                              {"session", "city-session-8086"},
                              {"diamond", "100"},
                              {"inTravel", "0"},
                              {"babyName", "Lumo"}}},
                            {"farm", farm},
                            {"diamondAdd", 0}};
    for (const auto& [member, value] : account.items()) {
      reply["account"][member] = value;
    }
    return reply;
  }

  // A clover that started growing `age` seconds before kNow.
  static nlohmann::json Clover(int id, int level, int age)
  {
    return {{"id", id}, {"level", level}, {"farm_time", kNow - age}};
  }

  // The player of `reply` logged in with its tables loaded: the pet at home reading.
  void LogIn(const nlohmann::json& reply = LoginReply())
  {
    GameUILogin::loginData = std::make_shared<LoginData>(LoginData::Parse(reply.dump()));
    NetData::playerData = PlayerData::FromLogin(*GameUILogin::loginData);
    NetData::playerData->lumoState =
        GameUILogin::loginData->account->inTravel == "1" ? LumoState::none : LumoState::kanshu;
    NetData::playerData->tablesApplied = true;
  }

  // Engine time passes in frames of a third of a second, the longest frame the engine
  // counts; no reply is waited for.
  void EngineSeconds(double seconds)
  {
    for (; seconds > 1e-9; seconds -= 1.0 / 3) {
      engine.Advance(std::min(seconds, 1.0 / 3));
    }
  }

  // The text front end's command now; what it printed.
  std::string Command(const std::string& line)
  {
    std::fflush(frontEndOut_);
    const std::size_t before = frontEndLength_;
    frontEnd_->Run(line);
    std::fflush(frontEndOut_);
    return std::string(frontEndText_ + before, frontEndLength_ - before);
  }

  // Frames that take no engine time, until every request sent has been answered and its
  // reply handled: what happens next is timed from now.
  ::testing::AssertionResult Replied(const char* what = "the replies")
  {
    for (int frame = 0; frame < 3000; ++frame) {
      engine.Step();
      if (engine.Http().ActiveCount() == 0) {
        return ::testing::AssertionSuccess();
      }
      engine.Http().Wait(std::chrono::milliseconds(5));
    }
    return ::testing::AssertionFailure() << "gave up waiting for " << what;
  }

  // Whether a request is on its way now.
  bool Sending() { return engine.Http().ActiveCount() > 0; }

  static bool Shown(const std::string& panel)
  {
    const auto shown = UIManager::ShownPanelNames();
    return std::find(shown.begin(), shown.end(), panel) != shown.end();
  }

  MainCity& City() { return *MainCity::instance(); }
  GameUIPark& Park() { return *GameUIPark::instance(); }
  GameUIHome& Home() { return *GameUIHome::instance(); }
  ShowMessage& Message() { return *ShowMessage::instance(); }

  engine::GameObject* camera = nullptr;

private:
  std::FILE* frontEndOut_ = nullptr;
  char* frontEndText_ = nullptr;
  std::size_t frontEndLength_ = 0;
  std::unique_ptr<TextFrontEnd> frontEnd_;
};

}  // namespace lumo::test
