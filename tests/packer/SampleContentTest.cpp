// The real sample content of data/, packed the way the content server and a full package
// get it, then read back through the client's format readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/DecimalText.h"
#include "content_formats/AssetBundleReader.h"
#include "content_formats/AtlasDescription.h"
#include "content_formats/BundleManifest.h"
#include "content_formats/ChecksumList.h"
#include "content_formats/TableArchive.h"
#include "content_formats/XmlTableReader.h"
#include "support/TestSupport.h"
#include "tools/packer/AssetsPacker.h"
#include "tools/packer/BundlePacker.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"
#include "tools/packer/RasterImage.h"
#include "tools/packer/TablePacker.h"

namespace packer {
namespace {

using lumo::test::ReadFile;
using lumo::test::SourceDir;
using lumo::test::TempDir;

// Reads a cell as a number, with 0 for one that is missing or not a number. A missing cell also
// records a failure, but the test goes on, so callers that need a real value still have to compare
// the result with 0.
std::int32_t Number(const content::DataTable& table, std::int32_t key, std::string_view column)
{
  const auto text = table.FindValue(key, column);
  EXPECT_TRUE(text.has_value()) << table.Name() << " " << key << " " << column;
  return base::ParseDecimal<std::int32_t>(text.value_or("")).value_or(0);
}

// Packs the real tables once and shares the parsed result among all tests of the suite. The tests
// only read it, so they may run in any order.
class SampleTablesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    // Static pointers filled here instead of in a constructor, because the packing should happen
    // once for the suite and not once per test.
    dir_ = new TempDir();
    result_ = new TablePackResult(TablePacker::Pack(SourceDir() / "data" / "tables", "sample", dir_->Path()));
    const auto entries = content::TableArchive::Read(PackFiles::ReadBytes(result_->archive));
    tables_ = new std::map<std::string, content::DataTable>();
    // All tables are read with the same pool, held by shared_ptr.
    auto strings = std::make_shared<content::StringPool>();
    for (const auto& entry : entries) {
      // The language tables differ in file name but share one row element, language, so the suffix
      // is cut off for the reader: language_en-ww is read as type "language". The map keeps the
      // full name, which is what Table() expects.
      const std::string type = entry.name.starts_with("language_") ? "language" : entry.name;
      // emplace refuses a key it already holds, so its second member is false when the archive
      // carries a table twice.
      ASSERT_TRUE(
          tables_->emplace(entry.name, content::XmlTableReader::Read(type, entry.content, strings)).second)
          << entry.name << " twice";
    }
  }
  static void TearDownTestSuite()
  {
    // The temporary folder goes last, after everything that was produced in it.
    delete tables_;
    delete result_;
    delete dir_;
  }

  // at() throws for an unknown name, so a missing table fails the test that asked for it instead
  // of quietly adding an empty one.
  static const content::DataTable& Table(const std::string& name) { return tables_->at(name); }

  static TempDir* dir_;
  static TablePackResult* result_;
  static std::map<std::string, content::DataTable>* tables_;
};

// Static members declared in the class need one definition outside it. They start as null until
// SetUpTestSuite runs.
TempDir* SampleTablesTest::dir_ = nullptr;
TablePackResult* SampleTablesTest::result_ = nullptr;
std::map<std::string, content::DataTable>* SampleTablesTest::tables_ = nullptr;

TEST_F(SampleTablesTest, ArchiveHoldsEveryTableAndThreeLanguagesWithoutGaps)
{
  // The version file holds just the id that was handed to Pack.
  EXPECT_EQ(ReadFile(result_->versionFile), "sample");
  // Together with the ten names below this means exactly these tables. A new table in data/tables
  // has to be added to both.
  EXPECT_EQ(tables_->size(), 10u);
  for (const char* name :
       {"constantTemplate", "iphonex", "RechargeTemplate", "itemTemplate", "PostcardTemplate",
        "pointTemplate", "Dialog", "language_zh-cn", "language_en-ww", "language_zh-hk"}) {
    EXPECT_EQ(tables_->count(name), 1u) << name;
  }
  EXPECT_EQ(result_->warnings, std::vector<std::string>{}) << "every language carries every id";
}

