/*
 * Sets up the city's screens against a loopback server and gives tests the means to drive them.
 * The constructor starts the server, points the game at it, installs the tables, builds the UI and
 * attaches a text front end that prints into memory. A test then logs in, sets answers, taps or
 * sends, and runs frames until the reply has been handled. Requests are recorded on the server's
 * threads while the test runs on its own, so the recorded requests and the set answers are shared
 * under one mutex.
 */
#include "CityScreenWorld.h"

#include "ScenePanels.h"

#include <chrono>
#include <cstdlib>

#include "content_formats/XmlTableReader.h"
#include "game/e2e/RecordingProxy.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/input/HitTest.h"
#include "engine/input/TouchInput.h"
#include "engine/io/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/render/ScreenLayout.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "game/content/XmlManager.h"
#include "game/core/GameControl.h"
#include "game/model/LoginData.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetData.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace lumo::test {

namespace {

// Parses a table from the source tree and makes it the one XmlManager holds for that type, so
// tests depend on the contents of data/tables.
void InstallTable(XmlManager::XmlType type, const std::string& name, const std::string& file)
{
  const std::string xml = ReadFile(SourceDir() / "data" / "tables" / file);
  XmlManager::SetTable(type, std::make_shared<content::DataTable>(content::XmlTableReader::Read(name, xml)));
}

}  // namespace

// Names come in the order sent, and a field sent twice appears twice.
std::vector<std::string> ScriptedRequest::FieldNames() const
{
  std::vector<std::string> names;
  for (const auto& field : fields) {
    names.push_back(field.first);
  }
  return names;
}

// Gives the first field of that name. A missing field and one sent empty both give an empty
// string; FieldNames tells them apart.
std::string ScriptedRequest::Field(const std::string& name) const
{
  for (const auto& field : fields) {
    if (field.first == name) {
      return field.second;
    }
  }
  return "";
}

CityScreenWorld::CityScreenWorld()
{
  httplib::Server& http = server_.Server();
  // One request per connection: the engine's client outlives the server here.
  http.set_keep_alive_max_count(1);
  // Takes a POST to any path below the root, so a request to an unexpected path is recorded too
  // instead of failing with a 404. The handler is in place before the server starts.
  http.Post(R"(/.+)", [this](const httplib::Request& request, httplib::Response& response) {
    Record(request, response);
  });
  server_.Start();
  engine.SetHttp(std::make_unique<engine::HttpClient>());
  NetData::basicUrl = server_.Url("");

  engine::Resources::AddFolder(SourceDir() / "data");
  InstallTable(XmlManager::XmlType::itemTemplate, "itemTemplate", "itemTemplate.xml");
  InstallTable(XmlManager::XmlType::language, "language", "language_zh-cn.xml");

  // The managers alone: the root object's start-up never runs.
  engine::GameObject::Create("GameControl")->AddComponent<GameControl>()->StopAllCoroutines();

  // Screen height and manualHeight are both 720, so one UI unit is one pixel.
  engine::Screen::SetSize({1280, 720});
  uiRoot = engine::GameObject::Create("UI Root");
  uiRoot->AddComponent<engine::UIRoot>()->manualHeight = 720;
  camera = engine::GameObject::Create("Camera", uiRoot);
  camera->AddComponent<engine::UICamera>();
  ScenePanels::Make(*camera);

  // The stream owns the growth of this buffer: pointer and length are valid only after a flush or
  // close, and the buffer may move when more is written.
  frontEndOut_ = open_memstream(&frontEndText_, &frontEndLength_);
  frontEnd_ = std::make_unique<TextFrontEnd>(engine, frontEndOut_);
  Frames(1);
}

CityScreenWorld::~CityScreenWorld()
{
  // The order matters: the front end writes to the stream, so it goes first; closing the stream
  // may still update the text pointer, so the buffer is freed last.
  frontEnd_.reset();
  std::fclose(frontEndOut_);
  std::free(frontEndText_);
  // Session and screen size are static and would otherwise carry over into the next test.
  GameUILogin::ResetSession();
  engine::Screen::ResetSize();
}

nlohmann::json CityScreenWorld::LoginReply(int diamonds, const std::map<int, int>& items, const std::vector<int>& bag,
                                           const std::vector<int>& desk, bool travelling)
{
  // Made an array explicitly, so an account that owns nothing sends [] and not null.
  nlohmann::json owned = nlohmann::json::array();
  for (const auto& [id, count] : items) {
    owned.push_back({{"templateId", id}, {"count", count}, {"notReadCount", 0}});
  }
  return {{"errCode", 0},
          {"userID", "u7"},
          {"account",
           {{"id", "7"}, {"session", "sess-7"}, {"diamond", std::to_string(diamonds)}, {"babyName", "Lumo"},
            {"inTravel", travelling ? "1" : "0"}}},
          {"item", owned},
          {"babyBag", {{"items", bag}}},
          {"desk", {{"items", desk}}}};
}

void CityScreenWorld::LogIn(const nlohmann::json& reply)
{
  // The reply goes through text and the game's own parser, as one from the server would. The item
  // table must be installed before InitAfterTable. A second call replaces the player but keeps the
  // recorded requests and set answers.
  GameUILogin::loginData = std::make_shared<LoginData>(LoginData::Parse(reply.dump()));
  NetData::playerData = PlayerData::FromLogin(*GameUILogin::loginData);
  NetData::playerData->InitAfterTable(*GameUILogin::loginData);
}

