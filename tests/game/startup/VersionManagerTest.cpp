/*
 * Runs the version step of the start-up against a local HTTP server whose faults are scripted in
 * advance. A typical test stores what the device already holds, publishes version folders, sets
 * fault counters, announces a version and then starts the client; this order matters because the
 * client reads all of it once it runs. Results are checked from both sides: the requests the
 * server recorded, and the stored versions, bundle cache, log and panel states of the client. The
 * server's handlers run on its own threads and share the recorded requests and counters with the
 * test through one mutex. The last two tests need no server and call the version manager directly.
 */
#include "game/startup/VersionManager.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "VersionManagerTestSupport.h"
#include "content_formats/VersionList.h"
#include "content_formats/VersionNumber.h"
#include "game/content/DownloadData.h"
#include "game/core/Config.h"
#include "game/core/GameControl.h"
#include "game/core/GameData.h"
#include "game/core/SaveManager.h"
#include "game/net/NetData.h"
#include "game/startup/Logo.h"
#include "support/LoopbackHttpServer.h"

namespace {

using lumo::test::BundleBytes;
using lumo::test::PublishFolder;

// Base-URL and version services plus a content folder, with the faults a real network
// shows: failing requests, error statuses for one file, bodies cut short.
class FakeBackEnd {
public:
  // Registers the three routes before starting the server, so no request can meet a missing one.
  // The fault counters are counted down by the requests themselves, so a fault ends without the
  // test stepping in: a count of 3 gives three failures and then the real answer.
  explicit FakeBackEnd(std::filesystem::path content) : content_(std::move(content))
  {
    server.Server().Get("/lumo/GetBaseUrl.php", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      if (baseUrlFailures > 0) {
        --baseUrlFailures;
        res.status = 503;
        return;
      }
      // The inner braces make "url" an array holding one address.
      res.set_content(nlohmann::json{{"errCode", 0}, {"url", {server.Url("")}}}.dump(), "application/json");
    });
    server.Server().Post("/NextVersion.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      // The form is recorded before the reply is chosen, so requests answered with a bad reply are
      // counted as well.
      forms.push_back(req.params);
      fieldOrder.push_back(req.body);
      // Bad replies are used up from the front, one for each request; once none is left the
      // announced version is sent.
      if (!badReplies.empty()) {
        res.set_content(badReplies.front(), "text/plain");
        badReplies.erase(badReplies.begin());
        return;
      }
      res.set_content(versionReply, "application/json");
    });
    server.Server().Get(R"(/content/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      // The captured part leaves out "/content/", so recorded paths and counter keys look like
      // "1900001/Android/Update".
      const std::string path = req.matches[1];
      // Asked before the lock below is taken, because HoldBack locks the same non-recursive mutex.
      // The wait must also run without the lock, or one stalled download would block every other
      // request.
      if (HoldBack(path)) {
        // Sends nothing at all until the test ends: a download that never moves.
        while (!server.Stopping()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        res.status = 503;
        return;
      }
      std::lock_guard lock(mutex);
      // Recorded before the outcome is known, so failed attempts and missing files show up in the
      // list too.
      paths.push_back(path);
      // Indexing a path that was never set creates a count of 0, which means no fault.
      if (failures[path] > 0) {
        --failures[path];
        res.status = 500;
        return;
      }
      const std::filesystem::path file = content_ / path;
      if (!std::filesystem::exists(file)) {
        res.status = 404;
        return;
      }
      std::string body = lumo::test::ReadFile(file);
      // The length header is made from the body that was already cut, so the transfer itself looks
      // complete. The client can notice the loss only from the size or the content of what it
      // received.
      if (shortBodies[path] > 0) {
        --shortBodies[path];
        body.resize(body.size() / 2);
      }
      res.set_content(body, "application/octet-stream");
    });
    server.Start();
  }

  // Sets the reply for later version requests. It takes the lock because the server has been
  // running since construction. The table id is a JSON value so that tests can send a number (12)
  // or a string ("t-3"); the client is expected to keep either as text.
  void Announce(const std::string& version, const nlohmann::json& tableId = "7")
  {
    std::lock_guard lock(mutex);
    versionReply = nlohmann::json{
        {"errCode", 0},
        {"version", version},
        {"login", ""},
        {"notice", "http://127.0.0.1:1/notice"},
        {"pay", "http://127.0.0.1:1/pay"},
        {"url", server.Url("/content/")},
        {"server_is_stop", 0},
        {"server_stop_desc", "maintenance at noon"},
        {"server_announe_is_can_close", 1},
        {"table_version_id",
         tableId}}.dump();
  }

  // Uses up one hold for the path and tells the handler to stall. The path is recorded here
  // because a held request returns before the handler's own recording.
  bool HoldBack(const std::string& path)
  {
    std::lock_guard lock(mutex);
    if (holds[path] > 0) {
      --holds[path];
      paths.push_back(path);
      return true;
    }
    return false;
  }

  // Returns a copy made under the lock, so the caller can walk it while requests keep arriving.
  std::vector<std::string> Paths()
  {
    std::lock_guard lock(mutex);
    return paths;
  }
  // Keeps the order of the requests, and repeated paths, so callers can check both sequence and
  // number of attempts. Locking is left to Paths; taking the mutex here as well would deadlock.
  std::vector<std::string> PathsEndingWith(const std::string& suffix)
  {
    std::vector<std::string> found;
    for (const std::string& path : Paths()) {
      if (path.ends_with(suffix)) {
        found.push_back(path);
      }
    }
    return found;
  }

  lumo::test::LoopbackHttpServer server;
  std::mutex mutex;
  std::string versionReply;
  std::vector<std::string> badReplies;
  std::vector<httplib::Params> forms;
  std::vector<std::string> fieldOrder;
  std::vector<std::string> paths;
  // These three maps are keyed by the path below /content/ and hold how many coming requests are
  // to be answered with status 500, cut to half, or stalled.
  std::map<std::string, int> failures;
  std::map<std::string, int> shortBodies;
  std::map<std::string, int> holds;
  int baseUrlFailures = 0;

