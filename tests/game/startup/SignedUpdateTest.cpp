// The update with the build's content key, against the back end: a publication signed by the
// publishing tool updates; a list that is not the one signed, signed by another key or
// unsigned is never read (the cache and the stored version stay as they were) until the right
// file is served again; and a version reply older than the installed version is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "VersionManagerTestSupport.h"
#include "engine/bundle/BundleCache.h"
#include "game/content/SignedContent.h"
#include "game/core/GameData.h"
#include "game/core/SaveManager.h"
#include "game/startup/VersionManager.h"
#include "game/ui/dialogs/ShowMessage.h"
#include "game/support/TestBackEnd.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "tools/publisher/NewVersionView.h"
#include "tools/publisher/SigningKey.h"

namespace {

namespace fs = std::filesystem;
using lumo::test::BundleBytes;
using publisher::SigningKey;

struct SignedUpdateTest : ::testing::Test, lumo::test::GameFixture {
  SignedUpdateTest()
  {
    server::ServerLog::SetStandardError(false);
    config = lumo::test::TestBackEndConfig(dir.Path());
    lumo::test::WriteFile(config.contentDir / "XML" / "Version", "42\n");
    Build("pet_a", "the 1.9.0 pet");
    Build("room", "the 1.9.0 room");
    Publish(true, "1.9.0", "");
    Build("pet_a", "the 1.9.1 pet, changed");
    Publish(false, "1.9.0", "1.9.1");
    SignedContent::ResetForTests();
  }
  ~SignedUpdateTest() override
  {
    client.reset();
    backEnd.reset();
    server::ServerLog::SetStandardError(true);
    DownloadData::DownServer.clear();
  }

  void Build(const std::string& name, const std::string& text) const
  {
    const fs::path build = config.contentDir / "Android";
    lumo::test::WriteFile(build / (name + ".assetpk"), BundleBytes(name, text));
    lumo::test::WriteFile(build / (name + ".assetpk.manifest"), "manifest of " + name);
  }

  // Lays a version out with the publishing tool's library, signed with `key_`.
  void Publish(bool base, const std::string& baseVersion, const std::string& newVersion)
  {
    publisher::NewVersionView view;
    view.pathInput.text = config.contentDir.string();
    view.baseInput.text = baseVersion;
    view.newInput.text = newVersion;
    view.UseSigningKey(SigningKey::Load(KeyFile()));
    if (base) {
      view.CreateBaseVersion();
    } else {
      view.CreateNewVersion();
    }
    ASSERT_EQ(view.ErrorCount(), 0);
  }

  fs::path KeyFile()
  {
    if (!fs::exists(dir / "keys" / "content-sign.key")) {
      key_.Save(dir / "keys");
    }
    return dir / "keys" / "content-sign.key";
  }

  // The device holds `installed`; the build checks lists with `publicKey` (empty: none).
  void StartClient(const std::string& installed, const std::string& publicKey)
  {
    if (!backEnd) {
      backEnd = std::make_unique<server::Server>(config);
      backEnd->Start();
    }
    SaveManager::Save("type", installed);
    client = std::make_unique<lumo::test::ClientUnderTest>(*this, backEnd->BaseUrl());
    engine::Services::MutableSettings().Override("meta.QuorSdkKey", *config.sdkKey);
    engine::Services::MutableSettings().Override("update.publicKey", publicKey);
    message = engine::GameObject::Create("ShowMessage")->AddComponent<ShowMessage>();
    client->Start();
  }

