/*
 * Drives canvas widgets by calling Click, Type and Select directly, as no pointer or keyboard is
 * needed to reach their behaviour. The tests hang widgets under one window object made for each
 * test, then check listener order, notification on change, exceptions thrown by listeners, and the
 * ways input can be blocked. Selection is the one piece of state the widgets share, read through a
 * static accessor. For input fields the stored text and the text shown on the label are checked
 * apart, since masking, placeholders and character limits make them differ.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// Bases are constructed before members, so the engine fixture is already up when the initializer
// below creates the window object. Turning the fixture into a later member would break that order.
struct CanvasWidgetTest : ::testing::Test, lumo::test::EngineFixture {
  engine::GameObject* window = engine::GameObject::Create("Window");
};

// The ways a widget can be kept from taking input.
enum class Blocked { NotInteractable, ObjectInactive, ParentInactive, ComponentDisabled, GroupLocked };

// The name serves twice: as the trace text in a failure message and as the name of the holder
// object made for the case.
struct BlockCase {
  Blocked how;
  const char* name;
};

// The blocking test walks this table only, so a new Blocked value needs a row here as well as a
// branch in Block.
const BlockCase kBlockCases[] = {
    {Blocked::NotInteractable, "interactable off"},
    {Blocked::ObjectInactive, "object inactive"},
    {Blocked::ParentInactive, "parent inactive"},
    {Blocked::ComponentDisabled, "component disabled"},
    {Blocked::GroupLocked, "canvas group not interactable"},
};

// Blocks one widget in the given way. ParentInactive and GroupLocked act on the parent and
// dereference it unchecked, so the widget must have one. They also block every sibling under that
// parent, which makes repeated calls for siblings redundant but still valid.
void Block(engine::Selectable& widget, Blocked how)
{
  switch (how) {
  case Blocked::NotInteractable:
    widget.interactable = false;
    break;
  case Blocked::ObjectInactive:
    widget.gameObject().SetActive(false);
    break;
  case Blocked::ParentInactive:
    widget.gameObject().Parent()->SetActive(false);
    break;
  case Blocked::ComponentDisabled:
    widget.SetEnabled(false);
    break;
  case Blocked::GroupLocked:
    // Siblings share the parent, so the first widget adds the group and the next ones find it. A
    // group that is already there is left as it is, so the parent must start without one.
    if (widget.gameObject().Parent()->GetComponent<engine::CanvasGroup>() == nullptr) {
      widget.gameObject().Parent()->AddComponent<engine::CanvasGroup>()->interactable = false;
    }
    break;
  }
}

// The second listener registers another one in the middle of a click. The expected list holds just
// "first" and "second", so a click works through the listeners that were present when it began.
TEST_F(CanvasWidgetTest, ButtonRunsListenersInOrderAddedAndCopiesTheListWhileRunning)
{
  auto* button = engine::GameObject::Create("Ok", window)->AddComponent<engine::Button>();
  std::vector<std::string> calls;
  button->AddListener([&] { calls.push_back("first"); });
  button->AddListener([&] {
    calls.push_back("second");
    // Added while clicking: runs from the next click on.
    button->AddListener([&] { calls.push_back("late"); });
  });
  button->Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  // Also drops the "late" listener added by the first click. If it survived, the next click would
  // put it into the emptied list.
  button->RemoveAllListeners();
  button->Click();
  EXPECT_TRUE(calls.empty());
}

// Tries each way of blocking on three kinds of widget under a common holder. Each case gets its
// own holder, so a parent switched off or locked in one case has no effect on the next.
TEST_F(CanvasWidgetTest, BlockedWidgetsIgnoreClicksAndTyping)
{
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* holder = engine::GameObject::Create(c.name, window);
    auto* button = engine::GameObject::Create("Button", holder)->AddComponent<engine::Button>();
    auto* toggle = engine::GameObject::Create("Toggle", holder)->AddComponent<engine::Toggle>();
    auto* field = engine::GameObject::Create("Field", holder)->AddComponent<engine::InputField>();
    int clicks = 0;
    int flips = 0;
    std::vector<std::string> ended;
    button->AddListener([&] { ++clicks; });
    toggle->AddListener([&](bool) { ++flips; });
    field->AddEndEditListener([&](const std::string& text) { ended.push_back(text); });
    // Done before blocking, so the field has a known text to keep. Setting text from code does not
    // count as ending an edit: the list checked below holds a single entry, the one from Type.
    field->SetText("kept");
    // The three pointers have different types, so a bare braced list would not deduce. Naming the
    // vector's element type converts them to the common base.
    for (engine::Selectable* widget : std::vector<engine::Selectable*>{button, toggle, field}) {
      Block(*widget, c.how);
    }

    button->Click();
    toggle->Click();
    field->Type("typed");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(flips, 0);
    // The toggle starts off, so this catches a click that flips the value without telling the
    // listeners, which the flip count alone would miss.
    EXPECT_FALSE(toggle->isOn);
    // The edit still ends, with the text the field kept.
    EXPECT_EQ(field->Text(), "kept");
    EXPECT_EQ(ended, (std::vector<std::string>{"kept"}));
  }
}

// A throwing listener ends the round: the exception leaves Click or Type, and listeners registered
// after it are skipped. Callers that catch it must allow for a widget whose state has already
// changed, as the input field shows.
TEST_F(CanvasWidgetTest, ListenerExceptionReachesTheCallerAndStopsLaterListeners)
{
  auto* button = engine::GameObject::Create("Ok", window)->AddComponent<engine::Button>();
  bool laterRan = false;
  button->AddListener([] { throw std::runtime_error("handler failed"); });
  button->AddListener([&] { laterRan = true; });
  EXPECT_THROW(button->Click(), std::runtime_error);
  EXPECT_FALSE(laterRan);

  auto* field = engine::GameObject::Create("Field", window)->AddComponent<engine::InputField>();
  field->AddEndEditListener([](const std::string&) { throw std::runtime_error("bad name"); });
  EXPECT_THROW(field->Type("x"), std::runtime_error);
  EXPECT_EQ(field->Text(), "x") << "the text is in before the listeners run";
}

// A notification marks a change of value, not a call. SetIsOn with the current value stays silent,
// while Click flips the value and so reports each time.
TEST_F(CanvasWidgetTest, ToggleNotifiesOnlyOnChange)
{
  auto* toggle = engine::GameObject::Create("Show", window)->AddComponent<engine::Toggle>();
  std::vector<bool> seen;
  toggle->AddListener([&](bool on) { seen.push_back(on); });

  toggle->SetIsOn(false);  // already off
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  // Turns the toggle off unreported. The first click therefore goes from off to on and reports
  // true, the second reports false. That is why the list has two true entries in a row, with no
  // false between them.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->isOn);
  toggle->Click();
  toggle->Click();
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

// Switching off notification silences listeners only; the graphic must still follow, or the check
// mark would show a stale value.
TEST_F(CanvasWidgetTest, ToggleGraphicFollowsTheValueWithOrWithoutNotify)
{
  engine::GameObject* object = engine::GameObject::Create("Show", window);
  auto* toggle = object->AddComponent<engine::Toggle>();
  auto* mark = engine::GameObject::Create("Checkmark", object)->AddComponent<engine::Image>();
  toggle->graphic = mark;

  // The toggle is already off here, yet the mark has to end up disabled. Skipping the graphic
  // because the value did not change would leave it showing.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark->enabled());
  toggle->SetIsOn(true);
  EXPECT_TRUE(mark->enabled());
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark->enabled());
}

// At most one widget is selected at a time, so selecting the second deselects the first without an
// explicit call, and the first returns to its normal colour.
TEST_F(CanvasWidgetTest, SelectionMovesBetweenWidgetsAndEndsWithTheWidget)
{
  auto* share = engine::GameObject::Create("Share", window)->AddComponent<engine::Toggle>();
  auto* invite = engine::GameObject::Create("Invite", window)->AddComponent<engine::Toggle>();
  share->Select();
  EXPECT_EQ(engine::Selectable::Selected(), share);
  EXPECT_EQ(share->CurrentColor(), share->highlightedColor);
  invite->Select();
  EXPECT_FALSE(share->IsSelected());
  EXPECT_EQ(share->CurrentColor(), share->normalColor);
  EXPECT_TRUE(invite->IsSelected());

  // Destroys at once, with no frame run in between. The invite pointer must not be used after
  // this, so the check asks the static accessor instead.
  engine::DestroyImmediate(&invite->gameObject());
  EXPECT_EQ(engine::Selectable::Selected(), nullptr);
}

TEST_F(CanvasWidgetTest, InputFieldShowsTextMaskOrPlaceholderOnItsLabel)
{
  engine::GameObject* object = engine::GameObject::Create("Password", window);
  auto* field = object->AddComponent<engine::InputField>();
  auto* label = engine::GameObject::Create("Text", object)->AddComponent<engine::Text>();
  field->textComponent = label;
  field->placeholder = "0000";

  struct Case {
    engine::InputField::ContentType type;
    std::string text;
    std::string shown;
  };
  // An empty text shows the placeholder in password mode too. The mask has one star for each
  // character, not each byte: "pässwörd" is 8 characters in 10 UTF-8 bytes and gives 8 stars, and
  // the two Chinese characters take 6 bytes but give 2.
  const Case cases[] = {
      {engine::InputField::ContentType::Standard, "", "0000"},
      {engine::InputField::ContentType::Password, "", "0000"},
      {engine::InputField::ContentType::Standard, "pässwörd", "pässwörd"},
      {engine::InputField::ContentType::Password, "pässwörd", "********"},
      {engine::InputField::ContentType::Password, "密码", "**"},
  };
  for (const Case& c : cases) {
    // Must come before SetText, which is what redraws the label. The fourth row sets the same text
    // as the third under another type, so SetText has to redraw even when the text is unchanged.
    field->contentType = c.type;
    field->SetText(c.text);
    EXPECT_EQ(label->text, c.shown) << c.text;
    // Text() gives back the real content, never the stars or the placeholder.
    EXPECT_EQ(field->Text(), c.text);
  }

  // Switching the mode alone changes nothing shown until the label is refreshed.
  field->contentType = engine::InputField::ContentType::Standard;
  EXPECT_EQ(label->text, "**");
  field->ForceLabelUpdate();
  EXPECT_EQ(label->text, "密码");
}

// Each letter typed here takes two UTF-8 bytes. A limit of 3 keeps "äöü", which is 6 bytes;
// cutting at 3 bytes would split the second letter. Listeners get the shortened text, the same as
// Text() returns.
TEST_F(CanvasWidgetTest, InputFieldLimitCountsCharactersNotBytes)
{
  auto* field = engine::GameObject::Create("Name", window)->AddComponent<engine::InputField>();
  field->characterLimit = 3;
  std::string ended;
  field->AddEndEditListener([&](const std::string& text) { ended = text; });
  field->Type("äöüß");
  EXPECT_EQ(field->Text(), "äöü");
  EXPECT_EQ(ended, "äöü");
}

}  // namespace