TEST_F(SampleTablesTest, RowsTheClientReadsArePresent)
{
  const auto& constants = Table("constantTemplate");
  ASSERT_NE(constants.Find(10), nullptr);
  // The loop below reads this row's value through a dereference, so a missing row must end the
  // test here instead of merely being noted.
  ASSERT_NE(constants.Find(103), nullptr);
  // Row 103: clover growth seconds by level, "s,s,s", each a positive number.
  const std::string_view growth = *constants.FindValue(103, "value");
  // Runs while start <= size, so that the piece after a trailing comma is checked as well. For
  // "60,120," the pieces are "60", "120" and, with start at 7 and size 7, an empty one, which
  // counts as 0 and fails. For a last piece with no comma after it, find returns npos and min
  // brings the end back to the text's length.
  for (std::size_t start = 0; start <= growth.size();) {
    const std::size_t end = std::min(growth.find(',', start), growth.size());
    EXPECT_GT(base::ParseDecimal<std::int32_t>(growth.substr(start, end - start)).value_or(0), 0)
        << growth;
    start = end + 1;
  }

  const auto& points = Table("pointTemplate");
  EXPECT_GE(points.Size(), 13u);
  ASSERT_NE(points.Find(200000), nullptr) << "the home";
  for (const auto& [key, row] : points.Rows()) {
    // Only the presence of the three columns is checked here, not what they hold.
    EXPECT_TRUE(row.Find("x") && row.Find("y") && row.Find("address")) << key;
  }

  const auto& cards = Table("PostcardTemplate");
  EXPECT_GE(cards.Size(), 12u);
  std::size_t stickers = 0;
  for (const auto& [key, row] : cards.Rows()) {
    EXPECT_TRUE(row.Find("mappic")) << key;
    for (int k = 1; k <= 5; ++k) {
      // Counts the filled columns pic1 to pic5 over all cards, so one card adds between 0 and 5.
      stickers += row.Find("pic" + std::to_string(k)).has_value() ? 1 : 0;
    }
  }
  // This compares totals: with 12 cards at least 12 stickers are needed altogether, and a card
  // with three makes up for two cards without any.
  EXPECT_GE(stickers, cards.Size()) << "most cards carry stickers";

  const auto& dialog = Table("Dialog");
  EXPECT_NE(dialog.Find(1), nullptr);
  EXPECT_NE(dialog.Find(2), nullptr);

  const auto& recharge = Table("RechargeTemplate");
  EXPECT_GE(recharge.Size(), 1u);
  for (const auto& [key, row] : recharge.Rows()) {
    // Number gives 0 for a missing or unreadable cell, so this one check covers absent, malformed
    // and zero ids.
    EXPECT_NE(Number(recharge, key, "ProductID"), 0);
  }
}

