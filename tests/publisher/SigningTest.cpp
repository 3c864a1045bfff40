// The content signing key and the signed lists: the key pair of `keygen`, the secret key file
// kept private, and a detached signature beside every list the tool writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "ShareFixture.h"
#include "content_formats/HexText.h"
#include "tools/publisher/PublishError.h"
#include "tools/publisher/PublishFrontEnd.h"
#include "tools/publisher/SigningKey.h"

namespace publisher::test {

namespace {

namespace fs = std::filesystem;

// Gives the permission bits of a file. The mask cuts off the file type but keeps the set-id and
// sticky bits, so a comparison with 0600 covers those too. When stat fails, the test is marked
// failed and the zeroed struct yields 0.
unsigned Mode(const fs::path& file)
{
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return info.st_mode & 07777;
}

// The signature lies beside the signed file under the same name plus ".sig", so Update has
// Update.sig.
std::string Signature(const fs::path& list) { return lumo::test::ReadFile(list.string() + ".sig"); }

TEST(SigningKeyTest, KeygenWritesAPrivateKeyFileThatLoadsBackAndIsNeverReplaced)
{
  lumo::test::TempDir dir;
  PublishRequest request;
  request.command = PublishRequest::Command::Keygen;
  request.keyFolder = dir / "keys";
  std::ostringstream out;
  std::ostringstream err;
  // Keygen gets an empty prompt, as it has nothing to confirm.
  ASSERT_EQ(PublishFrontEnd::Run(request, {}, out, err), PublishFrontEnd::kDone) << err.str();

  const fs::path secretFile = dir / "keys" / "content-sign.key";
  EXPECT_EQ(Mode(secretFile), 0600u);
  const std::string secretText = lumo::test::ReadFile(secretFile);
  const std::string publicText = lumo::test::ReadFile(dir / "keys" / "content-sign.pub");
  // The key text is trimmed before the search. With a line break left at its end, the search could
  // miss a key that was printed without one.
  EXPECT_EQ(out.str().find(content::HexText::Trim(secretText)), std::string::npos) << "the secret is never shown";
  EXPECT_NE(out.str().find(content::HexText::Trim(publicText)), std::string::npos) << out.str();

  const SigningKey key = SigningKey::Load(secretFile);
  EXPECT_EQ(key.PublicKey().ToHex(), content::HexText::Trim(publicText));
  // The loaded key signs and the public half checks, which shows that the file holds a working key
  // and not just matching text.
  const std::string signature = key.Sign("1,2,3,4");
  EXPECT_TRUE(key.PublicKey().Verify(std::string_view("1,2,3,4"), signature));

  // A second keygen into the same folder would strand every client built with the first key.
  EXPECT_EQ(PublishFrontEnd::Run(request, {}, out, err), PublishFrontEnd::kFailed);
  // Failing is not enough: the first secret must still be there unchanged.
  EXPECT_EQ(lumo::test::ReadFile(secretFile), secretText);
}

TEST(SigningKeyTest, KeyFilesOthersCanReadOrThatAreNoKeysAreRefusedWithoutShowingThem)
{
  lumo::test::TempDir dir;
  SigningKey::Generate().Save(dir.Path());
  const fs::path secretFile = dir / "content-sign.key";
  const std::string secretText = lumo::test::ReadFile(secretFile);

  // Returns the message of the refusal, or an empty text when the file was accepted. Each check
  // that looks for a phrase then fails, which matters because the checks for an absent text would
  // pass on an empty one.
  const auto refusal = [&](const fs::path& file) -> std::string {
    try {
      SigningKey::Load(file);
    } catch (const PublishError& error) {
      return error.what();
    }
    return "";
  };
  // The key itself stays valid and only the group's read permission is added, so the refusal can
  // come from the mode alone.
  fs::permissions(secretFile, fs::perms::group_read, fs::perm_options::add);
  const std::string groupReadable = refusal(secretFile);
  EXPECT_NE(groupReadable.find("chmod 600"), std::string::npos) << groupReadable;
  EXPECT_EQ(groupReadable.find(content::HexText::Trim(secretText)), std::string::npos);

  const fs::path notAKey = dir / "other.key";
  lumo::test::WriteFile(notAKey, "not a key at all\n");
  // With owner-only permissions the file gets past the mode check, and its content is what gets
  // refused. The message must not quote that content, since a damaged key file could still hold
  // most of a secret.
  fs::permissions(notAKey, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  EXPECT_NE(refusal(notAKey).find("not a key file"), std::string::npos);
  EXPECT_EQ(refusal(notAKey).find("not a key at all"), std::string::npos);
  EXPECT_NE(refusal(dir / "missing.key").find("cannot open"), std::string::npos);
}

// A share with a table version, its archive and a signing key, all in place before anything is
// published.
class SignedPublicationTest : public ShareFixture {
protected:
  SignedPublicationTest()
  {
    // The table list holds the number 7, and the archive beside it is named after that number.
    // Neither is signed yet; publishing has to do that.
    lumo::test::WriteFile(share_ / "XML" / "Version", "7\n");
    lumo::test::WriteFile(share_ / "XML" / "7.zip", "archive");
    key_.Save(share_ / "keys");
    // The screen gets the key from the saved file and not from key_ directly, so signatures that
    // check against key_ also prove the save and load.
    view_.UseSigningKey(SigningKey::Load(share_ / "keys" / "content-sign.key"));
  }
  // Members are initialized before the constructor body runs, so the key exists when the body
  // saves it.
  const SigningKey key_ = SigningKey::Generate();
};

TEST_F(SignedPublicationTest, EveryListAndTheTableFilesGetASignatureOfTheirBytes)
{
  Bundle("pkg_a", "package a");
  // Publishing needs one bundle for the package and one for the base folder, so that both kinds of
  // list have an entry.
  Bundle("base_big", std::string(300000, 'b'));
  view_.createBaseBtn.Press();
  Bundle("pkg_a", "package a, changed");
  view_.newVersionBtn.Press();
  view_.tipsEnsure.Press();
  ASSERT_EQ(view_.ErrorCount(), 0);

  const content::ContentKey publicKey = key_.PublicKey();
  // Lists of both versions are covered, including the empty-handed case of a package list in a new
  // version, and the table files, which lie outside the version folders.
  for (const fs::path& list : {Folder(kBase) / "Version", Package(kBase) / "Version", Folder(kNew) / "Version",
                               Folder(kNew) / "Update", Package(kNew) / "Version", share_ / "XML" / "Version",
                               share_ / "XML" / "7.zip"}) {
    EXPECT_TRUE(publicKey.Verify(lumo::test::ReadFile(list), Signature(list))) << list;
  }
  // The signature is of the exact bytes: one byte more and it no longer checks.
  EXPECT_FALSE(publicKey.Verify(lumo::test::ReadFile(Folder(kNew) / "Update") + ",", Signature(Folder(kNew) / "Update")));
  // The right bytes under a different key must fail as well; otherwise the check would say nothing
  // about who signed.
  EXPECT_FALSE(SigningKey::Generate().PublicKey().Verify(lumo::test::ReadFile(Folder(kNew) / "Update"),
                                                         Signature(Folder(kNew) / "Update")));

  // Published again without a key: no signature is left over that would not match.
  NewVersionView unsigned_;
  // This screen is never given a key. It publishes 1.9.1 over the signed one, and a signature kept
  // from the first run could belong to other bytes.
  Fill(unsigned_, "1.9.0", "1.9.1");
  unsigned_.newVersionBtn.Press();
  unsigned_.tipsEnsure.Press();
  EXPECT_FALSE(fs::exists(Folder(kNew).string() + "/Update.sig"));
  EXPECT_FALSE(fs::exists(Folder(kNew).string() + "/Version.sig"));
}

// `verify` on a signed publication with one fault each: exit status 1 and the file named.
class VerifyTest : public SignedPublicationTest {
protected:
  // Publishes 1.9.0 with three bundles and then 1.9.1 with only base_big changed. The folder of
  // 1.9.1 therefore holds its own base_big, while its entry for other_big still points at 1900000.
  VerifyTest()
  {
    Bundle("pkg_a", "package a");
    Bundle("base_big", std::string(300000, 'b'));
    Bundle("other_big", std::string(280000, 'o'));
    view_.createBaseBtn.Press();
    Bundle("base_big", std::string(300000, 'c'));
    view_.newVersionBtn.Press();
    view_.tipsEnsure.Press();
  }

  int Verify(const std::string& version)
  {
    PublishRequest request;
    request.command = PublishRequest::Command::Verify;
    request.share = share_.Path();
    request.version = version;
    request.publicKey = share_ / "keys" / "content-sign.pub";
    // Only the latest run's report is kept for the checks.
    out_.str("");
    std::ostringstream err;
    const int status = PublishFrontEnd::Run(request, {}, out_, err);
    // Faults found in a publication belong in the normal output; the error stream stays empty even
    // when the status is not kDone.
    EXPECT_TRUE(err.str().empty()) << err.str();
    return status;
  }

  std::ostringstream out_;
};

TEST_F(VerifyTest, APublicationAsWrittenPasses)
{
  EXPECT_EQ(Verify("1.9.0"), PublishFrontEnd::kDone) << out_.str();
  EXPECT_EQ(Verify("1.9.1"), PublishFrontEnd::kDone) << out_.str();
  // Each run clears the report, so this line looks at the one for 1.9.1.
  EXPECT_NE(out_.str().find("0 faults"), std::string::npos) << out_.str();
}

// One fault: what it does to the share, the version to verify and the file it must name.
struct Fault {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* version;
  // Damages the share and returns the path the report must name. That is not always the file that
  // was changed: an altered list is reported under its signature.
  std::function<fs::path(const fs::path& share)> damage;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base. Every fault gets a fresh fixture and with it an
// undamaged share.
class VerifyFaultTest : public VerifyTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(VerifyFaultTest, IsFoundWithExitStatusOneAndTheFileNamed)
{
  const fs::path named = GetParam().damage(share_.Path());
  EXPECT_EQ(Verify(GetParam().version), PublishFrontEnd::kFinishedWithErrors) << out_.str();
  // The colon ends the path, so a report about Version.sig cannot pass for one about Version.
  EXPECT_NE(out_.str().find(named.string() + ": "), std::string::npos) << out_.str();
}

// Overwrites the file and hands back its path, so that a fault can damage and name it in one
// return.
fs::path Replace(const fs::path& file, const std::string& bytes)
{
  lumo::test::WriteFile(file, bytes);
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, VerifyFaultTest,
    ::testing::Values(
        Fault{"MissingFile", "1.9.1",
              [](const fs::path& share) {
                const fs::path file = share / "1900001" / "Android" / "base_big.assetpk";
                fs::remove(file);
                return file;
              }},
        Fault{"WrongSize", "1.9.0",
              [](const fs::path& share) {
                // One byte more than the 280000 that the list records.
                return Replace(share / "1900000" / "Android" / "other_big.assetpk", std::string(280001, 'o'));
              }},
        Fault{"WrongCrcOfTheRightSize", "1.9.0",
              [](const fs::path& share) {
                // 279999 bytes and one other byte make 280000 again, so the size agrees and only
                // the CRC can tell.
                return Replace(share / "1900000" / "Android" / "other_big.assetpk", std::string(279999, 'o') + "x");
              }},
        Fault{"PackageBundleChangedInPlace", "1.9.0",
              [](const fs::path& share) {
                // "package b" is as long as "package a", so this too is a change that the size
                // does not show.
                return Replace(share / "1900000" / "Android" / "Package" / "pkg_a.assetpk", "package b");
              }},
        Fault{"ListAlteredByOneByte", "1.9.1",
              [](const fs::path& share) {
                const fs::path list = share / "1900001" / "Android" / "Update";
                // Even a trailing blank breaks the signature, which covers the exact bytes of the
                // list.
                Replace(list, lumo::test::ReadFile(list) + " ");
                return fs::path(list.string() + ".sig");
              }},
        Fault{"ListSignedWithAnotherKey", "1.9.1",
              [](const fs::path& share) {
                const fs::path list = share / "1900001" / "Android" / "Version";
                // The signature is valid for these bytes but made with a fresh key, so it fails
                // only against the public key given to verify.
                return Replace(list.string() + ".sig", SigningKey::Generate().Sign(lumo::test::ReadFile(list)));
              }},
        Fault{"MissingSignature", "1.9.0",
              [](const fs::path& share) {
                const fs::path file = share / "XML" / "Version.sig";
                fs::remove(file);
                return file;
              }},
        Fault{"TableArchiveAltered", "1.9.0",
              [](const fs::path& share) {
                Replace(share / "XML" / "7.zip", "another archive");
                // The table archive is covered by a signature, so the report names the .sig file
                // and not the archive.
                return fs::path(share / "XML" / "7.zip.sig");
              }},
        Fault{"MissingTableArchive", "1.9.0",
              [](const fs::path& share) {
                // The signature stays behind, but with nothing to check it against, the missing
                // archive itself is named.
                const fs::path file = share / "XML" / "7.zip";
                fs::remove(file);
                return file;
              }}),
    [](const ::testing::TestParamInfo<Fault>& fault) { return std::string(fault.param.name); });

}  // namespace

}  // namespace publisher::test
