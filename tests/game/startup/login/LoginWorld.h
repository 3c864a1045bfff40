#pragma once
// The login scene's world for tests: a fresh client state (GameFixture), the managers on a
// root object whose start-up never runs, the dialogs, the logo panel and the login panel
// made from the package's layouts, and a loopback server that records every form posted
// to it (fields in their order) and answers each path with a reply the test chooses
// (status 200 and "{}" by default). Head tips are recorded as their texts; without a
// language table a tip's text is its id ("-41131").
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/io/Resources.h"
#include "engine/net/HttpClient.h"
#include "game/core/Debuger.h"
#include "game/core/GameControl.h"
#include "game/net/NetData.h"
#include "game/net/NetWorkManager.h"
#include "game/sdk/core/SDKConfig.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/startup/SDKManager.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/framework/UIManager.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"

namespace lumo::test {

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct RecordedPost {
  std::string path;
  FormFields fields;
  std::string target;  // the path as sent, query included

  std::vector<std::string> Names() const
  {
    std::vector<std::string> names;
    for (const auto& field : fields) {
      names.push_back(field.first);
    }
    return names;
  }
  std::string Value(const std::string& name) const
  {
    for (const auto& field : fields) {
      if (field.first == name) {
        return field.second;
      }
    }
    ADD_FAILURE() << path << " has no field " << name;
    return "";
  }
};

// Records the head tips raised while it lives.
class TipRecorder : public engine::Component {
public:
  std::vector<std::string> tips;
  void OnTip(const EventArgs& objs)
  {
    if (objs && !objs->empty()) {
      tips.push_back(std::any_cast<std::string>(objs->at(0)));
    }
  }
};

class LoginWorld : public GameFixture {
public:
  static constexpr const char* kVisitorPassword = "vpw123";
  static constexpr const char* kSdkKey = "test-sdk-key-5150";

  LoginWorld()
  {
    httplib::Server& s = server_.Server();
    // One request per connection, so no kept-alive connection holds a worker at shutdown.
    s.set_keep_alive_max_count(1);
    s.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      posts_.push_back({req.path, Decode(req.body), req.target});
      const auto reply = replies_.find(req.path);
      if (reply == replies_.end()) {
        res.set_content("{}", "application/json");
        return;
      }
      res.status = reply->second.first;
      res.set_content(reply->second.second, "application/json");
    });
    server_.Start();
    engine.SetHttp(std::make_unique<engine::HttpClient>());

    engine::Services::MutableSettings().Override(GameUILogin::kVisitorPasswordSetting, kVisitorPassword);
    engine::Services::MutableSettings().Override(QuorSDK::SDKConfig::kKeySetting, kSdkKey);
    QuorSDK::SDKConfig::ResetInstance();
    QuorSDK::QuorSDKData::ResetInstance();
    QuorSDK::QuorSDKData::SetLoginUrl(server_.Url("/sdk/"));
    GameUILogin::ResetSession();
    SDKManager::isInit = false;
    Debuger::EnableLog = true;
    NetData::basicUrl = server_.Url("");

    engine::Resources::AddFolder(std::filesystem::path(LUMO_SOURCE_DIR) / "data");
    root = engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
    root->StopAllCoroutines();
    for (const char* layout :
         {"layouts/ConnectPanel", "layouts/GameUIMessageBox", "layouts/LogoPanel", "layouts/LoginPanel",
          "layouts/HeadTipsPanel"}) {
      auto panel = engine::Resources::LoadTemplate(layout);
      EXPECT_NE(panel, nullptr) << layout;
      if (panel != nullptr) {
        panel->Instantiate();
      }
    }
    recorder = engine::GameObject::Create("Tips")->AddComponent<TipRecorder>();
    UIManager::instance()->AddEvent(UIManager::MessageInfo::HeadInfo,
                                    eventHandler::Bind(recorder, &TipRecorder::OnTip));
  }
  ~LoginWorld()
  {
    GameUILogin::ResetSession();
    QuorSDK::QuorSDKData::ResetInstance();
    QuorSDK::QuorSDKData::SetLoginUrl("");
    QuorSDK::SDKConfig::ResetInstance();
  }

  void Reply(const std::string& path, const std::string& body, int status = 200)
  {
    std::lock_guard lock(mutex_);
    replies_[path] = {status, body};
  }

  std::vector<RecordedPost> PostsTo(const std::string& path)
  {
    std::lock_guard lock(mutex_);
    std::vector<RecordedPost> found;
    std::copy_if(posts_.begin(), posts_.end(), std::back_inserter(found),
                 [&](const RecordedPost& post) { return post.path == path; });
    return found;
  }

  ::testing::AssertionResult RunUntil(const std::function<bool()>& done, const char* what)
  {
    for (int frame = 0; frame < 3000; ++frame) {
      if (done()) {
        return ::testing::AssertionSuccess();
      }
      engine.Http().Wait(std::chrono::milliseconds(5));
      Frames(1);
    }
    return ::testing::AssertionFailure() << "gave up waiting for " << what;
  }

  // Lets a request that was (wrongly) sent reach the server, for tests that expect none.
  void Settle()
  {
    for (int frame = 0; frame < 30; ++frame) {
      engine.Http().Wait(std::chrono::milliseconds(5));
      Frames(1);
    }
  }

  // Real time passes in frames of a quarter second.
  void Seconds(double seconds)
  {
    for (; seconds > 1e-9; seconds -= 0.25) {
      engine.Advance(std::min(seconds, 0.25));
    }
  }

  int AnalyticsEvents(const std::string& name) const
  {
    std::ifstream in(AnalyticsFile());
    int count = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"type\":\"event\"") != std::string::npos &&
          line.find("\"name\":\"" + name + "\"") != std::string::npos) {
        ++count;
      }
    }
    return count;
  }

  GameUILogin& Panel() { return *GameUILogin::instance(); }
  bool Shown(const char* path) { return Panel().gameObject().FindChild(path)->activeSelf(); }

  GameControl* root = nullptr;
  TipRecorder* recorder = nullptr;

private:
  static int Hex(char c)
  {
    if (c >= '0' && c <= '9') {
      return c - '0';
    }
    return (c | 0x20) - 'a' + 10;
  }
  static std::string Unescape(const std::string& text)
  {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '+') {
        out += ' ';
      } else if (text[i] == '%' && i + 2 < text.size()) {
        out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  }
  // The form body's fields in the order they were sent.
  static FormFields Decode(const std::string& body)
  {
    FormFields fields;
    std::size_t start = 0;
    while (start < body.size()) {
      std::size_t end = body.find('&', start);
      if (end == std::string::npos) {
        end = body.size();
      }
      const std::string pair = body.substr(start, end - start);
      const std::size_t eq = pair.find('=');
      fields.emplace_back(Unescape(pair.substr(0, eq)),
                          eq == std::string::npos ? "" : Unescape(pair.substr(eq + 1)));
      start = end + 1;
    }
    return fields;
  }

  std::mutex mutex_;
  std::vector<RecordedPost> posts_;
  std::map<std::string, std::pair<int, std::string>> replies_;
  LoopbackHttpServer server_;
};

}  // namespace lumo::test
