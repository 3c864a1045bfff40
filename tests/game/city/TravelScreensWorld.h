#pragma once
// The screens that follow the pet's journeys (phone, album, start-up tips, share panel) among
// every panel of the game's scenes, under a UI root of 1280x720, every
// data table of the sample content, a logged-in player and a game server on loopback whose
// replies the test chooses per path (a path with no reply set answers status 500). The
// server records every request's path and form fields in order. The root object's managers
// run without the start-up; the clock is virtual and the device time is set by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content_formats/XmlTableReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/device/Screen.h"
#include "engine/io/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "game/content/XmlManager.h"
#include "game/core/GameControl.h"
#include "game/core/TimeManager.h"
#include "game/model/LoginData.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/startup/login/GameUILogin.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "ScenePanels.h"

namespace lumo::test {

struct GameServerPost {
  std::string path;    // without the query
  std::string target;  // as requested: a trailing "?" stays
  std::vector<std::pair<std::string, std::string>> fields;
};

class TravelScreensWorld : public GameFixture {
public:
  // Server seconds the tests start at.
  static constexpr std::int64_t kNow = 1'800'000'000;

  TravelScreensWorld()
  {
    engine::Resources::AddFolder(SourceDir() / "data");
    engine::Screen::SetSize({1280, 720});
    LoadTables();
    StartServer();
    engine.SetHttp(std::make_unique<engine::HttpClient>());
    NetData::basicUrl = server_.Url("");
    TimeManager::SetDeviceClock(static_cast<double>(kNow) * 1000.0);
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>()->StopAllCoroutines();
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->AddComponent<engine::UIRoot>()->manualHeight = 720;
    camera = engine::GameObject::Create("Camera", root);
    camera->AddComponent<engine::UICamera>();
    ScenePanels::Make(*camera);
  }
  ~TravelScreensWorld()
  {
    GameUILogin::ResetSession();
    engine::Screen::ResetSize();
  }

  // A login reply of the player: `extra` members are added to (or replace) a small account.
  static std::string LoginReply(const std::string& account = R"("inTravel":"0")", const std::string& extra = "")
  {
    return R"({"errCode":0,"userID":"41","account":{"id":"41","session":"sess-4141","babyName":"Momo",)"
           R"("diamond":"100",)" +
           account + "}" + (extra.empty() ? "" : "," + extra) + "}";
  }

  // The player of `reply` logged in, the tables' part of the model built.
  void LogIn(const std::string& reply)
  {
    GameUILogin::loginData = std::make_shared<LoginData>(LoginData::Parse(reply));
    NetData::playerData = PlayerData::FromLogin(*GameUILogin::loginData);
    NetData::playerData->InitAfterTable(*GameUILogin::loginData);
  }

  // The model built again from the login panel's current reply, as the reload after a change of
  // the travel flag does.
  void Reload()
  {
    NetData::playerData = PlayerData::FromLogin(*GameUILogin::loginData);
    NetData::playerData->InitAfterTable(*GameUILogin::loginData);
  }

  void Reply(const std::string& path, std::string body)
  {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(body);
  }
  void NoReply(const std::string& path)
  {
    std::lock_guard lock(mutex_);
    replies_.erase(path);
  }
  std::vector<GameServerPost> Posts()
  {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  std::size_t PostCount(const std::string& path)
  {
    std::size_t count = 0;
    for (const GameServerPost& post : Posts()) {
      count += post.path == path ? 1 : 0;
    }
    return count;
  }

  // Frames (with a little real time for the HTTP client) until `done`, at most ten virtual
  // seconds; the failure names what was waited for.
  ::testing::AssertionResult RunUntil(const std::function<bool()>& done, const std::string& what)
  {
    for (int frame = 0; frame < 450; ++frame) {
      if (done()) {
        return ::testing::AssertionSuccess();
      }
      engine.Http().Wait(std::chrono::milliseconds(5));
      Frames(1);
    }
    return ::testing::AssertionFailure() << "gave up waiting for " << what;
  }

  // Virtual seconds pass, frame by frame.
  void Seconds(double seconds)
  {
    const int frames = static_cast<int>(seconds * 45 + 0.5);
    Frames(frames);
  }

  static void InstallTable(XmlManager::XmlType type, const std::string& rows)
  {
    const std::string name(XmlManager::TypeName(type));
    XmlManager::SetTable(type, std::make_shared<content::DataTable>(
                                   content::XmlTableReader::Read(name, "<root>" + rows + "</root>")));
  }

  engine::GameObject* camera = nullptr;

private:
  static void LoadTables()
  {
    for (const auto& file : std::filesystem::directory_iterator(SourceDir() / "data" / "tables")) {
      const std::string stem = file.path().stem().string();
      const auto type = stem == "language_zh-cn" ? std::optional(XmlManager::XmlType::language) : XmlManager::TypeOf(stem);
      if (type) {
        XmlManager::ParseXml(*type, ReadFile(file.path()));
      }
    }
  }

  void StartServer()
  {
    httplib::Server& s = server_.Server();
    s.set_keep_alive_max_count(1);
    s.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // The fields in the order of the body, as the form sent them.
      std::vector<std::pair<std::string, std::string>> fields;
      for (const std::string& part : Split(req.body)) {
        const auto eq = part.find('=');
        const std::string name = httplib::detail::decode_url(part.substr(0, eq), true);
        const std::string value = eq == std::string::npos ? "" : httplib::detail::decode_url(part.substr(eq + 1), true);
        fields.emplace_back(name, value);
      }
      posts_.push_back({req.path, req.target, std::move(fields)});
      const auto reply = replies_.find(req.path);
      if (reply == replies_.end()) {
        res.status = 500;
        return;
      }
      res.set_content(reply->second, "application/json");
    });
    server_.Start();
  }

  static std::vector<std::string> Split(const std::string& body)
  {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= body.size() && !body.empty()) {
      const std::size_t amp = body.find('&', start);
      parts.push_back(body.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
      if (amp == std::string::npos) {
        break;
      }
      start = amp + 1;
    }
    return parts;
  }

  std::mutex mutex_;
  std::map<std::string, std::string> replies_;
  std::vector<GameServerPost> posts_;
  LoopbackHttpServer server_;
};

}  // namespace lumo::test
