/*
 * Checks that a LanguageLabel replaces the template text of the label or input beside it with
 * language table text and then removes itself, and that it holds off while the game state is Logo.
 * The fixture parses a one-row table and builds an inactive object; each fixture test sets the
 * game state first, then activates an object and runs a frame. The last test needs no fixture: it
 * gathers the "lid" numbers from the layout files and looks for their rows in three language
 * tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "game/content/LanguageLabel.h"
#include "game/content/XmlManager.h"
#include "game/core/GameData.h"
#include "support/GameFixture.h"
#include "support/TestSupport.h"

namespace {

struct LanguageLabelTest : ::testing::Test, lumo::test::GameFixture {
  LanguageLabelTest()
  {
    // The row key is the negated lid: row -1201 serves lid 1201. In this raw string \n is two
    // characters, a backslash and an n, while the tests expect a real line break, so they cover
    // that conversion too.
    XmlManager::ParseXml(XmlManager::XmlType::language, R"(<r><language id="-1201" name="Bag\nfull"/></r>)");
    object = engine::GameObject::Create("Title");
    // Kept inactive so that the text, the lid and the test's game state are in place before the
    // component first becomes active.
    object->SetActive(false);
    label = object->AddComponent<engine::UILabel>();
    label->text = "template text";
    object->AddComponent<LanguageLabel>()->lid = 1201;
  }
  engine::GameObject* object;
  engine::UILabel* label;
};

TEST_F(LanguageLabelTest, TranslatesOnceOutsideTheLogoScreen)
{
  GameData::gameState = GameState::Login;
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(label->text, "Bag\nfull");
  EXPECT_EQ(object->GetComponent<LanguageLabel>(), nullptr) << "removed after translating";

  label->text = "changed";
  object->SetActive(false);
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(label->text, "changed");
}

TEST_F(LanguageLabelTest, AnInputWithoutALabelGetsItsHintTranslated)
{
  GameData::gameState = GameState::Login;
  engine::GameObject* field = engine::GameObject::Create("Name");
  field->SetActive(false);
  auto* input = field->AddComponent<engine::UIInput>();
  input->placeholder = "template hint";
  input->value = "typed";
  field->AddComponent<LanguageLabel>()->lid = 1201;
  field->SetActive(true);
  Frames(1);
  EXPECT_EQ(input->placeholder, "Bag\nfull");
  EXPECT_EQ(input->value, "typed") << "what was typed stays";
}

TEST_F(LanguageLabelTest, WaitsDuringTheLogoScreen)
{
  GameData::gameState = GameState::Logo;
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(label->text, "template text");
  ASSERT_NE(object->GetComponent<LanguageLabel>(), nullptr);

  GameData::gameState = GameState::Main;
  // The waiting component is still attached, so showing the object again outside the logo state
  // gives it another chance to translate.
  object->SetActive(false);
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(label->text, "Bag\nfull");
}

// Every word a layout takes from the language tables is there in each language the game
// ships; a missing one would show its id.
TEST(LanguageLabelTablesTest, EveryLayoutWordHasARowInEveryShippedLanguage)
{
  const std::filesystem::path data = lumo::test::SourceDir() / "data";
  std::set<std::string> ids;
  const std::regex lid(R"re("lid":\s*(\d+))re");
  for (const auto& entry : std::filesystem::directory_iterator(data / "layouts")) {
    const std::string text = lumo::test::ReadFile(entry.path());
    for (auto at = std::sregex_iterator(text.begin(), text.end(), lid); at != std::sregex_iterator(); ++at) {
      ids.insert((*at)[1]);
    }
  }
  // Guards against an empty pass: with no ids found, the loops below would check nothing.
  ASSERT_GT(ids.size(), 20u);
  for (const char* table : {"language_zh-cn.xml", "language_zh-hk.xml", "language_en-ww.xml"}) {
    const std::string rows = lumo::test::ReadFile(data / "tables" / table);
    for (const std::string& id : ids) {
      // The closing quote is part of the search, so id 12 is not satisfied by a row -120.
      EXPECT_NE(rows.find("id=\"-" + id + "\""), std::string::npos) << table << " lacks row -" << id;
    }
  }
}

}  // namespace
