/*
 * Drives canvas widgets through the text front end's tap, type and drag commands, and checks its
 * answer to waits it cannot read. The fixture builds a window with a button, a toggle and an input
 * field, and sends the front end's messages to an output file. A test passes one command line to
 * Run, then looks at the widgets' state, at what their listeners heard, and at the printed text.
 * Commands that succeed print nothing, so an empty output is itself a result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/RectSize.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIEventListener.h"
#include "game/play/TextFrontEnd.h"
#include "support/EngineFixture.h"
#include "support/OutputFile.h"

namespace {

// A canvas window as its own root, apart from the UI root, driven by front end commands.
struct TextFrontEndCanvasTest : ::testing::Test, lumo::test::EngineFixture {
  TextFrontEndCanvasTest()
  {
    window->AddComponent<engine::Canvas>();
    engine::GameObject* page = engine::GameObject::Create("Login", window);
    button = Widget<engine::Button>("LoginBtn", page, 0);
    toggle = Widget<engine::Toggle>("ShowPwd", page, 100);
    field = Widget<engine::InputField>("Account", page, 200);
  }

  // A widget of the default size, one row of the page (rows 100 units apart do not overlap).
  template <class T>
  static T* Widget(const char* name, engine::GameObject* page, float y)
  {
    engine::GameObject* object = engine::GameObject::Create(name, page);
    object->transform().localPosition = {0, y, 0};
    return object->AddComponent<T>();
  }

  std::string Output() const { return out.All(); }

  // The member initialisers run after the EngineFixture base is built and before the constructor's
  // body, so the engine exists here and the body can already hang widgets under the window.
  engine::GameObject* window = engine::GameObject::Create("AccountWindow");
  engine::Button* button = nullptr;
  engine::Toggle* toggle = nullptr;
  engine::InputField* field = nullptr;
  lumo::test::OutputFile out;
  // Declared after out, because it is given the output file when it is constructed.
  TextFrontEnd frontEnd{engine, out.Get()};
};

TEST_F(TextFrontEndCanvasTest, TapAndTypeReachCanvasWidgetsByWindowPath)
{
  int clicks = 0;
  std::string ended;
  button->AddListener([&] { ++clicks; });
  field->AddEndEditListener([&](const std::string& text) { ended = text; });

  frontEnd.Run("tap AccountWindow/Login/LoginBtn");
  // A bare name finds the widget as well as the full path does.
  frontEnd.Run("tap ShowPwd");
  // The text is the whole rest of the line, so the space in "GUEST 42" is kept. Typing also ends
  // the edit, which is what fills ended.
  frontEnd.Run("type AccountWindow/Login/Account GUEST 42");
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(field->Text(), "GUEST 42");
  EXPECT_EQ(ended, "GUEST 42");
  EXPECT_EQ(Output(), "");
}

TEST_F(TextFrontEndCanvasTest, TapOnADisabledOrMissingWidgetSaysSo)
{
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  // A widget that is not interactable gets the same message as a path where nothing exists, and
  // the toggle too is reported as a button.
  button->interactable = false;
  toggle->interactable = false;
  frontEnd.Run("tap AccountWindow/Login/LoginBtn");
  frontEnd.Run("tap AccountWindow/Login/ShowPwd");
  frontEnd.Run("tap AccountWindow/Login/Nothing");
  frontEnd.Run("type AccountWindow/Login/LoginBtn text");
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(toggle->isOn);
  const std::string output = Output();
  EXPECT_NE(output.find("tap: no active button at AccountWindow/Login/LoginBtn"), std::string::npos)
      << output;
  EXPECT_NE(output.find("tap: no active button at AccountWindow/Login/ShowPwd"), std::string::npos) << output;
  EXPECT_NE(output.find("tap: no active button at AccountWindow/Login/Nothing"), std::string::npos) << output;
  EXPECT_NE(output.find("type: no text input at AccountWindow/Login/LoginBtn"), std::string::npos) << output;
}

TEST_F(TextFrontEndCanvasTest, ACoveredWidgetIsNotTappedThroughAndSaysWhatCoversIt)
{
  int clicks = 0;
  int covered = 0;
  button->AddListener([&] { ++clicks; });
  engine::GameObject* tips = engine::GameObject::Create("Tips");
  // Sorting order 10 lifts this canvas above the window's, which keeps its default order.
  tips->AddComponent<engine::Canvas>()->sortingOrder = 10;
  tips->AddComponent<engine::Image>();
  tips->AddComponent<engine::Button>()->AddListener([&] { ++covered; });

  frontEnd.Run("tap AccountWindow/Login/LoginBtn");
  frontEnd.Run("type Account GUEST 42");
  EXPECT_EQ(clicks, 0);
  // The count is 1 after two commands: the tap is delivered to Tips, while the covered type
  // command is refused without clicking it.
  EXPECT_EQ(covered, 1) << "the finger lands on what covers the button";
  EXPECT_EQ(field->Text(), "");
  EXPECT_EQ(Output(), "tap: AccountWindow/Login/LoginBtn is covered by Tips\n"
                      "type: Account is covered by Tips\n");

  tips->SetActive(false);
  frontEnd.Run("tap AccountWindow/Login/LoginBtn");
  EXPECT_EQ(clicks, 1);
}

TEST_F(TextFrontEndCanvasTest, ADragGoesDownOnTheFirstWidgetAndOverEachNext)
{
  std::vector<std::string> heard;
  for (engine::Component* widget : std::initializer_list<engine::Component*>{button, toggle, field}) {
    auto* listener = engine::UIEventListener::Get(widget->gameObject());
    // The name is copied into the handlers, which outlive this round of the loop. They share heard
    // by reference, so it records the order across all three widgets.
    const std::string name = widget->gameObject().Name();
    listener->onPress = [&heard, name](const engine::Touch&) { heard.push_back(name + " press"); };
    listener->onDragOver = [&heard, name](const engine::Touch&) { heard.push_back(name + " over"); };
    listener->onRelease = [&heard, name](const engine::Touch&) { heard.push_back(name + " release"); };
    listener->onClick = [&heard, name](const engine::Touch&) { heard.push_back(name + " click"); };
  }
  frontEnd.Run("drag LoginBtn ShowPwd Account");
  // The release goes to the widget where the finger went down, not to Account where it ended, and
  // a finger that has moved away makes no click.
  EXPECT_EQ(heard, (std::vector<std::string>{"LoginBtn press", "ShowPwd over", "Account over", "LoginBtn release"}));
  frontEnd.Run("drag LoginBtn");
  EXPECT_EQ(Output(), "drag: name the widget to start on and at least one to move over\n");
}

}  // namespace

// Waits whose numbers do not read are refused at once instead of waiting for ever (a frame
// count of -1 would otherwise wrap to the largest count, a time of nan never passes).
TEST_F(TextFrontEndCanvasTest, WaitsWithNumbersThatDoNotReadAreRefusedAtOnce)
{
  for (const char* line : {"frames -1", "frames +3", "frames 2x", "frames", "wait nan", "wait -1", "wait inf",
                           "wait 1e999", "until", "until LoginPanel -2", "until LoginPanel nan"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(frontEnd.Run(line));
    // Output holds the messages of the earlier rounds too. The closing quote keeps them apart: the
    // search for "frames" in quotes does not match the message for "frames -1".
    EXPECT_NE(Output().find(std::string("cannot read \"") + line + "\""), std::string::npos);
  }
  // Run returns true for a command that is over at once, as the refused ones above are, and false
  // for a wait that still has to pass.
  EXPECT_FALSE(frontEnd.Run("frames 2"));
  EXPECT_FALSE(frontEnd.Run("wait 0.5"));
}