TEST_F(SampleTablesTest, ItemsCoverEveryKindAndTheirReferencesResolve)
{
  const auto& items = Table("itemTemplate");
  EXPECT_GE(items.Size(), 30u);
  std::set<std::int32_t> kinds;
  std::size_t shop = 0;
  for (const auto& [key, row] : items.Rows()) {
    // Number also records a failure when the column is absent, so every item has to carry both
    // type and itemshow.
    kinds.insert(Number(items, key, "type"));
    shop += Number(items, key, "itemshow") == 1 ? 1 : 0;
    for (const char* lang : {"language_zh-cn", "language_en-ww", "language_zh-hk"}) {
      // The items hold text ids, not texts. Each id must lead to a row in all three languages, or
      // the item would lack its name or description in one of them.
      EXPECT_NE(Table(lang).Find(Number(items, key, "name_i18n")), nullptr) << key << " " << lang;
      EXPECT_NE(Table(lang).Find(Number(items, key, "description_i18n")), nullptr) << key << " " << lang;
    }
  }
  // Comparing whole sets works both ways: a kind without an item fails, and so does an item of a
  // kind outside 1 to 9.
  EXPECT_EQ(kinds, (std::set<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}))
      << "7 treasures, 8 specialties included";
  EXPECT_GE(shop, 5u);

  // Row 10: the share reward, "item,count|item,count", every item in the catalogue.
  const std::string_view reward = *Table("constantTemplate").FindValue(10, "value");
  // Splits at '|' first and takes the id in front of the comma. For "5,1|6,2" the first part ends
  // at 3 and gives id 5, then start is 4 and the second part gives id 6. start then becomes 8,
  // past the size of 7, and the loop ends.
  std::size_t start = 0;
  while (start < reward.size()) {
    const std::size_t end = std::min(reward.find('|', start), reward.size());
    const std::string_view part = reward.substr(start, end - start);
    const auto id = base::ParseDecimal<std::int32_t>(part.substr(0, part.find(',')));
    // The id is dereferenced in the next check, so a part that is not a number has to stop the
    // test.
    ASSERT_TRUE(id.has_value()) << part;
    EXPECT_NE(items.Find(*id), nullptr) << *id;
    start = end + 1;
  }
}

TEST_F(SampleTablesTest, EveryLanguageCarriesTheClientsTextIds)
{
  // Text ids are negative, so the ranges below count upwards from the larger magnitude. Six single
  // ids, two ranges of seven and four pairs make 28, each looked up in every language.
  std::vector<std::int32_t> ids = {-41461, -40654, -20129, -41165, -40671, -40672};
  for (std::int32_t id = -41133; id <= -41127; ++id) {
    ids.push_back(id);
  }
  for (std::int32_t id = -41003; id <= -40997; ++id) {
    ids.push_back(id);
  }
  // The type is subtracted from the base: type 3 has its name at -40903 and its description at
  // -41503.
  for (std::int32_t type = 0; type <= 3; ++type) {
    ids.push_back(-40900 - type);  // resource names
    ids.push_back(-41500 - type);  // resource descriptions
  }
  for (const char* lang : {"language_zh-cn", "language_en-ww", "language_zh-hk"}) {
    for (std::int32_t id : ids) {
      EXPECT_TRUE(Table(lang).FindValue(id, "name").has_value()) << lang << " lacks " << id;
    }
  }
  EXPECT_NE(Table("language_en-ww").FindValue(-40654, "name")->find("{0}"), std::string_view::npos)
      << "the version label is formatted with the version";
}

TEST(SampleBundlesTest, EveryBundleReadsBackAndModelsHoldTheirTemplate)
{
  TempDir dir;
  const auto result = BundlePacker::Pack(SourceDir() / "data" / "bundles", dir.Path());
  const auto checksums = content::ChecksumList::Parse(ReadFile(result.checksumList));
  // One checksum per packed bundle, the manifest bundle included, since result.bundles holds it
  // too.
  EXPECT_EQ(checksums.Size(), result.bundles.size());
  for (const auto& bundle : result.bundles) {
    const content::AssetBundleReader reader(PackFiles::ReadBytes(dir / bundle.fileName), bundle.fileName);
    EXPECT_FALSE(reader.Assets().empty()) << bundle.fileName;
    const std::string& name = bundle.name;
    // The prefixes are compared with their case and against the bundle's name, not its file name,
    // which is in lower case, as in pet_sample.assetpk. Such a bundle must hold an object template
    // under exactly the bundle's own name.
    if (name.starts_with("role_") || name.starts_with("Pet_") || name.starts_with("Effect_")) {
      const auto* model = reader.Find(name);
      ASSERT_NE(model, nullptr) << name;
      EXPECT_EQ(model->kind, content::AssetKind::ObjectTemplate);
    }
  }
  const content::AssetBundleReader platform(PackFiles::ReadBytes(dir / "android.assetpk"));
  const auto manifest =
      content::BundleManifest::FromBytes(platform.Find(content::BundleManifest::kManifestAsset)->data);
  // The manifest does not list the bundle it lies in, hence the one added to reach the number of
  // packed bundles.
  EXPECT_EQ(manifest.AllBundles().size() + 1, result.bundles.size());
  EXPECT_EQ(manifest.AllDependencies("pet_sample.assetpk"), std::vector<std::string>{"common.assetpk"});
}

