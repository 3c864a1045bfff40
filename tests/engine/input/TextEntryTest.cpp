// Typing into the focused input of either kit, as a window's keyboard or input method does it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/input/TextEntry.h"
#include "engine/input/TouchReceiver.h"
#include "engine/ui/UIInput.h"
#include "support/UiWorld.h"

namespace {

using lumo::test::UiWorld;

// One input of each kit, both noting ended edits in one list with a prefix that tells them apart.
// The selection is static and would outlast a test, so it is cleared on both sides. The destructor
// does so while the world and its field still exist.
struct TextEntryTest : ::testing::Test, UiWorld {
  TextEntryTest()
  {
    input = engine::GameObject::Create("Name", Panel("Panel", 0))->AddComponent<engine::UIInput>();
    input->AddSubmitListener([this](const std::string& text) { submitted.push_back("input:" + text); });
    engine::GameObject* canvas = CanvasRoot("Window", 1);
    engine::GameObject* fieldObject = engine::GameObject::Create("Account", canvas);
    auto* label = engine::GameObject::Create("Text", fieldObject)->AddComponent<engine::Text>();
    field = fieldObject->AddComponent<engine::InputField>();
    field->textComponent = label;
    // The placeholder is not part of the content: Text() stays empty until something is typed.
    field->placeholder = "Account";
    field->AddEndEditListener([this](const std::string& text) { submitted.push_back("field:" + text); });
    engine::Selectable::ClearSelection();
  }
  ~TextEntryTest() override { engine::Selectable::ClearSelection(); }

  // Presses the input directly, as a touch on it would, so these tests need neither a layout nor a
  // hit test.
  static void Focus(engine::UIInput& target) { target.OnPress(engine::Touch{}); }
  static void Focus(engine::InputField& target) { target.OnPress(engine::Touch{}); }

  engine::UIInput* input = nullptr;
  engine::InputField* field = nullptr;
  engine::TextEntry entry;
  std::vector<std::string> submitted;
};

TEST_F(TextEntryTest, TypingGoesToTheInputFocusedLastOfEitherKit)
{
  EXPECT_FALSE(entry.HasTarget());
  // Refused text is not kept for later: the input focused next holds "Lumo" without it.
  EXPECT_FALSE(entry.Insert("lost")) << "no input has the focus yet";

  Focus(*input);
  EXPECT_TRUE(entry.Insert("Lu"));
  EXPECT_TRUE(entry.Insert("mo"));
  EXPECT_EQ(input->value, "Lumo");
  EXPECT_TRUE(submitted.empty()) << "typing alone ends no edit";

  Focus(*field);
  entry.Insert("小狗");
  EXPECT_EQ(field->Text(), "小狗");
  EXPECT_EQ(field->textComponent->text, "小狗") << "the field shows what was typed at once";
  EXPECT_EQ(input->value, "Lumo");

  // Coming back to an input keeps its content, and typing goes on at the end: "Lumo" becomes
  // "Lumo!".
  Focus(*input);
  EXPECT_EQ(engine::Selectable::Selected(), nullptr) << "one focus for both kits";
  entry.Insert("!");
  EXPECT_EQ(input->value, "Lumo!");
  EXPECT_EQ(field->Text(), "小狗");
}

TEST_F(TextEntryTest, BackspaceTakesOffOneCharacterAndLimitsCountCharacters)
{
  struct Case {
    std::string typed;
    int limit;
    int backspaces;
    std::string expected;
    const char* why;
  };
  for (const Case& c : {
           // A limit of 0 means no limit. Each Chinese character here takes three bytes in UTF-8,
           // so a limit or a backspace that counted bytes would cut one apart: 小狗旅 is three
           // characters but nine bytes.
           Case{"Lumo", 0, 1, "Lum", "one letter"},
           Case{"小狗", 0, 1, "小", "one Chinese character, never half of one"},
           Case{"", 0, 2, "", "nothing to take off"},
           Case{"小狗旅行", 3, 0, "小狗旅", "the limit counts characters, not bytes"},
           Case{"a\tb\nc\x7f", 0, 0, "abc", "control characters are no text"},
       }) {
    for (const bool canvas : {false, true}) {
      SCOPED_TRACE(std::string(c.why) + (canvas ? " (canvas)" : " (widget kit)"));
      // Both inputs serve all the cases, so content and limit are set anew each time.
      input->value.clear();
      input->characterLimit = c.limit;
      field->SetText("");
      field->characterLimit = c.limit;
      canvas ? Focus(*field) : Focus(*input);
      entry.Insert(c.typed);
      for (int i = 0; i < c.backspaces; ++i) {
        // True says that an input took the key, not that a character went: the empty case expects
        // it twice.
        EXPECT_TRUE(entry.Backspace());
      }
      EXPECT_EQ(canvas ? field->Text() : input->value, c.expected);
    }
  }
}

TEST_F(TextEntryTest, AnEditEndsOnEnterOrBeforeTheFocusMayMoveAndOnlyOnce)
{
  Focus(*field);
  entry.EndEdit();
  EXPECT_TRUE(submitted.empty()) << "nothing was typed: no edit to end";

  entry.Insert("pet@example.com");
  entry.EndEdit();
  // The first call has ended the edit, so the second finds none open and notifies nobody.
  entry.EndEdit();
  EXPECT_EQ(submitted, std::vector<std::string>{"field:pet@example.com"});

  Focus(*input);
  entry.Insert("Lumo");
  // Submit ends the edit as well, which leaves nothing for the EndEdit after it to report.
  EXPECT_TRUE(entry.Submit());
  entry.EndEdit();
  EXPECT_EQ(submitted, (std::vector<std::string>{"field:pet@example.com", "input:Lumo"}));
}

TEST_F(TextEntryTest, AHiddenOrDisabledInputTakesNoTyping)
{
  Focus(*input);
  // Hiding the parent is enough to stop typing. The input keeps its focus meanwhile and takes text
  // again once shown, without a new press.
  input->gameObject().Parent()->SetActive(false);
  EXPECT_FALSE(entry.HasTarget());
  EXPECT_FALSE(entry.Insert("x"));
  input->gameObject().Parent()->SetActive(true);
  EXPECT_TRUE(entry.Insert("x"));

  Focus(*field);
  // The field still has the focus here. The refused text must not go to the other input either.
  field->interactable = false;
  EXPECT_FALSE(entry.Insert("y"));
  EXPECT_EQ(field->Text(), "");
  field->interactable = true;
  engine::Selectable::ClearSelection();
  EXPECT_FALSE(entry.Insert("z")) << "the focus is gone: the input focused before it does not get it back";
}

}  // namespace
