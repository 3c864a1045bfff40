#pragma once
// The city's screens on a scripted game server: every panel of the game's scenes made from its
// real template under a 1280x720 UI root; the sample item and language tables; a player model
// from a login reply the test writes; and a loopback server that records every request (path
// as sent, "?" included, and the form fields in order) and answers each path with the body the
// test set (by default an accepted {"errCode":0}). Taps and dumps go through the text front
// end, as a player's would. RunUntil fails naming what it waited for.
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/play/TextFrontEnd.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"

namespace lumo::test {

struct ScriptedRequest {
  std::string target;  // path and query as the client sent them
  std::vector<std::pair<std::string, std::string>> fields;

  std::vector<std::string> FieldNames() const;
  std::string Field(const std::string& name) const;
};

class CityScreenWorld : public GameFixture {
public:
  CityScreenWorld();
  ~CityScreenWorld();
  CityScreenWorld(const CityScreenWorld&) = delete;
  CityScreenWorld& operator=(const CityScreenWorld&) = delete;

  // A login reply of an account at home (inTravel "0") with `diamonds`, owning `items`
  // (template id -> count), with `bag` and `desk` (template ids, once per unit).
  static nlohmann::json LoginReply(int diamonds, const std::map<int, int>& items, const std::vector<int>& bag = {},
                                   const std::vector<int>& desk = {}, bool travelling = false);
  // The player model of that reply, as the login builds it once the tables are loaded.
  void LogIn(const nlohmann::json& reply);

  // The body the server answers `path` with from now on (path without "?").
  void Answer(const std::string& path, const std::string& body);
  std::vector<ScriptedRequest> Requests() const;
  // The requests whose target starts with `path`.
  std::vector<ScriptedRequest> RequestsTo(const std::string& path) const;

  // Frames until `done` holds; a failure naming `what` after the budget.
  ::testing::AssertionResult RunUntil(const std::function<bool()>& done, const std::string& what,
                                      int frameBudget = 3000);
  // Frames until the wait panel is down again and every answer arrived.
  ::testing::AssertionResult RunUntilAnswered(const std::string& what);
  void RunFrames(int frames);

  // The text front end: "tap PATH", "show PATH", ...; what it printed.
  std::string Command(const std::string& line);
  // A tap that must land: the front end printed nothing.
  ::testing::AssertionResult Tap(const std::string& path);
  // A tap at the centre of `object` as laid out now, which must land on it (not covered).
  ::testing::AssertionResult TapObject(engine::GameObject& object);
  // The dump of what `path` shows.
  std::string Show(const std::string& path) { return Command("show " + path); }

  // The message box's text while it is shown, else empty.
  static std::string MessageText();
  static bool WaitPanelShown();

  engine::GameObject* uiRoot = nullptr;
  engine::GameObject* camera = nullptr;

private:
  void Record(const httplib::Request& request, httplib::Response& response);

  LoopbackHttpServer server_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::vector<ScriptedRequest> requests_;
  std::unique_ptr<TextFrontEnd> frontEnd_;
  char* frontEndText_ = nullptr;
  std::size_t frontEndLength_ = 0;
  std::FILE* frontEndOut_ = nullptr;
};

}  // namespace lumo::test
