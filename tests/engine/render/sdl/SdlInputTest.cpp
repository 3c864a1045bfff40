// The window's events (synthesised as SDL would deliver them) reaching the engine's one input
// path: touches, pinches, typing, the back button, pause and resume, and resizes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/TouchInput.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIInput.h"
#include "engine/input/BoxCollider.h"
#include "support/WindowWorld.h"

namespace {

using lumo::test::WindowWorld;

// Hears the application's pause and resume.
class PauseProbe : public engine::Component {
public:
  // Keeps the calls in order, so a second pause without a resume between would show as an extra
  // true.
  std::vector<bool> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

struct SdlInputTest : ::testing::Test, WindowWorld {
  // Panel units are pixels at 1280 x 720, so A covers x 240..440 and B x 840..1040, both y
  // 260..460, and the middle of the screen between them is empty. The tests' mouse positions rest
  // on this.
  SdlInputTest() : WindowWorld([this] { ++backs; })
  {
    engine::GameObject* panel = Panel("Panel", 1);
    for (const char* name : {"A", "B"}) {
      engine::GameObject& widget = Sprite(panel, name, 200, 200, name[0] == 'A' ? -300 : 300, 0)->gameObject();
      auto* listener = engine::UIEventListener::Get(widget);
      const std::string who = name;
      listener->onPress = [this, who](const engine::Touch& t) { Note(who + " press " + std::to_string(t.id)); };
      listener->onRelease = [this, who](const engine::Touch& t) { Note(who + " release " + std::to_string(t.id)); };
      listener->onClick = [this, who](const engine::Touch& t) { Note(who + " click " + std::to_string(t.id)); };
      listener->onDragOver = [this, who](const engine::Touch&) { Note(who + " over"); };
    }
    // Drops what opening the window has queued, so the first frame starts with the test's own
    // events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void Note(const std::string& line) { journal.push_back(line); }

  // Just queues the event; the tests run Frames to have it handled. SDL_PushEvent returns 1 when
  // the event was queued, 0 when a filter dropped it and less on an error.
  static void Push(SDL_Event event)
  {
    event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  static void Mouse(Uint32 type, int x, int y)
  {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = x;
      event.button.y = y;
    }
    Push(event);
  }
  // Pushed events do not change SDL's own keyboard state, so whether Ctrl is held has to be learnt
  // from its down and up events. The key code is filled in, but not the scancode or the modifiers.
  static void Key(SDL_Keycode key, bool down = true)
  {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(event);
  }
  static void Typed(const char* text)
  {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Text beyond the event's fixed buffer is cut off, so keep the strings short.
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    Push(event);
  }
  static void Wheel(float steps)
  {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = static_cast<Sint32>(steps);
    // Whole steps go into both fields; a fraction survives in preciseY alone.
    event.wheel.preciseY = steps;
    Push(event);
  }
  static void WindowEvent(Uint8 what)
  {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    Push(event);
  }

  std::vector<std::string> journal;
  int backs = 0;
};

TEST_F(SdlInputTest, TheMouseIsTouchZeroAndItsReleaseGoesWhereThePressBegan)
{
  Mouse(SDL_MOUSEBUTTONDOWN, 340, 360);
  Mouse(SDL_MOUSEBUTTONUP, 345, 362);
  // Press and release arrive in the same frame and must still be handled one after the other.
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A press 0", "A release 0", "A click 0"}));

  journal.clear();
  Mouse(SDL_MOUSEBUTTONDOWN, 340, 360);
  Mouse(SDL_MOUSEMOTION, 640, 360);
  Mouse(SDL_MOUSEMOTION, 940, 360);
  Mouse(SDL_MOUSEBUTTONUP, 940, 360);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A press 0", "B over", "A release 0"})) << "no click off the widget";
}

TEST_F(SdlInputTest, TheWheelAndACtrlDragAreTwoTouchPinchesAboutThePointer)
{
  engine::TouchInput& touches = engine.Touches();
  Mouse(SDL_MOUSEMOTION, 640, 360);
  Wheel(3);
  Frames(1);
  ASSERT_TRUE(touches.IsDown(0) && touches.IsDown(1)) << "a wheel pinch puts two fingers down";
  Wheel(-1);
  Frames(1);
  EXPECT_TRUE(touches.IsDown(1));
  // A press ends the pinch at once; so does a quiet wheel, a quarter of a second later.
  Mouse(SDL_MOUSEBUTTONDOWN, 340, 360);
  Mouse(SDL_MOUSEBUTTONUP, 340, 360);
  Frames(1);
  EXPECT_FALSE(touches.IsDown(1));
  // The press that ended the pinch still counts as an ordinary tap on A.
  EXPECT_EQ(journal.back(), "A click 0");

  journal.clear();
  Key(SDLK_LCTRL);
  Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
  Frames(1);
  EXPECT_TRUE(touches.IsDown(0) && touches.IsDown(1)) << "Ctrl held: the press is a pinch";
  // The pointer goes 240 to the left, to x 400 on A. The same distance on the other side of 640 is
  // x 880, on B.
  Mouse(SDL_MOUSEMOTION, 400, 360);
  Frames(1);
  Mouse(SDL_MOUSEBUTTONUP, 400, 360);
  Key(SDLK_LCTRL, false);
  Frames(1);
  EXPECT_FALSE(touches.IsDown(0) || touches.IsDown(1));
  // Both fingers went down between the widgets, then touch 0 moved onto A and touch 1 onto B.
  EXPECT_EQ(journal, (std::vector<std::string>{"A over", "B over"}));
}

TEST_F(SdlInputTest, TypingGoesToTheTappedInputAndEnterEndsTheEdit)
{
  engine::GameObject* object = engine::GameObject::Create("Name", Panel("Form", 2));
  object->transform().localPosition = {0, 200, 0};
  auto* input = object->AddComponent<engine::UIInput>();
  auto* box = object->AddComponent<engine::BoxCollider>();
  box->width = 300;
  box->height = 50;
  std::vector<std::string> submitted;
  input->AddSubmitListener([&](const std::string& text) { submitted.push_back(text); });

  // No input has been tapped yet, so this text must not turn up in the value below, though it is
  // handled in the same frame as the tap that follows.
  Typed("lost");
  Mouse(SDL_MOUSEBUTTONDOWN, 640, 160);
  Mouse(SDL_MOUSEBUTTONUP, 640, 160);
  Frames(1);
  Typed("Lu");
  Typed("mo小狗");
  // Backspace takes away a whole character, not a byte: the last one is three bytes long in UTF-8.
  Key(SDLK_BACKSPACE);
  Frames(1);
  EXPECT_EQ(input->value, "Lumo小");
  EXPECT_TRUE(SDL_IsTextInputActive()) << "text input is on while an input takes it";
  Key(SDLK_RETURN);
  Frames(1);
  EXPECT_EQ(submitted, std::vector<std::string>{"Lumo小"});

  // Typed after Enter, the mark still lands in the same input, and the press on A submits the
  // value again.
  Typed("!");
  Mouse(SDL_MOUSEBUTTONDOWN, 340, 360);
  Frames(1);
  EXPECT_EQ(submitted, (std::vector<std::string>{"Lumo小", "Lumo小!"})) << "a press elsewhere ends the edit first";
}

TEST_F(SdlInputTest, EscapeIsBackFocusIsPauseAndAResizeMovesTheScreen)
{
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
  Key(SDLK_ESCAPE);
  Key(SDLK_ESCAPE, false);
  Frames(1);
  EXPECT_EQ(backs, 1);

  // A finger down when the window goes away is lifted without a click.
  Mouse(SDL_MOUSEBUTTONDOWN, 340, 360);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Two window events tell of the same absence, so the component must hear one pause, and one
  // resume after the pair below.
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frames(1);
  EXPECT_EQ(probe->heard, std::vector<bool>{true}) << "paused once";
  // No mouse-up was pushed: the release comes from the window going away.
  EXPECT_EQ(journal, (std::vector<std::string>{"A press 0", "A release 0"}));
  EXPECT_FALSE(engine.Touches().IsDown(0));
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(1);
  EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));

  for (const auto& [width, height] : {std::pair{800, 600}, {1920, 1080}}) {
    front.Window().Resize(width, height);
    Frames(1);
    EXPECT_EQ(engine::Screen::Size(), (engine::Vector2{static_cast<float>(width), static_cast<float>(height)}));
    const engine::Snapshot frame = front.Window().ReadPixels();
    EXPECT_EQ(frame.width, width);
    EXPECT_EQ(frame.height, height);
  }
  // The UI root keeps the layout whole: A's centre stays where a tap finds it.
  Mouse(SDL_MOUSEBUTTONDOWN, 960 - 450, 540);
  Mouse(SDL_MOUSEBUTTONUP, 960 - 450, 540);
  // The tap is still queued, so clearing here removes older lines only. A is 300 units left of the
  // middle, and at 1080 / 720 = 1.5 pixels a unit that is 450 pixels.
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A press 0", "A release 0", "A click 0"}));
}

}  // namespace