  fs::path List(const std::string& name) const { return config.contentDir / "1900001" / "Android" / name; }
  bool PetCached() const
  {
    return engine::BundleCache::Default().IsCached(VersionManager::GetPath("pet_a", 1900001), 1900001);
  }
  int Count(const std::string& fragment) const
  {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                          [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
  }

  SigningKey key_ = SigningKey::Generate();
  server::ServerConfig config;
  std::unique_ptr<server::Server> backEnd;
  std::unique_ptr<lumo::test::ClientUnderTest> client;
  ShowMessage* message = nullptr;
};

TEST_F(SignedUpdateTest, ASignedPublicationUpdates)
{
  StartClient("1.9.0", key_.PublicKey().ToHex());
  ASSERT_TRUE(client->RunToVersionOk());
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
  EXPECT_EQ(SaveManager::LoadInt("pet_a"), 1900001);
  EXPECT_TRUE(PetCached());
  EXPECT_EQ(Count(SignedContent::kRefusedTip), 0);
}

struct ListFault {
  const char* name;
  // Damages the signed Update list (or its signature) in the content folder.
  std::function<void(const fs::path& list)> damage;
};

class SignedListFaultTest : public SignedUpdateTest, public ::testing::WithParamInterface<ListFault> {};

TEST_P(SignedListFaultTest, IsNeverReadAndTheUpdateCompletesOnceTheRightFileIsBack)
{
  const fs::path list = List("Update");
  const fs::path signature = fs::path(list.string() + ".sig");
  const std::string goodList = lumo::test::ReadFile(list);
  const std::string goodSignature = lumo::test::ReadFile(signature);
  GetParam().damage(list);

  StartClient("1.9.0", key_.PublicKey().ToHex());
  // Refused, and asked for again (after a growing wait), more than once.
  ASSERT_TRUE(client->RunUntil([&] { return Count("Update list refused") >= 3; }));
  EXPECT_EQ(client->listener->versionOk, 0);
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.0");
  EXPECT_FALSE(SaveManager::ContainInt("pet_a"));
  EXPECT_FALSE(PetCached());
  EXPECT_FALSE(fs::exists(engine::BundleCache::Default().Folder()) &&
               !fs::is_empty(engine::BundleCache::Default().Folder()))
      << "nothing was fetched on the word of that list";
  EXPECT_EQ(Count(std::string("told the player: ") + SignedContent::kRefusedTip), 1) << "the player is told once";
  EXPECT_TRUE(message->IsShow());

  lumo::test::WriteFile(list, goodList);
  lumo::test::WriteFile(signature, goodSignature);
  ASSERT_TRUE(client->RunToVersionOk());
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
  EXPECT_TRUE(PetCached());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SignedListFaultTest,
    ::testing::Values(
        ListFault{"AlteredByOneByte",
                  [](const fs::path& list) {
                    std::string text = lumo::test::ReadFile(list);
                    text.back() = text.back() == '1' ? '2' : '1';  // a digit of the CRC: still a list
                    lumo::test::WriteFile(list, text);
                  }},
        ListFault{"SignedWithAnotherKey",
                  [](const fs::path& list) {
                    lumo::test::WriteFile(list.string() + ".sig",
                                          SigningKey::Generate().Sign(lumo::test::ReadFile(list)) + "\n");
                  }},
        ListFault{"SignatureMissing", [](const fs::path& list) { fs::remove(list.string() + ".sig"); }}),
    [](const ::testing::TestParamInfo<ListFault>& fault) { return std::string(fault.param.name); });

// A replayed reply of an older publication: the device keeps what it has. Without a key the
// reply's version is taken, as it always was.
TEST_F(SignedUpdateTest, AnOlderVersionReplyIsRefusedWithAKeyOnly)
{
  StartClient("1.9.2", key_.PublicKey().ToHex());
  ASSERT_TRUE(client->RunToVersionOk());
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.2");
  EXPECT_EQ(GameData::version, "1.9.2");
  EXPECT_FALSE(SaveManager::ContainInt("pet_a"));
  EXPECT_FALSE(PetCached());
  EXPECT_TRUE(log.Contains("older than the installed 1.9.2: refused")) << "logged";

  client.reset();
  ResetGameStatics();
  StartClient("1.9.2", "");
  ASSERT_TRUE(client->RunToVersionOk());
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
}

}  // namespace
