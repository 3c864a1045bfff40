/*
 * Checks a slider built from a template: touches and SetValue change its value, which moves the
 * thumb, resizes the fill and is told to listeners. A change is heard by two routes, a C++
 * listener that fills values and the template's onChange text, which leads to Settings.Music.
 * Touches are queued first and take effect when Deliver hands them out against a fresh layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Template.h"
#include "engine/input/TouchInput.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UISlider.h"
#include "support/UiWorld.h"

namespace {

using lumo::test::UiWorld;

// A settings window that hears its slider through the template's operation.
class Settings : public engine::Component {
public:
  std::vector<std::string> heard;
  void Music(const std::string& value) { heard.push_back(value); }
  // Ties the text name used by onChange to the member function. The table is static, so it is
  // built on the first call and shared by all instances.
  const engine::MethodTable& Methods() const override
  {
    static const auto table = engine::MethodTable::Of<Settings>({}, {{"Music", &Settings::Music}});
    return table;
  }
};

// A track of 200 x 20 in the middle of the screen (x 540 to 740), a thumb, and a fill whose
// left edge sits on the track's.
constexpr const char* kSlider = R"({
  "name": "Window", "components": [ { "type": "Settings" } ],
  "children": [ { "name": "Music", "components": [
      { "type": "UISprite", "props": { "width": 200, "height": 20 } },
      { "type": "UISlider", "props": { "value": 0.5, "onChange": "Settings.Music" },
                            "refs": { "thumb": "Thumb", "foreground": "Fill" } } ],
    "children": [
      { "name": "Fill", "position": [-100, 0, 0],
        "components": [ { "type": "UISprite", "props": { "width": 1, "height": 20, "pivot": "Left" } } ] },
      { "name": "Thumb", "components": [ { "type": "UISprite", "props": { "width": 30, "height": 40, "depth": 2 } } ] }
    ] } ] })";

struct UISliderTest : ::testing::Test, UiWorld {
  // Both registrations come before the template is instantiated, since it names Settings and the
  // engine's components as text. The last line runs the start, which places thumb and fill by the
  // template's value; values is still empty afterwards.
  UISliderTest()
  {
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Instance().Register<Settings>("Settings");
    window = engine::Template::Parse(kSlider, "slider")->Instantiate(Panel("Panel", 1));
    slider = window->FindChild("Music")->GetComponent<engine::UISlider>();
    settings = window->GetComponent<Settings>();
    slider->AddListener([this](float value) { values.push_back(value); });
    Frames(1);
  }

  // The layout is rebuilt before the touches are handed out, so they meet the widgets where they
  // stand now, including any change a test has just made to the track.
  void Deliver()
  {
    engine.UpdateLayout();
    engine.Touches().Dispatch(engine.Layout());
  }

  float ThumbX() const { return window->FindChild("Music/Thumb")->transform().localPosition.x; }
  engine::UISprite* Fill() const { return window->FindChild("Music/Fill")->GetComponent<engine::UISprite>(); }

  engine::GameObject* window = nullptr;
  engine::UISlider* slider = nullptr;
  Settings* settings = nullptr;
  std::vector<float> values;
};

TEST_F(UISliderTest, DraggingTheThumbFollowsTheTouchAlongTheTrackWithinZeroToOne)
{
  EXPECT_EQ(ThumbX(), 0) << "placed at the template's value at start";
  EXPECT_EQ(Fill()->width, 100);
  EXPECT_EQ(engine::TextRenderer::Describe(*window)[1], "  Music <:> [slider 50%]") << "the text back end shows it";

  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, {640, 360});  // on the thumb, which covers the track's middle
  touches.PointerMove(0, {590, 380});  // off the track downwards: only x counts
  touches.PointerMove(0, {400, 360});  // past the left end
  touches.PointerMove(0, {690, 300});
  touches.PointerUp(0, {690, 300});
  Deliver();
  // The value is the distance from the left end over the length: (590 - 540) / 200 = 0.25 and (690
  // - 540) / 200 = 0.75, while 400 lies before the track and is held at 0. The press at 640 gives
  // 0.5, the value already set.
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0, 0.75f})) << "the press on the value it has tells nobody";
  EXPECT_EQ(settings->heard, (std::vector<std::string>{"0.25", "0", "0.75"}));
  // The track's origin is its middle, so the thumb stands at (0.75 - 0.5) x 200 = 50, while the
  // fill is measured from the left edge: 0.75 x 200 = 150.
  EXPECT_EQ(ThumbX(), 50);
  EXPECT_EQ(Fill()->width, 150);
  EXPECT_FALSE(log.Contains("operation")) << "the text method was found";

  touches.PointerDown(0, {560, 365});  // a press on the bare track jumps there
  touches.PointerUp(0, {560, 365});
  Deliver();
  EXPECT_FLOAT_EQ(slider->Value(), 0.1f);
  EXPECT_FLOAT_EQ(ThumbX(), -80);
}

TEST_F(UISliderTest, AValueFromCodeIsKeptInRangeAndTellsOnlyWhenItChanges)
{
  slider->SetValue(0.3f);
  slider->SetValue(0.3f);
  // Held at 1, the top of the range. The NaN that follows is refused and leaves that 1 in place.
  slider->SetValue(7);
  slider->SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(values, (std::vector<float>{0.3f, 1}));
  EXPECT_TRUE(log.Contains("not a number is refused"));
  EXPECT_EQ(slider->Value(), 1);

  slider->SetValue(0, false);
  EXPECT_EQ(values.size(), 2u) << "a silent set tells nobody";
  EXPECT_EQ(ThumbX(), -100) << "but moves the thumb";
  EXPECT_FALSE(Fill()->enabled()) << "an empty fill would take its content's size: it is switched off";
  slider->SetValue(0.02f, false);
  EXPECT_TRUE(Fill()->enabled());
  // 0.02 of the track's 200 units; any width above nothing brings the fill back.
  EXPECT_EQ(Fill()->width, 4);
}

TEST_F(UISliderTest, AVerticalSliderFillsFromItsBottomEdge)
{
  auto* track = window->FindChild("Music")->GetComponent<engine::UISprite>();
  track->width = 20;
  track->height = 200;
  track->pivot = "Bottom";  // the track runs from y 360 up to y 160 on the screen
  slider->direction = "vertical";
  // Starts from 0 without telling the listeners, so both touches below are changes and values
  // holds nothing else.
  slider->SetValue(0, false);
  engine.Touches().PointerDown(0, {640, 310});
  engine.Touches().PointerMove(0, {650, 210});
  engine.Touches().PointerUp(0, {650, 210});
  Deliver();
  // Counted upwards from the bottom end: (360 - 310) / 200 = 0.25 and (360 - 210) / 200 = 0.75.
  // The sideways move to x 650 has no effect.
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f}));
  // With the pivot at the bottom the thumb is measured from the track's lower end, so 0.75 gives
  // 150 rather than the 50 of a centred track.
  EXPECT_EQ(window->FindChild("Music/Thumb")->transform().localPosition.y, 150);
  EXPECT_EQ(Fill()->height, 150);
}

}  // namespace
