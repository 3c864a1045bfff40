/*
 * Checks the SDK's text handling from the bottom up: a reader that moves a cursor through lines,
 * cells and blocks, the language table with the component that shows its texts, and the mapping
 * from device language to SDK language. The table lives in static members, so its fixture resets
 * them around each test. For a component, the order is to load the table, mark it loaded and then
 * activate the object again, which is when the component looks up its text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/Resources.h"
#include "engine/ui/UILabel.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/QuorMutiLanguage.h"
#include "game/sdk/text/QuorStringReader.h"
#include "game/sdk/text/SdkLanguage.h"
#include "support/GameFixture.h"

namespace {

using QuorSDK::QuorMutiLanguage;
using QuorSDK::QuorStringReader;
using QuorSDK::SDKLanguageEnum;
using Reads = std::vector<std::optional<std::string>>;

// The closing nullopt is stored as well, so expected lists end with it. This keeps an empty line,
// which is "", apart from the end of the text.
Reads ReadAllLines(QuorStringReader& reader)
{
  Reads reads;
  do {
    reads.push_back(reader.ReadLine());
  } while (reads.back());
  return reads;
}

// Works as ReadAllLines does, with the closing nullopt included, but steps by cell.
Reads ReadAllCells(QuorStringReader& reader)
{
  Reads reads;
  do {
    reads.push_back(reader.ReadTab());
  } while (reads.back());
  return reads;
}

TEST(QuorStringReaderTest, LinesEndAtLfCrOrCrLf)
{
  struct Case {
    const char* text;
    Reads lines;
  };
  // A line end at the very end opens no further empty line: "a\rb\r" gives two lines. In "\r\r\n"
  // the first CR stands alone and the second pairs with the LF, so there are two empty lines and
  // not three.
  const Case cases[] = {
      {"a\r\nb", {"a", "b", std::nullopt}},
      {"a\n\nb", {"a", "", "b", std::nullopt}},
      {"a\rb\r", {"a", "b", std::nullopt}},
      {"a\n\r\nb", {"a", "", "b", std::nullopt}},
      {"\r\r\n", {"", "", std::nullopt}},
      {"only", {"only", std::nullopt}},
      {"", {std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    QuorStringReader reader(c.text);
    EXPECT_EQ(ReadAllLines(reader), c.lines);
    // The cursor counts bytes and must have passed the last line end too.
    EXPECT_EQ(reader.Index(), std::string(c.text).size());
  }
}

TEST(QuorStringReaderTest, CellsSplitAtEveryTabButTheLastOne)
{
  struct Case {
    const char* text;
    Reads cells;
  };
  // A tab closes its cell, and the last one opens no empty cell behind it: "x\t" gives one cell
  // and "x\t\t" gives two. Line ends are ordinary characters here, so "a b\nc" stays whole.
  const Case cases[] = {
      {"x\t\ty", {"x", "", "y", std::nullopt}}, {"x\t", {"x", std::nullopt}},
      {"\tx", {"", "x", std::nullopt}},         {"x\t\t", {"x", "", std::nullopt}},
      {"a b\nc", {"a b\nc", std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    QuorStringReader reader(c.text);
    EXPECT_EQ(ReadAllCells(reader), c.cells);
  }
}

TEST(QuorStringReaderTest, BlocksBetweenTenDashesAreTrimmedAtTheStart)
{
  // White space is dropped before a block but kept at its end, so the first block is "first" with
  // its newline. The shorter run of dashes inside the second block does not split it.
  QuorStringReader reader(" \n first\n----------\r\n\tsecond --------- not yet----------");
  EXPECT_EQ(reader.ReadTableSplite(), "first\n");
  EXPECT_EQ(reader.ReadTableSplite(), "second --------- not yet");
  // Dashes at the very end open no empty block.
  EXPECT_EQ(reader.ReadTableSplite(), std::nullopt);

  QuorStringReader tail("a----------  rest");
  EXPECT_EQ(tail.ReadTableSplite(), "a");
  EXPECT_EQ(tail.ReadTableSplite(), "rest");
  // The last block needs no dashes to close it. One letter, ten dashes, two spaces and four
  // letters make 17, the end of the text.
  EXPECT_EQ(tail.Index(), 17u);
}

TEST(QuorStringReaderTest, ReadAllLeavesTheCursorAndReSetRewinds)
{
  QuorStringReader reader("one\ntwo");
  EXPECT_EQ(reader.ReadLine(), "one");
  // ReadAll answers what is left from the cursor without moving it, so a second call and the
  // following ReadLine both still give "two". With nothing left it answers nullopt, not an empty
  // text.
  EXPECT_EQ(reader.ReadAll(), "two");
  EXPECT_EQ(reader.ReadAll(), "two");
  EXPECT_EQ(reader.ReadLine(), "two");
  EXPECT_EQ(reader.ReadAll(), std::nullopt);
  reader.ReSet();
  EXPECT_EQ(reader.Index(), 0u);
  EXPECT_EQ(reader.ReadAll(), "one\ntwo");
}

class QuorMutiLanguageTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  QuorMutiLanguageTest()
  {
    // Both are reset because LoadLanguage depends on the language held by QuorSDKData, and a table
    // left by an earlier test would answer lookups here.
    QuorMutiLanguage::Reset();
    QuorSDK::QuorSDKData::ResetInstance();
  }
  ~QuorMutiLanguageTest() override
  {
    QuorMutiLanguage::Reset();
    QuorSDK::QuorSDKData::ResetInstance();
  }
};

// Each line sets up one rule: mixed line ends, a line that stops after its first text, a line with
// an empty key, a blank line, and a repeated key whose last line has no line end.
constexpr const char* kTable =
    "key\tzh\ten\ttw\r\n"
    "Quor_Hello\t你好\tHello\t妳好\r\n"
    "Quor_Short\t只有中文\n"
    "\tno key\tdropped\n"
    "\n"
    "Quor_Hello\t你好呀\tHello again\t妳好呀";

TEST_F(QuorMutiLanguageTest, ALanguageBeyondTheColumnsReadsTheFirstOne)
{
  struct Case {
    int lang;
    const char* hello;
  };
  // The number is a column, with the key itself as column 0, so 1 to 3 pick a text. 0, 4 and 16
  // name no text column and fall back to column 1.
  const Case cases[] = {{16, "你好呀"}, {2, "Hello again"}, {3, "妳好呀"},
                        {1, "你好呀"},  {0, "你好呀"},      {4, "你好呀"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // The table is loaded anew for each case without a reset, and the count stays at two keys,
    // Quor_Hello and Quor_Short.
    QuorMutiLanguage::LoadTable(kTable, c.lang);
    EXPECT_EQ(QuorMutiLanguage::GetLang("Quor_Hello"), c.hello) << "a later line replaces an earlier one";
    EXPECT_EQ(QuorMutiLanguage::language.size(), 2u) << "blank lines and lines without a key name nothing";
  }
  QuorMutiLanguage::LoadTable(kTable, 2);
  // A known key without a text in this language answers an empty text, while an unknown key
  // answers itself.
  EXPECT_EQ(QuorMutiLanguage::GetLang("Quor_Short"), "") << "a short line has no English text";
  EXPECT_EQ(QuorMutiLanguage::GetLang("Quor_Missing"), "Quor_Missing");
}

TEST_F(QuorMutiLanguageTest, WithoutTheResourceEveryKeyAnswersItselfAndTheTableCountsAsLoaded)
{
  // No resource folder has been added here, unlike in the next test, so there is no table to find.
  QuorMutiLanguage::LoadLanguage();
  EXPECT_TRUE(QuorMutiLanguage::isLoad);
  EXPECT_TRUE(QuorMutiLanguage::language.empty());
  EXPECT_EQ(QuorMutiLanguage::GetLang("Quor_RegisterBtn"), "Quor_RegisterBtn");
}

TEST_F(QuorMutiLanguageTest, TheShippedTableHasEveryWindowAndFacebookKeyInThreeLanguages)
{
  engine::Resources::AddFolder(lumo::test::SourceDir() / "data");
  const std::vector<std::string> keys = {"Quor_AccountOrPwdEmptyTips",
                                         "Quor_changepwdSuccessTips",
                                         "Quor_GuestBindTips",
                                         "Quor_RegisterBtn",
                                         "Quor_RegisterBindBtn",
                                         "Quor_FBShareGetRewardTips",
                                         "Quor_FBShareBtn",
                                         "Quor_FBGetedRewardBtn",
                                         "Quor_FBRequestFriendCountTips",
                                         "Quor_FBRequestBtnRequest",
                                         "Quor_FBRequestBtnGeted"};
  for (const SDKLanguageEnum lang :
       {SDKLanguageEnum::ChineseSimplified, SDKLanguageEnum::English, SDKLanguageEnum::ChineseTraditional}) {
    SCOPED_TRACE(static_cast<int>(lang));
    // The language has to be set before LoadLanguage, which picks the column by it.
    QuorSDK::QuorSDKData::Instance().tLanguageEnum = lang;
    QuorMutiLanguage::LoadLanguage();
    for (const std::string& key : keys) {
      const std::string text = QuorMutiLanguage::GetLang(key);
      // Two checks, because the two gaps look different: a missing column gives an empty text, a
      // missing key gives the key back.
      EXPECT_FALSE(text.empty()) << key;
      EXPECT_NE(text, key) << key;
    }
  }
  // The loop ended with traditional Chinese, so that table is still the loaded one.
  EXPECT_EQ(QuorMutiLanguage::GetLang("Quor_RegisterBtn"), "註冊");
  QuorSDK::QuorSDKData::Instance().tLanguageEnum = SDKLanguageEnum::English;
  QuorMutiLanguage::LoadLanguage();
  EXPECT_EQ(QuorMutiLanguage::GetLang("Quor_RegisterBtn"), "Register");
}

TEST_F(QuorMutiLanguageTest, ALabelShowsItsKeyUntilTheTableIsLoadedThenItsText)
{
  engine::GameObject* object = engine::GameObject::Create("RegisterLabel");
  auto* label = object->AddComponent<engine::UILabel>();
  // Kept inactive while the component is added, so that languageKey is in place before the first
  // activation.
  object->SetActive(false);
  auto* text = object->AddComponent<QuorMutiLanguage>();
  text->languageKey = "Quor_Hello";

  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(label->text, "Quor_Hello");
  // isInit stays false while only the key is shown, which lets a later activation try again.
  EXPECT_FALSE(text->isInit);

  QuorMutiLanguage::LoadTable(kTable, 2);
  // LoadTable is called directly here, so the flag is set by hand. Turning the object off and on
  // then makes the component look again.
  QuorMutiLanguage::isLoad = true;
  object->SetActive(false);
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(label->text, "Hello again");
  EXPECT_TRUE(text->isInit);

  // With isInit set, a further activation leaves the label alone, so a text put there since is not
  // overwritten.
  label->text = "changed by hand";
  object->SetActive(false);
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(label->text, "changed by hand") << "set once only after the table is loaded";
}

TEST_F(QuorMutiLanguageTest, AnInputFieldsPlaceholderIsTranslatedOnceLoadedUnlessSetSince)
{
  const auto field = [](const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    // The object stays inactive until the field has its placeholder, its child text and its key,
    // so the component first runs on a finished field.
    object->SetActive(false);
    auto* input = object->AddComponent<engine::InputField>();
    input->placeholder = "Hello";
    input->textComponent = engine::GameObject::Create("Text", object)->AddComponent<engine::Text>();
    object->AddComponent<QuorMutiLanguage>()->languageKey = "Quor_Hello";
    return input;
  };
  engine::InputField* early = field("Early");
  engine::InputField* locked = field("Locked");
  early->gameObject().SetActive(true);
  locked->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(early->placeholder, "Hello") << "the template's words, not the key, before the table";
  locked->placeholder = "0000";  // what its window set since

  QuorMutiLanguage::LoadTable(kTable, 1);
  QuorMutiLanguage::isLoad = true;
  // Both fields get the same off and on. Early still holds its first placeholder and is
  // translated; Locked was changed in between and keeps its "0000".
  for (engine::InputField* input : {early, locked}) {
    input->gameObject().SetActive(false);
    input->gameObject().SetActive(true);
  }
  Frames(1);
  EXPECT_EQ(early->placeholder, "你好呀");
  EXPECT_EQ(early->textComponent->text, "你好呀") << "an empty field shows it at once";
  EXPECT_EQ(locked->placeholder, "0000");
  // The component still answers the translated text even though it did not put it in the field.
  EXPECT_EQ(locked->gameObject().GetComponent<QuorMutiLanguage>()->Placeholder(), "你好呀")
      << "what it goes back to when unlocked";
}

TEST(SdkLanguageTest, DeviceLanguagesMapToTheSdkNumbers)
{
  using engine::SystemLanguage;
  struct Case {
    SystemLanguage device;
    SDKLanguageEnum sdk;
  };
  // Chinese without a script counts as simplified. A language that has no match, here Swedish, and
  // an unknown one both become English.
  const Case cases[] = {
      {SystemLanguage::Chinese, SDKLanguageEnum::ChineseSimplified},
      {SystemLanguage::ChineseSimplified, SDKLanguageEnum::ChineseSimplified},
      {SystemLanguage::ChineseTraditional, SDKLanguageEnum::ChineseTraditional},
      {SystemLanguage::English, SDKLanguageEnum::English},
      {SystemLanguage::Vietnamese, SDKLanguageEnum::Vietnam},
      {SystemLanguage::Indonesian, SDKLanguageEnum::Indonesian},
      {SystemLanguage::Thai, SDKLanguageEnum::Thai},
      {SystemLanguage::Russian, SDKLanguageEnum::Russian},
      {SystemLanguage::Swedish, SDKLanguageEnum::English},
      {SystemLanguage::Unknown, SDKLanguageEnum::English},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuorSDK::SdkLanguage::FromSystemLanguage(c.device), c.sdk)
        << engine::DeviceInfo::LanguageName(c.device);
  }
}

}  // namespace