TEST(SampleAssetsTest, PackagedAssetsShipResourcesLanguagesAndBundles)
{
  TempDir dir;
  const auto data = SourceDir() / "data";
  const auto result = AssetsPacker::Pack(data, dir.Path());
  EXPECT_EQ(ReadFile(dir / "settings.json"), ReadFile(data / "settings.json"));
  EXPECT_EQ(ReadFile(dir / "Config.txt"), ReadFile(data / "Config.txt"));
  // Folders such as layouts and scenes go below Resources, while settings.json and Config.txt stay
  // at the top of the output.
  EXPECT_EQ(ReadFile(dir / "Resources/layouts/LogoPanel.json"), ReadFile(data / "layouts/LogoPanel.json"));
  EXPECT_TRUE(std::filesystem::exists(dir / "Resources/scenes/Start.json"));
  // Tables, bundles and sounds are turned into other forms elsewhere in the output, so their
  // source folders must not be copied along as well.
  EXPECT_FALSE(std::filesystem::exists(dir / "Resources/tables"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Resources/bundles"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Resources/sounds")) << "the recipes become clips";

  std::set<std::string> clips;
  for (const auto& file : PackFiles::FilesIn(dir / "Resources/AudioData")) {
    clips.insert(file.filename().string());
  }
  // An exact set, so a recipe that is added or removed under data/ has to be reflected here and in
  // the count of ten below.
  EXPECT_EQ(clips, (std::set<std::string>{"Audio_UI_None.wav", "Audio_UI_Click.wav", "Audio_UI_GetGold.wav",
                                          "Audio_UI_Dig.wav", "Audio_UI_GetGlass.wav", "Audio_UI_NewMail.wav",
                                          "Audio_UI_OpenUI.wav", "Audio_UI_Swing.wav", "Audio_UI_Close.wav",
                                          "bgm01.wav"}))
      << "a clip for every UI sound type and the main city's music";
  EXPECT_EQ(result.soundClips, 10u);

  std::set<std::string> xml;
  for (const auto& file : PackFiles::FilesIn(dir / "XML")) {
    xml.insert(file.filename().string());
  }
  // The other seven tables are left out here; they reach the client in the table archive.
  EXPECT_EQ(xml, (std::set<std::string>{"language_en-ww.xml", "language_zh-cn.xml", "language_zh-hk.xml"}))
      << "only the language tables ship as files";
  EXPECT_EQ(result.languageTables, 3u);

  EXPECT_TRUE(std::filesystem::exists(dir / "Android/android.assetpk"));
  EXPECT_TRUE(std::filesystem::exists(dir / "Android/pet_sample.assetpk"));
  EXPECT_TRUE(std::filesystem::exists(dir / "Android/CRC"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Resources/art")) << "the SVG sources do not ship";
}

TEST(SampleAssetsTest, TheDrawnMainAtlasKeepsEveryListedSpriteAndItsSheetMatchesIt)
{
  TempDir dir;
  const auto data = SourceDir() / "data";
  AssetsPacker::Pack(data, dir.Path());
  // The list in data/ says what size and border a sprite has to have, and the packed description
  // says what was drawn. Only the listed sprites are compared, so the drawn atlas may hold more.
  const auto list = content::AtlasDescription::Parse(ReadFile(data / "Atlas/NewMainAtlas.json"), "list");
  const auto drawn =
      content::AtlasDescription::Parse(ReadFile(dir / "Resources/Atlas/NewMainAtlas.json"), "drawn");
  for (const auto& listed : list.sprites) {
    const auto* sprite = drawn.Find(listed.name);
    ASSERT_NE(sprite, nullptr) << listed.name << " is listed, so the screens may ask for it";
    EXPECT_EQ(sprite->width, listed.width) << listed.name;
    EXPECT_EQ(sprite->height, listed.height) << listed.name;
    EXPECT_EQ(sprite->border, listed.border) << listed.name;
  }
  // The image name is appended to a path next. An empty one would leave the folder itself to be
  // read as a picture.
  ASSERT_FALSE(drawn.image.empty());
  const RasterImage sheet = RasterImage::DecodePng(PackFiles::ReadBytes(dir / "Resources/Atlas" / drawn.image));
  EXPECT_EQ(sheet.Width(), drawn.imageWidth);
  EXPECT_EQ(sheet.Height(), drawn.imageHeight);
  for (const auto& sprite : drawn.sprites) {
    // A sprite that is not placed has no area on the sheet to look at, and "kong" is exempt by
    // name from having to show paint.
    if (!sprite.placed || sprite.name == "kong") {
      continue;
    }
    // Some pixel of each drawn sprite is painted: a picture that drew nothing is a fault.
    bool painted = false;
    // Looks at every second pixel in both directions and stops at the first that is not fully
    // clear. For a sprite of 20x10 that is at most 50 of 200 pixels, and a painted block of 2x2
    // inside the sprite is always hit.
    for (int y = sprite.y; y < sprite.y + sprite.height && !painted; y += 2) {
      for (int x = sprite.x; x < sprite.x + sprite.width && !painted; x += 2) {
        painted = sheet.PixelAt(x, y).a > 0;
      }
    }
    EXPECT_TRUE(painted) << sprite.name << " drew nothing";
  }
}

// Builds a tiny data folder, packs it once successfully, then adds one malformed table. The first
// run shows that the folder is otherwise complete, so the second can only fail because of that
// table.
TEST(AssetsPackerTest, ABadLanguageTableStopsBeforeAnythingIsWritten)
{
  TempDir dir;
  const auto data = dir / "data";
  lumo::test::WriteFile(data / "settings.json", "{}");
  lumo::test::WriteFile(data / "Config.txt", "{}");
  lumo::test::WriteFile(data / "layouts" / "A.json", "{}");
  lumo::test::WriteFile(data / "bundles" / "Texts" / "a.txt", "a");
  lumo::test::WriteFile(data / "tables" / "language_en-ww.xml",
                        "<r>\n<language id=\"-1\" name=\"a\"/>\n</r>\n");
  // This is not XML at all, yet the first Pack has to succeed: the layout reads only language
  // tables and leaves the others to the table packer.
  lumo::test::WriteFile(data / "tables" / "itemTemplate.xml",
                        "not checked here: it ships in the archive only");
  AssetsPacker::Pack(data, dir / "ok");
  EXPECT_TRUE(std::filesystem::exists(dir / "ok/XML/language_en-ww.xml"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ok/XML/itemTemplate.xml"));
  EXPECT_TRUE(std::filesystem::exists(dir / "ok/Resources/layouts/A.json"));

  lumo::test::WriteFile(data / "tables" / "language_zh-cn.xml",
                        "<r>\n<language id=\"-1\" name=\"a\">\n</r>\n");
  try {
    AssetsPacker::Pack(data, dir / "bad");
    // Reached only when Pack accepts the malformed table, which would otherwise let the test pass
    // with nothing caught.
    ADD_FAILURE() << "a malformed language table must stop the layout";
  } catch (const PackError& e) {
    EXPECT_NE(std::string(e.what()).find("language_zh-cn.xml, line 3"), std::string::npos) << e.what();
  }
  // Not even the folder may exist, so the tables must be checked before any output is created.
  EXPECT_FALSE(std::filesystem::exists(dir / "bad"));
}

}  // namespace
}  // namespace packer