private:
  std::filesystem::path content_;
};

// The back end is declared before the client because the client is built with its address.
// Destruction runs the other way round, so the client is gone before the server is.
struct VersionManagerTest : ::testing::Test, lumo::test::GameFixture {
  VersionManagerTest() : backEnd(dir / "content"), client(*this, backEnd.server.Url(""))
  {
    std::filesystem::create_directories(dir / "content");
  }
  ~VersionManagerTest() override
  {
    // Both are static and outlive the test. FreeSpace may hold a lambda that refers to a local
    // variable of the test body, so it must not stay set.
    DownloadData::DownServer.clear();
    VersionManager::FreeSpace = nullptr;
  }

  std::filesystem::path Content() const { return dir / "content"; }
  // True once the version manager component is no longer on GameControl's object.
  bool ManagerGone() const
  {
    return GameControl::instance->gameObject().GetComponent<VersionManager>() == nullptr;
  }
  std::string AnalyticsText() const { return lumo::test::ReadFile(AnalyticsFile()); }
  // Counts lines, not occurrences: a line that holds the fragment twice counts once.
  int LinesWith(const std::string& fragment) const
  {
    return static_cast<int>(
        std::count_if(log.Lines().begin(), log.Lines().end(),
                      [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
  }

  FakeBackEnd backEnd;
  lumo::test::ClientUnderTest client;
};

// With nothing stored, the device reports its package version 1.9.0. The server announces the same
// one, so the step must finish without any content request, yet still store the version and take
// over the addresses and notices from the reply.
TEST_F(VersionManagerTest, FreshInstallSendsPackageVersionAndEqualVersionCompletesAtOnce)
{
  backEnd.Announce("1.9.0", 12);
  client.Start();
  Logo* logo = engine::GameObject::Create("UI Root")->AddComponent<Logo>();
  // Switched off here so that the check below proves the start-up switched it on again.
  logo->SetEnabled(false);
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_TRUE(logo->enabled()) << "the language task opens the start-up gate's checks";
  EXPECT_TRUE(logo->xmlOK);

  ASSERT_EQ(backEnd.forms.size(), 1u);
  const httplib::Params& form = backEnd.forms[0];
  EXPECT_EQ(form.find("version")->second, "1.9.0");
  EXPECT_EQ(form.find("type")->second, "1");
  EXPECT_EQ(form.find("packageName")->second, "com.marlow.pql");
  // The own fields first, then the ten common ones in their order.
  const std::vector<std::string> order = {
      "type=",        "version=",          "packageName=",        "tKey=",        "tLanguageEnum=",
      "tChannel=",    "tDeviceId=",        "tVersionId=",         "tPacketName=", "tSystemPlat=2",
      "tDeviceMode=", "tOperatingSystem=", "tGraphicsDeviceName="};
  // Each search starts where the previous field was found, so a field that is present but too
  // early in the body fails the test.
  std::size_t at = 0;
  for (const std::string& field : order) {
    const std::size_t found = backEnd.fieldOrder[0].find(field, at);
    ASSERT_NE(found, std::string::npos) << field << " in " << backEnd.fieldOrder[0];
    at = found;
  }

  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.0");
  EXPECT_TRUE(backEnd.Paths().empty()) << "equal versions fetch no list";
  EXPECT_TRUE(client.listener->argsWereEmptyArray);
  EXPECT_EQ(NetData::table_version_id, "12");
  EXPECT_EQ(NetData::noticeUrl, "http://127.0.0.1:1/notice");
  EXPECT_EQ(NetData::payUrl, "http://127.0.0.1:1/pay");
  EXPECT_EQ(NetData::server_notice_desc, "maintenance at noon");
  EXPECT_EQ(NetData::server_announe_is_can_close, 1);
  EXPECT_EQ(NetData::basicUrl, backEnd.server.Url(""));
  EXPECT_EQ(DownloadData::DownServer, backEnd.server.Url("/content/"));
  EXPECT_TRUE(log.Contains("LoginServerUrl :"));
  EXPECT_TRUE(log.Contains("GetLoginServerUrl : "));
  const std::string analytics = AnalyticsText();
  for (const char* event : {"startGame", "GetLoginServerUrl", "versionUpdateComplete"}) {
    EXPECT_NE(analytics.find(event), std::string::npos) << event;
  }
  // With no update to fetch, the panel goes from 0 straight to 100.
  EXPECT_EQ(client.states, (std::vector<int>{0, 100}));
  // The manifest load was started (it ends, found or not, by opening its gate flag).
  EXPECT_TRUE(client.RunUntil([] { return Logo::manifestLoadOK; }, 300));
  EXPECT_TRUE(ManagerGone());
  // Checked again after the extra frames above, so a second event sent late would be caught.
  EXPECT_EQ(client.listener->versionOk, 1);
}

// pet_a is in the lists of 1.9.1 and 1.9.3. Its older bundle must be neither requested nor counted
// in the total size.
TEST_F(VersionManagerTest, UpdateReadsEachListInOrderAndFetchesEachBundleOnceAtItsNewestVersion)
{
  SaveManager::Save("type", "1.9.0");
  const std::string a1 = BundleBytes("pet_a", "first a");
  const std::string a3 = BundleBytes("pet_a", "third a, a longer one");
  const std::string b = BundleBytes("pet_b", "b");
  const std::string c = BundleBytes("pet_c", "c");
  PublishFolder(Content(), 1900001, {{"pet_a", a1}, {"pet_b", b}}, "Update");
  PublishFolder(Content(), 1900002, {{"pet_c", c}}, "Update");
  PublishFolder(Content(), 1900003, {{"pet_a", a3}}, "Update");
  backEnd.Announce("1.9.3");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());

  EXPECT_EQ(backEnd.PathsEndingWith("/Update"),
            (std::vector<std::string>{"1900001/Android/Update", "1900002/Android/Update",
                                      "1900003/Android/Update"}));
  const std::string base = DownloadData::DownServer;
  // The order follows the bundle names, not the versions: pet_a comes first although its folder is
  // the last one.
  EXPECT_EQ(backEnd.PathsEndingWith(".assetpk"),
            (std::vector<std::string>{"1900003/Android/pet_a.assetpk", "1900001/Android/pet_b.assetpk",
                                      "1900002/Android/pet_c.assetpk"}));
  EXPECT_TRUE(engine::BundleCache::Default().IsCached(base + "1900003/Android/pet_a.assetpk", 1900003));
  EXPECT_TRUE(log.Contains("更新总大小" + std::to_string(a3.size() + b.size() + c.size())));
  EXPECT_TRUE(log.Contains("当前下载：pet_a 大小" + std::to_string(a3.size())));
  EXPECT_EQ(SaveManager::LoadInt("pet_a"), 1900003);
  EXPECT_EQ(SaveManager::LoadInt("pet_b"), 1900001);
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.3");
  EXPECT_EQ(GameData::version, "1.9.3");
  const std::string analytics = AnalyticsText();
  EXPECT_NE(analytics.find("DownloadUpdateBegin"), std::string::npos);
  EXPECT_EQ(client.states, (std::vector<int>{0, 3, 4, 100}));
  // The panel's maximum is the total size in units of 1024 bytes, while the log line above gives
  // it in bytes.
  EXPECT_FLOAT_EQ(client.panel->maxf, static_cast<float>(a3.size() + b.size() + c.size()) / 1024);
}

// One list ends in a line feed and the other in a carriage return and line feed. If either ending
// made a list unreadable it would be requested again, and the count of two would be exceeded.
TEST_F(VersionManagerTest, ListsSavedByATextEditorAreReadNotAskedForAgain)
{
  SaveManager::Save("type", "1.9.0");
  const std::string a = BundleBytes("pet_a", "a");
  const std::string b = BundleBytes("pet_b", "b");
  const std::string first = PublishFolder(Content(), 1900001, {{"pet_a", a}}, "Update");
  const std::string second = PublishFolder(Content(), 1900002, {{"pet_b", b}}, "Update");
  lumo::test::WriteFile(Content() / "1900001" / "Android" / "Update", first + "\n");
  lumo::test::WriteFile(Content() / "1900002" / "Android" / "Update", second + "\r\n");
  backEnd.Announce("1.9.2");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_EQ(backEnd.PathsEndingWith("/Update").size(), 2u) << "each list read once";
  EXPECT_EQ(SaveManager::LoadInt("pet_a"), 1900001);
  EXPECT_EQ(SaveManager::LoadInt("pet_b"), 1900002);
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.2");
}

// A stored version equal to the listed one is enough to skip the download.
TEST_F(VersionManagerTest, BundlesHeldAlreadyAreNotFetchedAgain)
{
  SaveManager::Save("type", "1.9.0");
  const std::string a = BundleBytes("pet_a", "a");
  const std::string b = BundleBytes("pet_b", "b");
  PublishFolder(Content(), 1900001, {{"pet_a", a}, {"pet_b", b}}, "Update");
  SaveManager::Save("pet_b", 1900001);  // fetched by an update the process did not finish
  backEnd.Announce("1.9.1");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());

  EXPECT_EQ(backEnd.PathsEndingWith(".assetpk"), (std::vector<std::string>{"1900001/Android/pet_a.assetpk"}));
  // The total and the log line for each bundle still include pet_b, although no request is made
  // for it.
  EXPECT_TRUE(log.Contains("更新总大小" + std::to_string(a.size() + b.size())));
  EXPECT_TRUE(log.Contains("当前下载：pet_b 大小" + std::to_string(b.size())));
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
}

// A run that ended right after its downloads had entered the cache, before it noted them:
// the next run notes them, fetches none again, and never stores an older version over one.
TEST_F(VersionManagerTest, BundlesCachedButNotNotedByAnEndedRunAreNotedAndKeptNewest)
{
  SaveManager::Save("type", "1.9.0");
  const std::string a1 = BundleBytes("pet_a", "a1");
  const std::string b1 = BundleBytes("pet_b", "b1");
  const std::string b2 = BundleBytes("pet_b", "b2, changed");
  PublishFolder(Content(), 1900001, {{"pet_a", a1}, {"pet_b", b1}}, "Update");
  PublishFolder(Content(), 1900002, {{"pet_b", b2}}, "Update");
  // DownServer is not set until the version reply arrives, so the address is built from the
  // server. It has to match what the client will use, because the cache path is derived from the
  // URL and the version.
  const std::string base = backEnd.server.Url("/content/");
  const engine::BundleCache cache = engine::BundleCache::Default();
  // Writing to the cache path directly leaves SaveManager without a version for the bundle, which
  // is the state the ended run left behind.
  lumo::test::WriteFile(cache.PathFor(base + "1900001/Android/pet_a.assetpk", 1900001), a1);
  lumo::test::WriteFile(cache.PathFor(base + "1900002/Android/pet_b.assetpk", 1900002), b2);
  backEnd.Announce("1.9.2");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_TRUE(backEnd.PathsEndingWith(".assetpk").empty()) << "pet_b at 1.9.1 is not fetched over 1.9.2";
  EXPECT_EQ(SaveManager::LoadInt("pet_a"), 1900001);
  EXPECT_EQ(SaveManager::LoadInt("pet_b"), 1900002);
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.2");
}

// The initial download must accept a bundle that is already in the cache and note it under two
// keys: "pet_a_SV" for the initial download itself and "pet_a" for the loader.
TEST_F(VersionManagerTest, InitialBundlesCachedButNotNotedAreNotedWithoutAFetch)
{
  // The file has to be written before ResetInstance, so that the next use of Config reads it.
  lumo::test::WriteFile(dir / "assets" / "Config.txt", R"({"isUseSmallPkg": true})");
  Config::ResetInstance();
  const std::string a = BundleBytes("pet_a", "a");
  PublishFolder(Content(), 1900000, {{"pet_a", a}}, "Version");
  lumo::test::WriteFile(engine::BundleCache::Default().PathFor(
                            backEnd.server.Url("/content/") + "1900000/Android/pet_a.assetpk", 1900000),
                        a);
  backEnd.Announce("1.9.0");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_TRUE(backEnd.PathsEndingWith(".assetpk").empty());
  EXPECT_EQ(SaveManager::LoadInt("pet_a_SV"), 1900000);
  EXPECT_EQ(SaveManager::LoadInt("pet_a"), 1900000) << "the loader finds it in the cache";
  EXPECT_EQ(SaveManager::LoadInt("isInit"), 1);
}

// From 1.9.5 to 1.10.0 the third number goes from 5 down to 0, so no list lies between them. The
// step completes without a download and still stores 1.10.0.
TEST_F(VersionManagerTest, OnlyTheThirdNumberChoosesLists)
{
  SaveManager::Save("type", "1.9.5");
  backEnd.Announce("1.10.0");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_TRUE(backEnd.Paths().empty());
  EXPECT_EQ(SaveManager::LoadString("type"), "1.10.0");
}

// Covers three faults in one update: a list that fails once, a bundle that fails three times and a
// bundle that arrives cut to half twice.
TEST_F(VersionManagerTest, FailingBundlesAreFetchedUntilTheyArriveAndTheVersionIsStoredOnlyThen)
{
  SaveManager::Save("type", "1.9.0");
  const std::string a = BundleBytes("pet_a", "a");
  const std::string b = BundleBytes("pet_b", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
  PublishFolder(Content(), 1900001, {{"pet_a", a}, {"pet_b", b}}, "Update");
  backEnd.failures["1900001/Android/pet_a.assetpk"] = 3;
  backEnd.shortBodies["1900001/Android/pet_b.assetpk"] = 2;
  backEnd.failures["1900001/Android/Update"] = 1;
  backEnd.Announce("1.9.1");
  client.Start();

  // The counter reaches 0 with the third failure, so pet_a still needs a fourth request. That
  // makes this a point where the new version must not be stored yet.
  ASSERT_TRUE(client.RunUntil([&] { return backEnd.failures["1900001/Android/pet_a.assetpk"] == 0; }));
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.0") << "not every bundle of 1.9.1 is here yet";
  ASSERT_TRUE(client.RunToVersionOk());

  // Attempts are the faults plus one success: 3 + 1 for pet_a, 2 + 1 for pet_b and 1 + 1 for the
  // list.
  EXPECT_EQ(backEnd.PathsEndingWith("pet_a.assetpk").size(), 4u);
  EXPECT_EQ(backEnd.PathsEndingWith("pet_b.assetpk").size(), 3u);
  EXPECT_EQ(backEnd.PathsEndingWith("/Update").size(), 2u);
  // The five lines are the failed bundle attempts, 3 for pet_a and 2 for pet_b; the single line
  // below belongs to the list.
  EXPECT_EQ(LinesWith("UDD: "), 5);
  EXPECT_EQ(LinesWith("UDE: "), 1);
  EXPECT_TRUE(engine::BundleCache::Default().IsCached(
      DownloadData::DownServer + "1900001/Android/pet_b.assetpk", 1900001));
  EXPECT_EQ(SaveManager::LoadInt("pet_b"), 1900001);
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
}

TEST_F(VersionManagerTest, FailedBaseUrlAndUnreadableVersionRepliesAreAskedAgain)
{
  backEnd.baseUrlFailures = 2;
  // Three kinds of unusable reply: no JSON at all, JSON without a version, and a version with two
  // numbers where three are needed.
  backEnd.badReplies = {"<html>busy</html>", R"({"errCode":0,"url":"http://127.0.0.1:1/"})",
                        R"({"errCode":0,"version":"1.9","url":"x","table_version_id":"1"})"};
  backEnd.Announce("1.9.0", "t-3");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_EQ(LinesWith(" url : "), 2);
  // Three bad replies and the good one make four requests.
  EXPECT_EQ(backEnd.forms.size(), 4u);
  EXPECT_EQ(NetData::table_version_id, "t-3");
  EXPECT_EQ(client.listener->versionOk, 1);
}

// A bundle named "Xml" is unpacked into its tables. Each table gets its version under its own name
// and its text under that name with ".xml" added.
TEST_F(VersionManagerTest, XmlBundleKeepsEveryTableAsTextWithItsVersion)
{
  SaveManager::Save("type", "1.9.0");
  // Built with the writer directly because this bundle needs two assets.
  content::AssetBundleWriter writer;
  writer.AddAsset("language", content::AssetKind::Text,
                  "<root><group><language id=\"-1\" name=\"x\"/></group></root>");
  writer.AddAsset("item", content::AssetKind::Text, "<root/>");
  const std::vector<std::byte> bytes = writer.Write();
  // The length is passed explicitly because bundle bytes may contain zeros, which would otherwise
  // end the string early.
  PublishFolder(Content(), 1900001,
                {{"Xml", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())}}, "Update");
  backEnd.Announce("1.9.1");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_EQ(SaveManager::LoadInt("language"), 1900001);
  EXPECT_EQ(SaveManager::LoadInt("item"), 1900001);
  EXPECT_EQ(SaveManager::LoadString("item.xml"), "<root/>");
  EXPECT_NE(SaveManager::LoadString("language.xml").find("name=\"x\""), std::string::npos);
}

// A small package first fetches the full list and bundles of its own version, 1900000, and then
// goes on with the Update lists like any other device.
TEST_F(VersionManagerTest, SmallPackageFetchesItsOwnVersionFirstThenUpdates)
{
  lumo::test::WriteFile(dir / "assets" / "Config.txt", R"({"isUseSmallPkg": true})");
  Config::ResetInstance();  // read again with the file
  const std::string a = BundleBytes("pet_a", "a");
  const std::string b = BundleBytes("pet_b", "b");
  PublishFolder(Content(), 1900000, {{"pet_a", a}}, "Version");
  PublishFolder(Content(), 1900001, {{"pet_b", b}}, "Update");
  backEnd.Announce("1.9.1");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_EQ(backEnd.Paths(),
            (std::vector<std::string>{"1900000/Android/Version", "1900000/Android/pet_a.assetpk",
                                      "1900001/Android/Update", "1900001/Android/pet_b.assetpk"}));
  EXPECT_EQ(SaveManager::LoadInt("isInit"), 1);
  EXPECT_EQ(SaveManager::LoadInt("pet_a_SV"), 1900000);
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
  EXPECT_TRUE(
      log.Contains("DownloadVersionData " + DownloadData::DownServer + "1900000/Android/pet_a.assetpk"));
  // States 1 and 2 appear here in addition to the 3 and 4 of a plain update, so they belong to the
  // initial download.
  EXPECT_EQ(client.states, (std::vector<int>{0, 1, 2, 3, 4, 100}));
}

// The first request for pet_b never gets an answer, so the client has to give up on it by itself
// and ask again. pet_a is skipped because its "_SV" key already holds the version.
TEST_F(VersionManagerTest, StalledInitialDownloadStartsOverWithoutALogLine)
{
  lumo::test::WriteFile(dir / "assets" / "Config.txt", R"({"isUseSmallPkg": true})");
  Config::ResetInstance();
  PublishFolder(Content(), 1900000,
                {{"pet_a", BundleBytes("pet_a", "a")}, {"pet_b", BundleBytes("pet_b", "b")}}, "Version");
  SaveManager::Save("pet_a_SV", 1900000);  // fetched by a run that ended before "isInit"
  // One hold stalls the first request; the second finds the count at 0 and is served.
  backEnd.holds["1900000/Android/pet_b.assetpk"] = 1;
  backEnd.Announce("1.9.0");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_EQ(backEnd.PathsEndingWith(".assetpk"),
            (std::vector<std::string>{"1900000/Android/pet_b.assetpk", "1900000/Android/pet_b.assetpk"}));
  // A stall is told apart from a failed download: two starts are logged, but no error line.
  EXPECT_EQ(LinesWith("DVE: "), 0);
  EXPECT_EQ(LinesWith("DownloadVersionData http"), 2);
  EXPECT_EQ(SaveManager::LoadInt("isInit"), 1);
}

// The bundle's text alone is 3000 bytes and the reported free space is 100, so the download must
// not begin. The wait must end by itself once space is reported again.
TEST_F(VersionManagerTest, FullDiskIsToldOnceAndTheUpdateWaitsForSpace)
{
  SaveManager::Save("type", "1.9.0");
  PublishFolder(Content(), 1900001, {{"pet_a", BundleBytes("pet_a", std::string(3000, 'a'))}}, "Update");
  // Captured by reference below, so changing it later frees the space while the client is waiting.
  bool full = true;
  VersionManager::FreeSpace = [&](const std::filesystem::path&) -> std::uintmax_t {
    return full ? 100 : 1u << 30;
  };
  backEnd.Announce("1.9.1");
  client.Start();
  // This run is expected to use up its limit without the event; the checks after it look at the
  // waiting state.
  ASSERT_FALSE(client.RunToVersionOk(600));
  EXPECT_EQ(LinesWith("not enough disk space"), 1);
  EXPECT_TRUE(backEnd.PathsEndingWith(".assetpk").empty());
  full = false;
  ASSERT_TRUE(client.RunToVersionOk());
  // The count is still one after the update went through, so neither the waiting nor the recovery
  // repeated the message.
  EXPECT_EQ(LinesWith("not enough disk space"), 1);
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
}

// No update is fetched here because the versions are equal. The name "stored" can only come from
// the text saved under "language.xml", which therefore wins over the packaged table.
TEST_F(VersionManagerTest, LanguageTableComesFromTheUpdateWhenOneWasStored)
{
  SaveManager::Save("language", 1900001);
  SaveManager::Save("language.xml", R"(<root><group><language id="-1201" name="stored"/></group></root>)");
  backEnd.Announce("1.9.0");
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_EQ(XmlManager::GetValue(XmlManager::XmlType::language, -1201, "name", false), "stored");
}

// The language table is loaded before the version request, so without it the start-up ends in a
// logged failure and the server never receives a form.
TEST_F(VersionManagerTest, MissingPackagedLanguageTableStopsTheStartUp)
{
  // Removed before the client starts, since the table is read during the start-up.
  const std::filesystem::path file = dir / "assets" / "XML" / (XmlManager::GetLanguageTableName() + ".xml");
  std::filesystem::remove(file);
  backEnd.Announce("1.9.0");
  client.Start();
  EXPECT_FALSE(client.RunToVersionOk(300));
  EXPECT_TRUE(
      log.Contains("Xml下载失败 " + DownloadData::GetXmlPath(XmlManager::GetLanguageTableName(), false)));
  EXPECT_TRUE(backEnd.forms.empty());
  EXPECT_FALSE(log.Contains("LoginServerUrl :"));
}

// Has no server or client, because LoadVersion is called directly and works on stored values
// alone.
struct VersionManagerLoadTest : ::testing::Test, lumo::test::GameFixture {};

// The higher of the stored and the package version wins. With 1.9.3 stored, package 2.0.0 replaces
// it and asks for the initial download, while package 1.9.0 leaves it alone. A missing or
// unreadable stored version counts as older than the package.
TEST_F(VersionManagerLoadTest, NewerPackageReplacesTheStoredVersionAndAsksForTheInitialDownload)
{
  struct Case {
    std::string stored;
    std::string package;
    std::string version;
    bool initialDownload;
  };
  const std::vector<Case> cases = {
      {"", "1.9.0", "1.9.0", true},       {"1.9.3", "2.0.0", "2.0.0", true},
      {"1.9.3", "1.9.0", "1.9.3", false}, {"1.9.0", "1.9.0", "1.9.0", false},
      {"not a version", "1.9.0", "1.9.0", true},
  };
  // Created first because the version manager lives on GameControl's object.
  engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
  for (const Case& c : cases) {
    // Cleared for each case, so that finding the key afterwards proves this call of LoadVersion
    // wrote it.
    SaveManager::DeleteKey("isInit");
    if (c.stored.empty()) {
      SaveManager::DeleteKey("type");
    } else {
      SaveManager::Save("type", c.stored);
    }
    GameData::VERSION_PACKAGE = c.package;
    VersionManager* manager = VersionManager::instance();
    manager->LoadVersion();
    EXPECT_EQ(SaveManager::LoadString("type"), c.version) << c.stored << " / " << c.package;
    EXPECT_EQ(GameData::version, c.version);
    EXPECT_EQ(manager->newVersion, c.version);
    EXPECT_EQ(GameData::cacheVersion, content::VersionNumber::Parse(c.version));
    // Only the presence of the key is checked, since writing it is how the initial download is
    // asked for.
    EXPECT_EQ(SaveManager::ContainInt("isInit"), c.initialDownload) << c.stored << " / " << c.package;
  }
}

// The first attempt starts at once, the second waits 0.5, and the wait then doubles up to a limit
// of 4.
TEST(VersionManagerRetry, DelayGrowsToAFewSeconds)
{
  // Attempt 5 is the first at the limit: 0.5 doubled three times is 4. Attempt 60 shows that the
  // limit still holds after many failures, where unchecked doubling would give a huge delay.
  const std::vector<std::pair<int, double>> cases = {{1, 0}, {2, 0.5}, {3, 1}, {4, 2},
                                                     {5, 4}, {6, 4},   {60, 4}};
  for (const auto& [attempt, delay] : cases) {
    EXPECT_DOUBLE_EQ(VersionManager::RetryDelay(attempt), delay) << attempt;
  }
}

}  // namespace
