/*
 * Checks how toggles sharing a group switch one another and when they tell the screen. The fixture
 * builds three tabs from a template whose onChange names a method of TabScreen; that method writes
 * to a journal owned by the fixture, reached through a namespace-level pointer because the
 * template creates the component. Tests change a toggle by a tap or by Set and compare the
 * journal, where order counts as much as content. Toggles start in the first frame, so a test
 * about later changes runs one before acting.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Template.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/TouchInput.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UIToggle.h"
#include "support/UiWorld.h"

namespace {

using lumo::test::UiWorld;

// What a screen's toggle handler sees: the value and the name of the toggle, from Current().
std::vector<std::string>* screenJournal = nullptr;

struct TabScreen : engine::Component {
  // Must run while a change is being announced: at other times Current() is null and there is no
  // toggle to read.
  void TabChanged()
  {
    const engine::UIToggle* toggle = engine::UIToggle::Current();
    screenJournal->push_back(toggle->gameObject().Name() + (toggle->value ? " on" : " off"));
  }
  const engine::MethodTable& Methods() const override
  {
    // Built on the first call and shared by the instances. The string is what follows the dot in
    // the template's onChange, so the two must be renamed together.
    static const auto table = engine::MethodTable::Of<TabScreen>({{"TabChanged", &TabScreen::TabChanged}});
    return table;
  }
};

// Three tabs of group 1 side by side in a panel (tab "0" starts on), each 100 x 50.
constexpr const char* kTabs = R"({
  "name": "Tabs", "components": [ { "type": "UIPanel" }, { "type": "TabScreen" } ],
  "children": [
    { "name": "0", "position": [-200, 0, 0],
      "components": [ { "type": "UISprite", "props": { "width": 100, "height": 50 } },
                      { "type": "UIToggle", "props": { "group": 1, "value": true, "onChange": "TabScreen.TabChanged" },
                        "refs": { "activeSprite": "Mark" } } ],
      "children": [ { "name": "Mark", "components": [ { "type": "UISprite", "props": { "width": 20, "height": 20 } } ] } ] },
    { "name": "1",
      "components": [ { "type": "UISprite", "props": { "width": 100, "height": 50 } },
                      { "type": "UIToggle", "props": { "group": 1, "onChange": "TabScreen.TabChanged" },
                        "refs": { "activeSprite": "Mark" } } ],
      "children": [ { "name": "Mark", "components": [ { "type": "UISprite", "props": { "width": 20, "height": 20 } } ] } ] },
    { "name": "2", "position": [200, 0, 0],
      "components": [ { "type": "UISprite", "props": { "width": 100, "height": 50 } },
                      { "type": "UIToggle", "props": { "group": 1, "onChange": "TabScreen.TabChanged" } },
                      { "type": "BoxCollider", "props": { "width": 100, "height": 50 } } ] }
  ] })";

struct UIToggleTest : ::testing::Test, UiWorld {
  UIToggleTest()
  {
    // Types are registered before the template is instantiated, because it names its components by
    // string.
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Instance().Register<TabScreen>("TabScreen");
    screenJournal = &journal;
    tabs = engine::Template::Parse(kTabs, "tabs")->Instantiate(camera);
  }
  // The pointer leads to a member of this fixture, so it is cleared before that member is
  // destroyed.
  ~UIToggleTest() override { screenJournal = nullptr; }

  engine::UIToggle& Tab(int i) const { return *tabs->Child(i)->GetComponent<engine::UIToggle>(); }
  void Tap(engine::Vector2 point)
  {
    // Press and release fall on the same point, and the frame that follows lets the tap take
    // effect before the test looks at the result.
    engine.Touches().PointerDown(0, point);
    engine.Touches().PointerUp(0, point);
    Frames(1);
  }
  // The template puts the tabs at x -200, 0 and 200, and x 0 is 640 on the screen: tab 0 is tapped
  // at 440, tab 1 at 640, tab 2 at 840.
  static engine::Vector2 TabAt(int i) { return {440.0f + 200.0f * static_cast<float>(i), 360}; }

  engine::GameObject* tabs = nullptr;
  std::vector<std::string> journal;
};

TEST_F(UIToggleTest, EachTabAnnouncesItsValueOnceWhenItStarts)
{
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"0 on", "1 off", "2 off"}));
  EXPECT_EQ(engine::UIToggle::Current(), nullptr) << "only while a change is announced";
  EXPECT_TRUE(tabs->FindChild("0/Mark")->activeSelf());
  EXPECT_FALSE(tabs->FindChild("1/Mark")->activeSelf());
  Frames(3);
  EXPECT_EQ(journal.size(), 3u);
}

TEST_F(UIToggleTest, ATapSwitchesTheGroupTheOneGoingOffFirst)
{
  Frames(1);
  // Drops the three start announcements, so that what follows shows the tap alone.
  journal.clear();
  Tap(TabAt(1));
  EXPECT_EQ(journal, (std::vector<std::string>{"0 off", "1 on"}));
  EXPECT_FALSE(Tab(0).value);
  EXPECT_TRUE(Tab(1).value);
  EXPECT_FALSE(tabs->FindChild("0/Mark")->activeSelf());
  EXPECT_TRUE(tabs->FindChild("1/Mark")->activeSelf());

  journal.clear();
  Tap(TabAt(1));
  EXPECT_TRUE(journal.empty()) << "the tab that is on stays on";
  // With this set, a tap may switch off the tab that is on and leave the group with none on.
  Tab(1).optionCanBeNone = true;
  Tap(TabAt(1));
  EXPECT_EQ(journal, (std::vector<std::string>{"1 off"}));

  journal.clear();
  EXPECT_FALSE(Tab(2).Set(false)) << "no change, nothing told";
  EXPECT_TRUE(journal.empty());
}

TEST_F(UIToggleTest, ValuesSetBeforeTheStartAreTakenAndAnnouncedAtTheStart)
{
  // Before the first frame Set changes the values silently. The start then reports the final ones,
  // which is why tab 0 says off although the template has it on.
  Tab(2).Set(true);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(Tab(0).value) << "the group is kept at once";
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"0 off", "1 off", "2 on"}));
}

TEST_F(UIToggleTest, ATabWithItsTouchAreaOffLetsTheTapThrough)
{
  engine::UIButton* behind = Button(Panel("Behind", -1), "Behind", 1000, 200);
  int behindClicks = 0;
  behind->AddListener([&] { ++behindClicks; });
  Frames(1);
  Tap(TabAt(1));
  EXPECT_EQ(behindClicks, 0) << "the tabs lie over it";
  // Tab 1 is on after the tap above, and tapping it again would be silent anyway. Moving the group
  // to tab 0 means a tap that still reached tab 1 or 2 would show in the journal.
  Tab(0).Set(true);
  journal.clear();

  // Covers both kinds of tab: tab 1 has just its sprite, tab 2 a BoxCollider as well. One tap on
  // each gives the two clicks expected behind them.
  for (int i : {1, 2}) {
    Tab(i).SetTouchEnabled(false);
    Tap(TabAt(i));
  }
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(behindClicks, 2);
  EXPECT_FALSE(tabs->Child(2)->GetComponent<engine::BoxCollider>()->enabled()) << "the collider goes with it";
  const auto dump = engine::TextRenderer::Describe(*tabs);
  EXPECT_EQ(dump[3], "  1 <:> [toggle off, disabled]");

  Tab(1).Set(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"0 off", "1 on"})) << "code still sets it";
  journal.clear();
  Tab(2).SetTouchEnabled(true);
  Tap(TabAt(2));
  EXPECT_EQ(journal, (std::vector<std::string>{"1 off", "2 on"}));
}

TEST_F(UIToggleTest, GroupsAreKeptWithinTheirPanelAndListenersHearValueAndToggle)
{
  engine::GameObject* other = Panel("Other", 3);
  engine::UIToggle* elsewhere = Sprite(other, "Elsewhere", 50, 50, 0, 200)->gameObject().AddComponent<engine::UIToggle>();
  elsewhere->group = 1;
  elsewhere->value = true;
  std::vector<std::string> heard;
  // Added before the first frame, so this listener hears the start value as well as the later
  // change.
  Tab(1).AddListener([&](bool value, engine::UIToggle& toggle) {
    heard.push_back(toggle.gameObject().Name() + (value ? " on" : " off"));
  });
  Frames(1);
  Tab(1).Set(true);
  EXPECT_TRUE(elsewhere->value) << "another panel's group 1 is another group";
  EXPECT_EQ(heard, (std::vector<std::string>{"1 off", "1 on"}));
}

TEST_F(UIToggleTest, AListenerThatThrowsReachesWhoeverSetTheValue)
{
  Frames(1);
  // Added after the start, so the first announcement it hears, and throws from, is the one made by
  // Set below.
  Tab(2).AddListener([](bool, engine::UIToggle&) { throw std::runtime_error("the tab broke"); });
  EXPECT_THROW(Tab(2).Set(true), std::runtime_error);
  // The exception leaves neither a stale current toggle nor the old value: the change holds even
  // though its announcement failed.
  EXPECT_EQ(engine::UIToggle::Current(), nullptr);
  EXPECT_TRUE(Tab(2).value);

  Tap(TabAt(1));  // switches tab 2 off: a tap's throw is logged by the touch model
  EXPECT_TRUE(log.Contains("the tab broke"));
}

}  // namespace
