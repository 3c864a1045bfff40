/*
 * Starts the client: Init brings up the other managers, LoadVersion settles which content version
 * the device counts as having, and a coroutine loads the language table and then enables the logo
 * component. LoadVersion comes after SaveManager's Init because it reads and writes stored values.
 * SaveVersion keeps GameData::version and the stored VN entry equal.
 */
#include "game/content/VersionManager.h"

#include <fstream>
#include <iterator>

#include "content_formats/FormatError.h"
#include "content_formats/XmlTableReader.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Services.h"
#include "engine/io/Folders.h"
#include "engine/task/Wait.h"
#include "game/content/DownloadManager.h"
#include "game/content/XmlManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Debuger.h"
#include "game/core/GameData.h"
#include "game/core/InstanceManager.h"
#include "game/core/Logo.h"
#include "game/core/SDKManager.h"
#include "game/core/SaveManager.h"
#include "game/core/TimeManager.h"
#include "game/core/ValueTool.h"
#include "game/net/NetWorkManager.h"

void VersionManager::Init()
{
  Debuger::Log("temporaryCachePath: " + engine::Services::GetFolders().TemporaryCache().string());
  SDKManager::instance()->Init();
  NetWorkManager::instance()->Init();
  AudioManager::instance()->Init();
  TimeManager::instance()->Init();
  SaveManager::instance()->Init();
  InstanceManager::instance()->Init();
  DownloadManager::instance()->Init();
  SDKManager::instance()->SetType(std::to_string(GameData::platformType) + "_Android");
  engine::AnalyticsClient::Current().OnEvent("startGame");
  LoadVersion();
  StartCoroutine(LoadLanguage(), "LoadLanguage");
}

void VersionManager::LoadVersion()
{
  GameData::version = SaveManager::LoadString(VN);
  bool older = GameData::version.empty();
  if (!older) {
    try {
      // Compared through GetCacheVersion and not as text, because as text "1.10.0" would sort
      // before "1.9.0".
      older = ValueTool::GetCacheVersion(GameData::version) < ValueTool::GetCacheVersion(GameData::VERSION_PACKAGE);
    } catch (const content::FormatError& e) {
      // A stored version that cannot be read is treated like none: the package's own applies.
      Debuger::LogError(std::string("stored content version unreadable: ") + e.what());
      older = true;
    }
  }
  // Reached on a first start, after installing a package newer than the stored content, or with an
  // unreadable stored version. A stored version equal to or above the package's is left alone,
  // together with isInit.
  if (older) {
    isInit = false;
    SaveManager::Save("isInit", 0);
    SaveVersion(GameData::VERSION_PACKAGE);
  }
  // Outside the try block: the version here has either been parsed above or is VERSION_PACKAGE, so
  // that constant must keep a form GetCacheVersion accepts.
  GameData::cacheVersion = ValueTool::GetCacheVersion(GameData::version);
  newVersion = GameData::version;
}

void VersionManager::SaveVersion(const std::string& version)
{
  GameData::version = version;
  SaveManager::Save(VN, version);
}

engine::Task VersionManager::LoadLanguage()
{
  std::string text;
  if (SaveManager::ContainString("language")) {
    text = SaveManager::LoadString("language.xml");
  } else {
    const std::string name = XmlManager::GetLanguageTableName();
    const auto file = engine::Services::GetFolders().InPackagedAssets("XML/" + name + ".xml");
    // Without a file the empty path makes the stream fail to open, so one check covers both cases.
    std::ifstream in(file.value_or(std::filesystem::path()), std::ios::binary);
    if (!file || !in) {
      Debuger::Log("Xml下载失败 " + file.value_or(std::filesystem::path("XML/" + name + ".xml")).string());
      co_return;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // An unreadable table is only logged and the logo is still enabled, unlike a missing file, which
  // ends the coroutine above. XmlManager::CheckTable later carries this table over while it
  // reloads the others.
  try {
    XmlManager::SetTable(XmlManager::XmlType::language,
                         std::make_shared<content::DataTable>(content::XmlTableReader::Read("language", text)));
  } catch (const content::FormatError& e) {
    Debuger::LogError(std::string("language table unreadable: ") + e.what());
  }
  if (engine::GameObject* root = engine::GameObject::Find("UI Root")) {
    if (Logo* logo = root->GetComponent<Logo>()) {
      logo->SetEnabled(true);
    }
  }
  co_await engine::NextFrame();
  // The base-URL request and the version check follow here once they exist in this client.
  Debuger::Log("VersionManager: language ready; the version check is not part of this build yet");
}
