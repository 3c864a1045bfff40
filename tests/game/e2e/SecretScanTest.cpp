// The secret scan must see a secret wherever a run may leave it, or a clean report means
// nothing: in a preference store's database or journal, escaped in a form body or a JSON
// text, in any file under the data folder.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "SecretScan.h"
#include "engine/io/PreferenceStore.h"
#include "support/TestSupport.h"

namespace {

using lumo::test::SecretScan;
using lumo::test::TempDir;

TEST(SecretScanTest, FindsEachFormOfASecretInAnyFileOfTheFolder)
{
  // The blank, slash, quote and ampersand make the three forms differ: percent-escaping changes
  // all four, JSON-escaping only the slash and the quote.
  const std::string password = "pa ss/w\"rd&9";
  struct Case {
    const char* file;
    std::string text;
  };
  // One form per file: as it is, percent-escaped, JSON-escaped. The second lies two folders down,
  // so the scan has to recurse.
  const Case cases[] = {
      {"client.log", "login with " + password + " ok"},
      {"cache/deep/form.txt", "usr=a&pwd=pa%20ss%2Fw%22rd%269&x=1"},
      {"analytics.jsonl", R"({"pwd":"pa ss\/w\"rd&9"})"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so the single finding can come only from this file.
    TempDir dir;
    lumo::test::WriteFile(dir / c.file, c.text);
    SecretScan scan;
    scan.Add("password", password);
    const auto findings = scan.ScanFolder(dir.Path());
    ASSERT_EQ(findings.size(), 1u) << c.file;
    EXPECT_EQ(findings[0].label, "password");
    EXPECT_EQ(findings[0].where, (dir / c.file).string());
    EXPECT_EQ(SecretScan::Describe(findings).find(password), std::string::npos) << "never prints the value";
  }
}

TEST(SecretScanTest, SeesAValueThePreferenceStoreHolds)
{
  TempDir dir;
  {
    // The inner scope closes the store before the last scan, which reads the database file alone.
    engine::PreferenceStore store(dir / "prefs.sqlite");
    store.SetString("token", "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    SecretScan scan;
    scan.Add("token", "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    scan.Add("other", "never-written-anywhere");
    // Findings are counted per file and secret: one means that a single file holds the token and
    // that the value never stored was not reported.
    const auto whileOpen = scan.ScanFolder(dir.Path());
    ASSERT_EQ(whileOpen.size(), 1u) << "the value sits in the journal or the database while it is open";
    EXPECT_EQ(whileOpen[0].label, "token");
    store.Save();
  }
  SecretScan scan;
  scan.Add("token", "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
  EXPECT_EQ(scan.ScanFile(dir / "prefs.sqlite").size(), 1u) << "checkpointed into the database file";
}

TEST(SecretScanTest, AMaskedValueOrAnOffFeatureIsNoFindingAndShortValuesAreRefused)
{
  SecretScan scan;
  scan.Add("SDK key", "00112233445566778899aabbccddeeff");
  scan.Add("AppsFlyer key", "");
  EXPECT_EQ(scan.Count(), 1u);
  // Ten of the key's 32 characters are no match; only the whole value counts.
  EXPECT_TRUE(scan.ScanText("log", "tKey=****** tKey=0011223344").empty());
  // Five characters, one below the minimum.
  EXPECT_THROW(scan.Add("password", "abc12"), std::invalid_argument);
}

}  // namespace
