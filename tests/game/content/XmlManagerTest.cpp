/*
 * Runs XmlManager through its whole load: from an archive stored on the device or fetched from a
 * loopback HTTP server, to parsed tables, lookups and the ready event. A typical test packs
 * entries into an archive, stores or serves it under a version id, calls Init and runs frames
 * until the listener has counted the event. NetData::table_version_id, DownServer, loadFinish and
 * the current device info are static state shared between tests, so the fixture's destructor
 * resets them. The remaining tests call the static lookups, the retry delay and the language
 * choice directly, without a load.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/LogCapture.h"
#include "content_formats/FormatError.h"
#include "content_formats/TableArchive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceInfo.h"
#include "engine/net/HttpClient.h"
#include "game/content/DownloadData.h"
#include "game/content/XmlManager.h"
#include "game/core/GameControl.h"
#include "game/core/SaveManager.h"
#include "game/net/NetData.h"
#include "game/startup/LogoPanel.h"
#include "game/ui/framework/UIManager.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "tools/publisher/SigningKey.h"

namespace {

using Type = XmlManager::XmlType;
using Entry = content::TableArchive::Entry;

// Counts the ready events and keeps every head tip shown.
class Listener : public engine::Component {
public:
  int ready = 0;
  std::vector<std::string> tips;
  void OnReady(const EventArgs&) { ++ready; }
  void OnHead(const EventArgs& args)
  {
    // An event with no arguments is kept as an empty string, so the size of tips still counts
    // every event. A first argument that is not a std::string makes any_cast throw.
    tips.push_back(args && !args->empty() ? std::any_cast<std::string>(args->front()) : std::string());
  }
};

// The content server: serves the archives it holds at "/XML/<id>.zip" (however many
// slashes lead), and fails the first `failures` requests.
class ContentServer {
public:
  ContentServer()
  {
    // DownServer ends in a slash and the manager's path starts with one, so requests arrive as
    // "//XML/v2.zip"; the pattern accepts that, and its group yields "v2.zip", the key into files.
    server.Server().Get(R"(/+XML/(.*))", [this](const httplib::Request& request, httplib::Response& reply) {
      std::lock_guard lock(mutex);
      // Recorded before the outcome is known, so refused requests count as well: two failures and
      // a success give three paths.
      paths.push_back(request.path);
      const auto found = files.find(request.matches[1].str());
      if (failures > 0 || found == files.end()) {
        failures = failures > 0 ? failures - 1 : 0;
        // An unknown name answers 404 even while failures remain, and uses one of them up; a known
        // name answers 500 until they are spent.
        reply.status = found == files.end() ? 404 : 500;
        return;
      }
      reply.set_content(found->second, "application/octet-stream");
    });
    server.Start();
  }
  void Put(const std::string& name, const std::string& body)
  {
    std::lock_guard lock(mutex);
    files[name] = body;
  }
  std::vector<std::string> Paths()
  {
    std::lock_guard lock(mutex);
    return paths;
  }

  lumo::test::LoopbackHttpServer server;
  std::mutex mutex;
  std::map<std::string, std::string> files;
  std::vector<std::string> paths;
  int failures = 0;
};

// Builds one table row: Row("Dialog", 1, "name=\"x\"") gives <Dialog id="1" name="x"/>. The
// columns go in as raw attribute text without escaping, so the caller must pass well-formed XML
// attributes.
std::string Row(const std::string& element, int key, const std::string& columns)
{
  return "<" + element + " id=\"" + std::to_string(key) + "\" " + columns + "/>";
}

// Every table but the language one, each with one row whose "name" says which table it is.
std::vector<Entry> GameTables()
{
  std::vector<Entry> entries;
  // Type 0 is the language table, which tests add themselves through Language. Type i therefore
  // lands at index i - 1, and the entries[3] used for broken archives is type 4.
  for (int i = 1; i < XmlManager::kTypeCount; ++i) {
    const std::string name(XmlManager::TypeName(static_cast<Type>(i)));
    entries.push_back({name, "<root>" + Row(name, 1, "name=\"" + name + "\"") + "</root>"});
  }
  return entries;
}

// The entry name says which language the table is for, while the row element is "language" in all
// of them. The row sits inside a group element, so loading must also find rows nested below the
// root's children.
Entry Language(const std::string& entryName, const std::string& text)
{
  return {entryName, "<root><group>" + Row("language", -1201, "name=\"" + text + "\"") + "</group></root>"};
}

std::string Pack(const std::vector<Entry>& entries)
{
  const std::vector<std::byte> bytes = content::TableArchive::Write(entries);
  // Built from pointer and length, so zero bytes inside the archive do not cut the string short.
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct XmlManagerTest : ::testing::Test, lumo::test::GameFixture {
  // The device info is copied first, so the destructor can put it back after tests that call
  // SetCurrent.
  XmlManagerTest() : device(engine::DeviceInfo::Current())
  {
    // With languageEnum 2 the manager picks language_en-ww, which is why the archives meant to
    // load completely contain that table.
    lumo::test::WriteFile(dir / "assets" / "Config.txt", R"({"forceLoginServerEnum": 2, "languageEnum": 2})");
    auto* control = engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
    control->StopAllCoroutines();  // the start-up sequence is not under test
    listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    manager = XmlManager::instance();
    manager->AddEvent(XmlManager::EVENT_XML_DONE, eventHandler::Bind(listener, &Listener::OnReady));
    UIManager::instance()->AddEvent(UIManager::MessageInfo::HeadInfo,
                                    eventHandler::Bind(listener, &Listener::OnHead));
    NetData::table_version_id = "v1";
  }
  ~XmlManagerTest() override
  {
    engine::DeviceInfo::SetCurrent(device);
    NetData::table_version_id.clear();
    DownloadData::DownServer.clear();
    XmlManager::loadFinish = false;
  }

  std::filesystem::path ArchiveFile() const { return dir / "data" / XmlManager::kArchiveFile; }

  // The archive already on the device as table version `id`.
  void Stored(const std::string& id, const std::string& archive)
  {
    lumo::test::WriteFile(ArchiveFile(), archive);
    // Init weighs this saved id against NetData::table_version_id. When both are "v1" the file on
    // the device is used; saved "v1" against wanted "v2" leads to a download.
    SaveManager::Save(XmlManager::kVersionKey, id);
  }

  ContentServer& Server()
  {
    // The server and the HTTP client are made on the first call, so tests without a network have
    // no client and RunUntil skips the wait. Later calls return the same server with its recorded
    // paths.
    if (!content) {
      content = std::make_unique<ContentServer>();
      engine.SetHttp(std::make_unique<engine::HttpClient>());
      DownloadData::DownServer = content->server.Url("/");
    }
    return *content;
  }

  // Runs frames (pumping HTTP when there is a client) until `done` or the frame budget ends.
  template <class Done>
  bool RunUntil(Done done, int frames = 3000)
  {
    // The condition is tested before each frame and once more on return. After n frames it has
    // therefore been called n + 2 times when it succeeds, which matters to a condition that counts
    // its own calls.
    for (int frame = 0; frame < frames && !done(); ++frame) {
      if (engine.HasHttp()) {
        // Gives a transfer some real time in each frame; otherwise the frame budget could be spent
        // before a reply arrives.
        engine.Http().Wait(std::chrono::milliseconds(2));
      }
      Frames(1);
    }
    return done();
  }

  std::optional<std::string> Cell(Type type, int key)
  {
    return XmlManager::GetValue(type, key, "name", false);
  }

  engine::DeviceInfo device;
  Listener* listener;
  XmlManager* manager;
  std::unique_ptr<ContentServer> content;
};

TEST_F(XmlManagerTest, StoredArchiveLoadsOneTablePerFrameAndOnlyTheConfiguredLanguage)
{
  std::vector<Entry> entries = GameTables();
  // The entries to be skipped are put in the middle, so tables must still load after them. The
  // text of "readme" is not well-formed XML, so the load can complete only if that entry is passed
  // over unparsed.
  entries.insert(entries.begin() + 2, Language("language_zh-cn", "中文"));
  entries.insert(entries.begin() + 4, {"readme", "<not a table"});
  entries.push_back(Language("language_en-ww", "English"));
  Stored("v1", Pack(entries));
  // Created before Init, because the checks at the end read the state and the progress that the
  // load leaves on the panel.
  auto* panel = engine::GameObject::Create("LogoPanel")->AddComponent<LogoPanel>();

  manager->Init();
  // Init has only started the load here; the event is raised in a later frame.
  EXPECT_EQ(listener->ready, 0);
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return ++frames, listener->ready > 0; }));
  EXPECT_GE(frames, static_cast<int>(entries.size())) << "one archive entry per frame";
  EXPECT_EQ(listener->ready, 1);
  EXPECT_TRUE(XmlManager::loadFinish);
  EXPECT_EQ(manager->nowCount, 8) << "the other language and the unknown entry are not counted";
  EXPECT_EQ(Cell(Type::language, -1201), "English");
  EXPECT_EQ(Cell(Type::Dialog, 1), "Dialog");
  EXPECT_EQ(panel->nowState, 6);
  EXPECT_FLOAT_EQ(panel->maxf, 8.0f / 1024);
  EXPECT_TRUE(log.Contains("版本为最新版本，无需更新"));
  EXPECT_TRUE(listener->tips.empty());
}

TEST_F(XmlManagerTest, SecondInitWithTheSameIdIsReadyBeforeItReturns)
{
  std::vector<Entry> entries = GameTables();
  entries.push_back(Language("language_en-ww", "English"));
  Stored("v1", Pack(entries));
  manager->Init();
  ASSERT_TRUE(RunUntil([&] { return listener->ready > 0; }));
  // The address is kept because a second parse would put a new table in place of this one. An
  // equal pointer after the second Init shows that the loaded table was reused.
  const content::DataTable* before = XmlManager::GetTable(Type::itemTemplate);

  manager->Init();
  EXPECT_EQ(listener->ready, 2) << "raised inside Init";
  EXPECT_TRUE(XmlManager::loadFinish);
  EXPECT_EQ(XmlManager::GetTable(Type::itemTemplate), before) << "nothing parsed again";
}

TEST_F(XmlManagerTest, MissingTablesDeleteTheArchiveAndAreNamed)
{
  std::vector<Entry> entries;
  for (const Entry& entry : GameTables()) {
    if (entry.name != "Dialog" && entry.name != "iphonex") {
      entries.push_back(entry);
    }
  }
  entries.push_back(Language("language_en-ww", "English"));
  Stored("v0", Pack(entries));
  // Wanted and stored id are both "v0", so the archive is read from the device. This test starts
  // no server, so no replacement can arrive and ready has to stay 0.
  NetData::table_version_id = "v0";
  manager->Init();
  // Waits for the deletion, since the ready event is not expected to come. The extra frames that
  // follow would reveal an event raised late.
  RunUntil([&] { return !std::filesystem::exists(ArchiveFile()); });
  Frames(3);

  EXPECT_EQ(listener->ready, 0);
  EXPECT_FALSE(XmlManager::loadFinish);
  EXPECT_FALSE(std::filesystem::exists(ArchiveFile()));
  const std::vector<std::string> errors = log.Errors();
  const auto at = std::find_if(errors.begin(), errors.end(), [](const std::string& line) {
    return line.find("表格数量不一致") != std::string::npos;
  });
  ASSERT_NE(at, errors.end());
  // The count mismatch line is followed by one line per absent table, so at[1] and at[2] must
  // exist before they are read. iphonex comes first because the order is that of the table types,
  // not that of the filter above.
  ASSERT_GE(errors.end() - at, 3);
  EXPECT_NE(at[1].find("iphonex"), std::string::npos) << "in table order";
  EXPECT_NE(at[2].find("Dialog"), std::string::npos);
  EXPECT_EQ(listener->tips.size(), 1u) << "the player is told";
}

TEST_F(XmlManagerTest, NewVersionIsDownloadedStoredAndRemembered)
{
  std::vector<Entry> entries = GameTables();
  entries.push_back(Language("language_en-ww", "English"));
  Server().Put("v2.zip", Pack(entries));
  // The first two requests get a 500 and the third gets the archive, which makes the three paths
  // checked below.
  Server().failures = 2;
  // Puts an older text under key -1201, so reading "English" afterwards proves that the download
  // replaced the language table.
  XmlManager::ParseXml(Type::language, Language("language", "kept").content);
  // The stored bytes are no archive and their id differs from the wanted one, so a completed load
  // must come from the server.
  Stored("v1", "an older archive");
  NetData::table_version_id = "v2";

  manager->Init();
  ASSERT_TRUE(RunUntil([&] { return listener->ready > 0; }));
  EXPECT_EQ(SaveManager::LoadString(XmlManager::kVersionKey), "v2");
  EXPECT_EQ(Cell(Type::language, -1201), "English");
  EXPECT_TRUE(std::filesystem::exists(ArchiveFile()));
  const std::vector<std::string> paths = Server().Paths();
  ASSERT_EQ(paths.size(), 3u) << "two failures, then the archive";
  EXPECT_EQ(paths.back(), "//XML/v2.zip");
  EXPECT_TRUE(log.Contains("uwb : " + DownloadData::DownServer + "/XML/v2.zip"));
  EXPECT_TRUE(log.Contains("没有找到版本更新文件！ "));
}

TEST_F(XmlManagerTest, RetriesWaitLongerUpToAFewSeconds)
{
  // The delay doubles from a quarter of a second: the fifth is 0.25 * 2 * 2 * 2 * 2 = 4.0, which
  // is also the ceiling. Attempt 500 checks that long runs of failures stay at that ceiling.
  EXPECT_EQ(XmlManager::RetryDelay(1), 0.25);
  EXPECT_EQ(XmlManager::RetryDelay(2), 0.5);
  EXPECT_EQ(XmlManager::RetryDelay(5), 4.0);
  EXPECT_EQ(XmlManager::RetryDelay(500), 4.0);
}

TEST_F(XmlManagerTest, TestModeWithoutVersionFileUsesTheStoredIdEvenWhenEmpty)
{
  // In this mode the table id comes from the server's Version file, not from the "v1" the fixture
  // has set.
  Config::Instance().jsConfig.forceLoginServerEnum = ForceLoginServerEnum::ForceLoginServerEnumChinaTest;
  // Starts the server with nothing on it, so every request is answered with 404.
  Server();
  manager->Init();
  RunUntil([&] { return Server().Paths().size() >= 2; });
  const std::vector<std::string> paths = Server().Paths();
  ASSERT_GE(paths.size(), 2u);
  EXPECT_EQ(paths[0], "//XML/Version");
  // Nothing was stored, so the fallback id is empty and the archive name shrinks to ".zip". The
  // empty id also replaces the fixture's "v1" in NetData.
  EXPECT_EQ(paths[1], "//XML/.zip");
  EXPECT_TRUE(NetData::table_version_id.empty());
  EXPECT_TRUE(log.Contains("没有找到版本更新文件！ "));
}

TEST_F(XmlManagerTest, TestModeTakesAVersionFileWithALineEnd)
{
  Config::Instance().jsConfig.forceLoginServerEnum = ForceLoginServerEnum::ForceLoginServerEnumChinaTest;
  std::vector<Entry> entries = GameTables();
  entries.push_back(Language("language_en-ww", "English"));
  // The line end must be dropped from the id before it is used, or it would end up in the
  // archive's path and in the saved version.
  Server().Put("Version", "v3\r\n");
  Server().Put("v3.zip", Pack(entries));
  manager->Init();
  ASSERT_TRUE(RunUntil([&] { return listener->ready > 0; }));
  EXPECT_EQ(NetData::table_version_id, "v3");
  EXPECT_EQ(Server().Paths().back(), "//XML/v3.zip");
  EXPECT_EQ(SaveManager::LoadString(XmlManager::kVersionKey), "v3");
}

// With the build's content key the table version file counts only with its signature: one
// without it is treated like a failed download (the stored id stays in use). So does the
// archive it names.
TEST_F(XmlManagerTest, TestModeTakesTheVersionFileOnlyWithTheBuildsSignature)
{
  Config::Instance().jsConfig.forceLoginServerEnum = ForceLoginServerEnum::ForceLoginServerEnumChinaTest;
  const publisher::SigningKey key = publisher::SigningKey::Generate();
  // Setting a public key turns the signature check on. A signature is served beside its file,
  // under the file's name plus ".sig".
  engine::Services::MutableSettings().Override("update.publicKey", key.PublicKey().ToHex());
  std::vector<Entry> entries = GameTables();
  entries.push_back(Language("language_en-ww", "English"));
  Stored("v1", Pack(entries));
  Server().Put("Version", "v3\n");
  Server().Put("v3.zip", Pack(entries));
  manager->Init();
  ASSERT_TRUE(RunUntil([&] { return listener->ready > 0; }));
  // The refused Version file leaves the stored id in force, and the matching archive on the device
  // completes the load.
  EXPECT_EQ(NetData::table_version_id, "v1");
  EXPECT_TRUE(log.Contains("its signature is missing")) << "refused, and why";

  // A properly made signature from a different key, so the refusal here is about who signed and
  // not about a missing file. The signed text is the file as served, line end included.
  Server().Put("Version.sig", publisher::SigningKey::Generate().Sign("v3\n"));
  manager->Init();
  // ready is not reset between the Init calls, so each stage waits for the count to pass the
  // previous one.
  ASSERT_TRUE(RunUntil([&] { return listener->ready > 1; }));
  EXPECT_EQ(NetData::table_version_id, "v1") << "signed with another key";

  // The archive it names counts only with its own signature: fetched, refused, fetched again.
  Server().Put("Version.sig", key.Sign("v3\n"));
  manager->Init();
  ASSERT_TRUE(RunUntil([&] { return log.Contains("table archive refused, its signature is missing"); }));
  EXPECT_EQ(listener->ready, 2);
  EXPECT_EQ(NetData::table_version_id, "v3");
  // The wanted id moves to "v3" as soon as the Version file is accepted, but the saved id follows
  // only when the archive has been accepted too. Until then the device still records the version
  // it really holds.
  EXPECT_EQ(SaveManager::LoadString(XmlManager::kVersionKey), "v1");
  // No new Init is needed, because the manager keeps fetching after the refusal. Packing the same
  // entries again must give identical bytes, since the signature is made over this second packing.
  Server().Put("v3.zip.sig", key.Sign(Pack(entries)));
  ASSERT_TRUE(RunUntil([&] { return listener->ready > 2; }));
  EXPECT_EQ(SaveManager::LoadString(XmlManager::kVersionKey), "v3");
}

// A broken archive on the device, or a bad table in it: it is deleted, the failure named,
// the player told, and the archive fetched again until the load completes.
TEST_F(XmlManagerTest, BrokenArchivesAreFetchedAgain)
{
  std::vector<Entry> good = GameTables();
  good.push_back(Language("language_en-ww", "English"));
  const std::string packed = Pack(good);
  const auto withItems = [&](const std::string& items) {
    std::vector<Entry> entries = good;
    entries[3].content = items;  // itemTemplate
    return Pack(entries);
  };
  struct Case {
    const char* what;
    std::string archive;
    const char* logged;
  };
  // The first three cases keep the archive whole and spoil the itemTemplate table inside it, so
  // the log line concerns that table. The last three damage the archive itself, and the log names
  // the archive instead.
  const std::vector<Case> cases = {
      {"malformed XML", withItems("<root><itemTemplate id=\"1\" name=\"x\"></root>"), "table itemTemplate"},
      {"key not an integer", withItems("<itemTemplate id=\"1x\" name=\"x\"/>"),
       "is not a decimal 32-bit integer"},
      {"same key twice", withItems("<r><itemTemplate id=\"1\"/><itemTemplate id=\"1\"/></r>"),
       "appears twice"},
      {"truncated archive", packed.substr(0, packed.size() / 2), "the table archive"},
      {"corrupt zlib data", std::string(packed.size(), '\x5a'), "the table archive"},
      // A whole zlib stream of no bytes: not even the empty name that closes an archive.
      {"no closing name", std::string("x\x9c\x03\x00\x00\x00\x00\x01", 8), "the table archive"},
  };
  Server().Put("v1.zip", packed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stored("v1", c.archive);
    listener->ready = 0;
    listener->tips.clear();
    // The id is "v1" in every case, so without this reset Init would take the tables as already
    // loaded and raise the event at once, leaving the broken archive unread.
    manager->isLoaded = false;
    // Paths accumulate over the cases, so each case compares with the count at its own start.
    const std::size_t requests = Server().Paths().size();

    manager->Init();
    ASSERT_TRUE(RunUntil([&] { return listener->ready > 0; }));
    EXPECT_TRUE(log.Contains("表格加载失败"));
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(listener->tips.size(), 1u);
    EXPECT_EQ(Server().Paths().size(), requests + 1) << "fetched again once";
    EXPECT_EQ(Cell(Type::itemTemplate, 1), "itemTemplate");
  }
}

TEST_F(XmlManagerTest, LookupsAnswerNoneWithTheirLogLines)
{
  // Loads itemTemplate and leaves Dialog without a table, which gives the two kinds of miss
  // checked below: a missing row and a missing table.
  XmlManager::ParseXml(Type::itemTemplate, R"(<r><itemTemplate id="1001" type="2" price="30"/></r>)");
  const content::DataRow* row = XmlManager::GetRow(Type::itemTemplate, 1001);
  ASSERT_NE(row, nullptr);
  // Two columns, type and price: the id attribute becomes the row's key and is not stored as a
  // column.
  EXPECT_EQ(row->Size(), 2u);
  EXPECT_EQ(XmlManager::GetValue(Type::itemTemplate, 1001, "price"), "30");

  struct Case {
    Type type;
    int key;
    bool isLogError;
    std::vector<std::string> errors;
  };
  // The flag controls the "is null" line alone. A missing row in a loaded table logs "not contain
  // id" either way, while a missing table with the flag off logs nothing.
  const std::vector<Case> rows = {
      {Type::itemTemplate, 7, true, {"itemTemplatenot contain id :7", "类型:itemTemplate,key:7 is null"}},
      {Type::itemTemplate, 7, false, {"itemTemplatenot contain id :7"}},
      {Type::Dialog, 7, true, {"类型:Dialog,key:7 is null"}},
      {Type::Dialog, 7, false, {}},
  };
  for (const Case& c : rows) {
    // A fresh capture for each case, so the comparison sees the lines of this one lookup.
    base::LogCapture lines;
    EXPECT_EQ(XmlManager::GetRow(c.type, c.key, c.isLogError), nullptr);
    EXPECT_EQ(lines.Errors(), c.errors);
  }

  base::LogCapture lines;
  EXPECT_EQ(XmlManager::GetValue(Type::itemTemplate, 1001, "id"), std::nullopt) << "the key is not a column";
  EXPECT_EQ(XmlManager::GetValue(Type::Dialog, 1, "name", false), std::nullopt);
  // The single line comes from the "id" lookup; the Dialog lookup, with its flag off, adds none.
  EXPECT_EQ(lines.Lines(), std::vector<std::string>{"no find Value:itemTemplate,1001,id"});
  EXPECT_TRUE(lines.Errors().empty()) << "a warning, not an error";
  EXPECT_EQ(XmlManager::GetTable(Type::Dialog), nullptr);
}

TEST_F(XmlManagerTest, BadDocumentThrowsAndKeepsTheTable)
{
  // The root element is itself the row here, so a document needs no wrapper around a single row.
  XmlManager::ParseXml(Type::Dialog, R"(<Dialog id="1" name="old"/>)");
  // "one" is not an integer, so the parse throws, and the row loaded before must still answer with
  // "old".
  EXPECT_THROW(XmlManager::ParseXml(Type::Dialog, R"(<Dialog id="one" name="new"/>)"), content::FormatError);
  EXPECT_EQ(Cell(Type::Dialog, 1), "old");
}

TEST_F(XmlManagerTest, LanguageTableFollowsConfigurationOrDevice)
{
  using engine::SystemLanguage;
  struct Case {
    int configured;
    SystemLanguage device;
    const char* table;
  };
  // A configured 0 follows the device, and there a French device gets the English table. Other
  // values override the device: 7 gives French even on a Korean one. Numbers outside the known
  // languages, such as 22 and -1, give the bare name "language".
  const std::vector<Case> cases = {
      {0, SystemLanguage::French, "language_en-ww"},
      {0, SystemLanguage::Korean, "language_ko-jr"},
      {0, SystemLanguage::Chinese, "language_zh-cn"},
      {0, SystemLanguage::ChineseTraditional, "language_zh-hk"},
      {0, SystemLanguage::Unknown, "language_en-ww"},
      {7, SystemLanguage::Korean, "language_fr_FR"},
      {4, SystemLanguage::English, "language_JA-JP"},
      {5, SystemLanguage::English, "language_ko-jr"},
      {21, SystemLanguage::English, "language_th-TH"},
      {22, SystemLanguage::English, "language"},
      {-1, SystemLanguage::English, "language"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    Config::Instance().jsConfig.languageEnum = c.configured;
    engine::DeviceInfo info;
    info.systemLanguage = c.device;
    engine::DeviceInfo::SetCurrent(info);
    EXPECT_EQ(XmlManager::GetLanguageTableName(), c.table);
  }
}

TEST_F(XmlManagerTest, SystemLanguageIsTheDeviceLanguageOrEnglish)
{
  using engine::SystemLanguage;
  // Languages without a counterpart, such as Swedish, become English. French stays French here,
  // unlike in the table name, where a French device is given the English table.
  const std::vector<std::pair<SystemLanguage, LanguageEnum>> cases = {
      {SystemLanguage::Chinese, LanguageEnum::ChineseSimplified},
      {SystemLanguage::ChineseSimplified, LanguageEnum::ChineseSimplified},
      {SystemLanguage::ChineseTraditional, LanguageEnum::ChineseTraditional},
      {SystemLanguage::Vietnamese, LanguageEnum::Vietnam},
      {SystemLanguage::French, LanguageEnum::French},
      {SystemLanguage::Thai, LanguageEnum::Thai},
      {SystemLanguage::Swedish, LanguageEnum::English},
      {SystemLanguage::Unknown, LanguageEnum::English},
  };
  Config::Instance().jsConfig.languageEnum = 4;  // the configuration plays no part
  for (const auto& [language, expected] : cases) {
    engine::DeviceInfo info;
    info.systemLanguage = language;
    engine::DeviceInfo::SetCurrent(info);
    EXPECT_EQ(XmlManager::GetSystemLanguage(), expected) << engine::DeviceInfo::LanguageName(language);
  }
}

}  // namespace
