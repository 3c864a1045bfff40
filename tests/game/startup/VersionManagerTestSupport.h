#pragma once
// The client's start-up from GameControl through the version step, against a back end on
// loopback: content folders written with the content formats' writers, the client with its
// logo panel, and a frame loop that notes every stage the panel shows.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content_formats/AssetBundleWriter.h"
#include "content_formats/VersionList.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "game/content/DownloadData.h"
#include "game/content/DownloadManager.h"
#include "game/content/XmlManager.h"
#include "game/core/GameControl.h"
#include "game/core/SaveManager.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/VersionManager.h"
#include "support/GameFixture.h"
#include "support/TestSupport.h"

namespace lumo::test {

// A bundle for the content folder: one text asset, so its size is known only once written.
inline std::string BundleBytes(const std::string& name, const std::string& assetText)
{
  content::AssetBundleWriter writer;
  writer.AddAsset(name, content::AssetKind::Text, assetText);
  const std::vector<std::byte> bytes = writer.Write();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct PublishedBundle {
  std::string name;
  std::string bytes;
};

// Writes version folder `number` as the publishing tool lays it out: the bundles that changed
// and their list under `listName` ("Update" or "Version"); returns the list text.
inline std::string PublishFolder(const std::filesystem::path& content, int number,
                                 const std::vector<PublishedBundle>& bundles, const std::string& listName)
{
  const std::filesystem::path folder = content / std::to_string(number) / "Android";
  std::filesystem::create_directories(folder);
  content::VersionList list;
  for (const PublishedBundle& bundle : bundles) {
    WriteFile(folder / (bundle.name + ".assetpk"), bundle.bytes);
    list.Put({bundle.name, static_cast<std::int32_t>(bundle.bytes.size()), number, 0});
  }
  WriteFile(folder / listName, list.ToString());
  return list.ToString();
}

// The client from its root object on: settings pointing at `baseUrl`, the packaged language
// table, the HTTP client, and the bundle store installed before the first frame.
class ClientUnderTest {
public:
  ClientUnderTest(GameFixture& fixture, const std::string& baseUrl) : fixture_(fixture)
  {
    engine::Services::MutableSettings().Override("server.baseUrlTest", baseUrl);
    engine::Services::MutableSettings().Override("server.baseUrlOnline", baseUrl);
    WriteFile(fixture.dir / "assets" / "XML" / (XmlManager::GetLanguageTableName() + ".xml"),
              R"(<root><group><language id="-1201" name="好"/></group></root>)");
    fixture.engine.SetHttp(std::make_unique<engine::HttpClient>());
    DownloadManager::ResetStatics();
  }
  ~ClientUnderTest() { DownloadManager::ResetStatics(); }

  // Creates the root object and the logo panel; the start-up runs from the next frame and
  // fetches into the engine's bundle cache.
  void Start()
  {
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
    panel = engine::GameObject::Create("LogoPanel")->AddComponent<LogoPanel>();
    VersionManager* manager = VersionManager::instance();
    listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    manager->AddEvent(VersionManager::EVENT_VERSIONOK, eventHandler::Bind(listener, &Listener::OnVersionOk));
  }

  // Frames (the HTTP client pumped between them) until `done` or the budget ends.
  bool RunUntil(const std::function<bool()>& done, int frames = 4000)
  {
    for (int frame = 0; frame < frames && !done(); ++frame) {
      fixture_.engine.Http().Wait(std::chrono::milliseconds(2));
      fixture_.Frames(1);
      if (states.empty() || states.back() != panel->nowState) {
        states.push_back(panel->nowState);
      }
    }
    return done();
  }
  bool RunToVersionOk(int frames = 4000)
  {
    return RunUntil([this] { return listener->versionOk > 0; }, frames);
  }

  class Listener : public engine::Component {
  public:
    void OnVersionOk(const EventArgs& objs)
    {
      ++versionOk;
      argsWereEmptyArray = objs.has_value() && objs->empty();
    }
    int versionOk = 0;
    bool argsWereEmptyArray = false;
  };

  LogoPanel* panel = nullptr;
  // The panel's nowState values in the order they were seen (a frame loop's view).
  std::vector<int> states;
  Listener* listener = nullptr;

private:
  GameFixture& fixture_;
};

}  // namespace lumo::test
