#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/content/LanguageLabel.h"
#include "game/content/XmlManager.h"
#include "game/core/GameData.h"
#include "support/GameFixture.h"

namespace {

struct LanguageLabelTest : ::testing::Test, lumo::test::GameFixture {
  LanguageLabelTest()
  {
    XmlManager::ParseXml(XmlManager::XmlType::language, R"(<r><language id="-1201" name="Bag\nfull"/></r>)");
    object = engine::GameObject::Create("Title");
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

TEST_F(LanguageLabelTest, WaitsDuringTheLogoScreen)
{
  GameData::gameState = GameState::Logo;
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(label->text, "template text");
  ASSERT_NE(object->GetComponent<LanguageLabel>(), nullptr);

  GameData::gameState = GameState::Main;
  object->SetActive(false);
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(label->text, "Bag\nfull");
}

}  // namespace