void CityScreenWorld::Answer(const std::string& path, const std::string& body)
{
  // The body stays in force until it is replaced. The lock is needed because Record may be reading
  // the map on a server thread.
  std::lock_guard lock(mutex_);
  answers_[path] = body;
}

void CityScreenWorld::Record(const httplib::Request& request, httplib::Response& response)
{
  std::string body = R"({"errCode":0})";
  {
    std::lock_guard lock(mutex_);
    // The body as sent: the server's own parameter map loses the order of the fields.
    requests_.push_back({request.target, RecordingProxy::DecodeForm(request.body)});
    // Looked up by path without the query, though the query is recorded: "/A.php?v=1" gets the
    // answer set for "/A.php". The body is copied under the lock, so a later Answer cannot alter
    // it while it is being sent.
    if (const auto answer = answers_.find(request.path); answer != answers_.end()) {
      body = answer->second;
    }
  }
  response.set_content(body, "application/json");
}

std::vector<ScriptedRequest> CityScreenWorld::Requests() const
{
  std::lock_guard lock(mutex_);
  // A copy, so callers can go through it while further requests arrive.
  return requests_;
}

std::vector<ScriptedRequest> CityScreenWorld::RequestsTo(const std::string& path) const
{
  std::vector<ScriptedRequest> found;
  // Requests() takes the lock itself; holding it here as well would deadlock, since the mutex is
  // not recursive. The match is by prefix, so "/Item" would also find "/ItemBuy.php".
  for (const ScriptedRequest& request : Requests()) {
    if (request.target.starts_with(path)) {
      found.push_back(request);
    }
  }
  return found;
}

void CityScreenWorld::RunFrames(int frames)
{
  for (int frame = 0; frame < frames; ++frame) {
    // Gives the server real time to answer; without the wait a frame budget could run out before a
    // reply had come in.
    engine.Http().Wait(std::chrono::milliseconds(2));
    Frames(1);
  }
}

::testing::AssertionResult CityScreenWorld::RunUntil(const std::function<bool()>& done, const std::string& what,
                                                     int frameBudget)
{
  // The condition is tested before each frame, so one that already holds costs none, and once more
  // after the last frame.
  for (int frame = 0; frame < frameBudget; ++frame) {
    if (done()) {
      return ::testing::AssertionSuccess();
    }
    RunFrames(1);
  }
  return done() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "gave up waiting for " << what;
}

::testing::AssertionResult CityScreenWorld::RunUntilAnswered(const std::string& what)
{
  // The request must be under way before this is called: with nothing sent and the panel down, it
  // succeeds at once without running a frame.
  return RunUntil([this] { return !WaitPanelShown() && engine.Http().ActiveCount() == 0; }, what);
}

std::string CityScreenWorld::Command(const std::string& line)
{
  // The flush brings the length up to date before it is noted. If it was 120 and is 150 after the
  // command, the last 30 characters are returned; earlier output stays in the buffer.
  std::fflush(frontEndOut_);
  const std::size_t before = frontEndLength_;
  frontEnd_->Run(line);
  std::fflush(frontEndOut_);
  return std::string(frontEndText_ + before, frontEndLength_ - before);
}

::testing::AssertionResult CityScreenWorld::Tap(const std::string& path)
{
  const std::string printed = Command("tap " + path);
  if (!printed.empty()) {
    return ::testing::AssertionFailure() << printed;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CityScreenWorld::TapObject(engine::GameObject& object)
{
  // Brings the layout up to date with changes made since the last frame, so the tap goes where the
  // object is now.
  engine.UpdateLayout();
  const engine::ScreenLayout::Entry* entry = engine.Layout().Find(object);
  if (entry == nullptr || !entry->touchable) {
    return ::testing::AssertionFailure() << object.Path() << " has no place on the screen";
  }
  const engine::Vector2 centre = entry->touchRect.Centre();
  const engine::HitResult hit = engine::HitTest::At(engine.Layout(), centre);
  // Either match will do: the object may be what receives the touch or what lies on top at that
  // point. It counts as covered when it is neither.
  if (hit.target != &object && hit.topmost != &object) {
    return ::testing::AssertionFailure() << object.Path() << " is covered by "
                                         << (hit.topmost != nullptr ? hit.topmost->Path() : "nothing");
  }
  engine.Touches().PointerDown(0, centre);
  engine.Touches().PointerUp(0, centre);
  // Dispatched here and not by a frame, so the handlers have run on return and no engine time has
  // passed.
  engine.Touches().Dispatch(engine.Layout());
  return ::testing::AssertionSuccess();
}

std::string CityScreenWorld::MessageText()
{
  const ShowMessage* box = ShowMessage::instance();
  // A box that was not created, is hidden or has no label gives an empty string, so old text in a
  // closed box is not mistaken for a message.
  if (box == nullptr || !box->IsShow() || !box->descLabe) {
    return "";
  }
  return box->descLabe->text;
}

bool CityScreenWorld::WaitPanelShown()
{
  const ConnectPanel* wait = ConnectPanel::instance();
  return wait != nullptr && wait->IsShow();
}

}  // namespace lumo::test
