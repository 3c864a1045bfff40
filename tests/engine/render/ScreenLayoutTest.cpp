/*
 * Builds small trees of panels, canvases and widgets, runs a layout pass and compares the
 * rectangles, clips, alphas, touch boxes and order with numbers worked out by hand. A test changes
 * fields, then goes through Laid, which lays the tree out again and hands back one widget's entry;
 * places follow a change only after such a pass. Unless a test sets the screen, the numbers fit
 * 1280 x 720 pixels counted from the top left, while local positions count from the middle with y
 * upwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/UiWorld.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Text.h"
#include "engine/input/BoxCollider.h"
#include "engine/render/ScreenLayout.h"
#include "engine/ui/UILabel.h"

namespace {

using engine::ScreenRect;
using lumo::test::UiWorld;

struct ScreenLayoutTest : ::testing::Test, UiWorld {
  // Runs a whole layout pass on each call, so it sees changes made just before it. The reference
  // points into the layout, and the tests finish reading it before the next pass; a rectangle that
  // has to outlive one is copied.
  const engine::ScreenLayout::Entry& Laid(const engine::Component& widget)
  {
    engine.UpdateLayout();
    const engine::ScreenLayout::Entry* entry = engine.Layout().Find(widget.gameObject());
    if (entry == nullptr) {
      throw std::runtime_error(widget.gameObject().Path() + " is not laid out");
    }
    return *entry;
  }
};

TEST_F(ScreenLayoutTest, TheUIRootScalesUnitsToTheScreenHeightFromItsMiddle)
{
  engine::UIRoot::First()->manualHeight = 360;  // two pixels a unit on a 720 screen
  engine::UISprite* sprite = Sprite(Panel("Panel", 0), "Icon", 100, 50, 10, 20);
  // The centre lands at (640 + 10 * 2, 360 - 20 * 2) = (660, 320), since y grows downwards on the
  // screen. Half of 200 x 100 taken off gives (560, 270).
  EXPECT_EQ(Laid(*sprite).rect, (ScreenRect{560, 270, 200, 100}));

  sprite->pivot = "TopLeft";
  EXPECT_EQ(Laid(*sprite).rect, (ScreenRect{660, 320, 200, 100})) << "the position is the top-left corner";
  // Scale works about the pivot: the corner stays at (660, 320) while 200 x 100 becomes 200 * 0.5
  // by 100 * 2.
  sprite->gameObject().transform().localScale = {0.5f, 2, 1};
  EXPECT_EQ(Laid(*sprite).rect, (ScreenRect{660, 320, 100, 200}));
}

TEST_F(ScreenLayoutTest, AUIRootWithAWidthShrinksToFitAScreenNarrowerThanItsShape)
{
  engine::UISprite* whole = Sprite(Panel("Panel", 0), "Whole", 1280, 720);
  struct Case {
    engine::Vector2 screen;
    int manualWidth;
    ScreenRect expected;
    const char* why;
  };
  // The scale is the smaller of height / 720 and width / 1280. At 800 x 600 that is min(0.833,
  // 0.625), so 1280 x 720 becomes 800 x 450 and the 150 left over split into 75 above and 75
  // below. With manualWidth 0 the height alone counts: 1280 * 0.833 = 1066.667, which sticks out
  // by 133.333 on both sides.
  for (const Case& c : {
           Case{{800, 600}, 1280, {0, 75, 800, 450}, "a 4:3 screen: fit by width, room above and below"},
           Case{{1920, 1080}, 1280, {0, 0, 1920, 1080}, "the layout's own shape: fit by height"},
           Case{{2560, 1080}, 1280, {320, 0, 1920, 1080}, "a wide screen: by height, room at the sides"},
           Case{{800, 600}, 0, {-133.333f, 0, 1066.667f, 600}, "no width: by height, as before"},
       }) {
    engine::UIRoot::First()->manualWidth = c.manualWidth;
    engine::Screen::SetSize(c.screen);
    const ScreenRect laid = Laid(*whole).rect;
    EXPECT_NEAR(laid.x, c.expected.x, 0.01) << c.why;
    EXPECT_NEAR(laid.y, c.expected.y, 0.01) << c.why;
    EXPECT_NEAR(laid.width, c.expected.width, 0.01) << c.why;
    EXPECT_NEAR(laid.height, c.expected.height, 0.01) << c.why;
  }
}

TEST_F(ScreenLayoutTest, ABackdropCoversAScreenOfAnyShapeAndItsControlsStayInside)
{
  engine::UIRoot::First()->manualWidth = 1280;
  engine::GameObject* panel = Panel("Panel", 0);
  // A backdrop that takes touches (a modal one), so none goes through the bands beside the layout.
  auto* backdrop = Button(panel, "Backdrop", 1280, 720)->gameObject().GetComponent<engine::UISprite>();
  // Cover enlarges the laid-out rectangle about its centre, keeping its shape, until it fills the
  // screen. At 800 x 600 the layout gives 800 x 450, which grows by 600 / 450 to 1066.667 x 600;
  // at 2560 x 1080 it gives 1920 x 1080, which grows by 2560 / 1920 to 2560 x 1440.
  backdrop->cover = true;
  // With its centre 20 right of and 20 below the anchor, a 40 x 40 sprite sits exactly in the
  // corner. The expected places show that the anchor uses the backdrop before it grows: at 800 x
  // 600 the corner is at (0, 75), not at (-133.333, 0).
  engine::UISprite* corner = Sprite(&backdrop->gameObject(), "Corner", 40, 40, 20, -20);
  corner->anchor = "TopLeft";
  engine::UIButton* button = Button(panel, "Button", 200, 100, 0, 0, 1);
  // A blocker behind a dialog smaller than the screen: its box covers, the dialog does not.
  engine::UISprite* dialog = Sprite(panel, "Dialog", 600, 400);
  auto* blocker = dialog->gameObject().AddComponent<engine::BoxCollider>();
  blocker->width = 1280;
  blocker->height = 720;
  blocker->cover = true;
  struct Case {
    engine::Vector2 screen;
    ScreenRect backdrop;
    ScreenRect corner;  // on the layout's own 16:9 part of the screen
    const char* why;
  };
  for (const Case& c : {
           Case{{1280, 720}, {0, 0, 1280, 720}, {0, 0, 40, 40}, "the layout's own shape: as laid out"},
           Case{{800, 600}, {-133.333f, 0, 1066.667f, 600}, {0, 75, 25, 25}, "4:3: grown to the height"},
           Case{{2560, 1080}, {0, -180, 2560, 1440}, {320, 0, 60, 60}, "wide: grown to the width"},
       }) {
    SCOPED_TRACE(c.why);
    engine::Screen::SetSize(c.screen);
    const ScreenRect laid = Laid(*backdrop).rect;
    EXPECT_NEAR(laid.x, c.backdrop.x, 0.01);
    EXPECT_NEAR(laid.y, c.backdrop.y, 0.01);
    EXPECT_NEAR(laid.width, c.backdrop.width, 0.01);
    EXPECT_NEAR(laid.height, c.backdrop.height, 0.01);
    EXPECT_EQ(Laid(*backdrop).touchRect, laid) << "it takes touches where it is drawn";
    EXPECT_EQ(Laid(*dialog).touchRect, laid) << "the blocker's box covers as the backdrop does";
    EXPECT_LT(Laid(*dialog).rect.width, c.screen.x);
    const ScreenRect badge = Laid(*corner).rect;
    EXPECT_NEAR(badge.x, c.corner.x, 0.01) << "an anchor measures on the laid-out backdrop";
    EXPECT_NEAR(badge.y, c.corner.y, 0.01);
    const ScreenRect control = Laid(*button).rect;
    EXPECT_NEAR(control.Centre().x, c.screen.x / 2, 0.01);
    EXPECT_NEAR(control.height, 100 * std::min(c.screen.y / 720, c.screen.x / 1280), 0.01)
        << "the controls keep the layout's scale";
  }

  // Within a clipped panel it covers the panel's window, and off the middle it still covers it.
  engine::Screen::SetSize({1280, 720});
  auto* window = engine::GameObject::Create("Window", panel)->AddComponent<engine::UIPanel>();
  window->clipWidth = 400;
  window->clipHeight = 400;
  engine::UISprite* inner = Sprite(&window->gameObject(), "Inner", 100, 50, 50, 0);
  inner->cover = true;
  // The window spans x 440..840 and y 160..560, and the sprite's centre is at (690, 360). Reaching
  // the left edge takes a half width of 250, a factor of 5; the height takes 400 / 50 = 8. The
  // larger factor wins, giving 800 x 400 about x 690.
  EXPECT_EQ(Laid(*inner).rect, (ScreenRect{290, 160, 800, 400}));
}

TEST_F(ScreenLayoutTest, EachWidgetCarriesItsPanelsRenderQueueAndTouchesKeepToDepth)
{
  engine::UIButton* deep = Button(Panel("Deep", 50), "DeepButton", 200, 200);
  engine::GameObject* queued = Panel("Queued", 1);
  queued->GetComponent<engine::UIPanel>()->renderQueue = 5100;
  engine::UIButton* effect = Button(engine::GameObject::Create("Inner", queued), "Effect", 200, 200);
  engine.UpdateLayout();
  EXPECT_EQ(engine.Layout().Find(effect->gameObject())->renderQueue, 5100) << "inherited down the tree";
  EXPECT_EQ(engine.Layout().Find(deep->gameObject())->renderQueue, 3000);
  // The last entry is the first to be touched. Depth 50 beats depth 1 here even though the other
  // panel has the later render queue.
  EXPECT_EQ(engine.Layout().Entries().back().object, &deep->gameObject()) << "the deeper panel is touched first";
}

TEST_F(ScreenLayoutTest, AnAnchorMeasuresThePositionFromAPointOfTheParentsRectangle)
{
  engine::GameObject* panel = Panel("Panel", 0);
  engine::UISprite* corner = Sprite(panel, "Corner", 40, 40, 30, -30);
  corner->anchor = "TopLeft";
  EXPECT_EQ(Laid(*corner).rect, (ScreenRect{10, 10, 40, 40})) << "a panel has no rectangle: the screen's";

  engine::UISprite* frame = Sprite(panel, "Frame", 400, 200, 100, 0);
  engine::UISprite* badge = Sprite(&frame->gameObject(), "Badge", 20, 20, -10, -10);
  badge->anchor = "TopRight";
  // The frame spans x 540..940 and y 260..460, so its top-right corner is (940, 260). The badge's
  // centre goes 10 in from both edges, to (930, 270).
  EXPECT_EQ(Laid(*badge).rect, (ScreenRect{920, 260, 20, 20}));
  frame->gameObject().transform().localPosition = {0, 0, 0};
  EXPECT_EQ(Laid(*badge).rect, (ScreenRect{820, 260, 20, 20})) << "it follows the parent";
}

TEST_F(ScreenLayoutTest, LabelsAreAsLargeAsTheirTextUnlessGivenASize)
{
  engine::GameObject* label = engine::GameObject::Create("Label", Panel("Panel", 0));
  auto* text = label->AddComponent<engine::UILabel>();
  text->text = "Lumo";
  text->fontSize = 48;
  // Four letters at size 48 come to 96 wide, that is 24 a letter, and one line is 48 high, centred
  // on (640, 360).
  EXPECT_EQ(Laid(*text).rect, (ScreenRect{592, 336, 96, 48}));
  text->width = 300;
  text->height = 60;
  EXPECT_EQ(Laid(*text).rect, (ScreenRect{490, 330, 300, 60}));
}

TEST_F(ScreenLayoutTest, CanvasesScaleByTheirScalerAndDrawOverThePanelsByOrder)
{
  engine::Screen::SetSize({2560, 1440});
  Sprite(Panel("Top", 99), "Panel sprite", 10, 10);
  engine::GameObject* high = CanvasRoot("High", 7);
  engine::GameObject* low = CanvasRoot("Low", 3);
  low->AddComponent<engine::CanvasScaler>()->referenceResolution = {1280, 720};
  engine::GameObject* button = CanvasButton(low, "Button", 100, 50, 10, 10);
  const engine::ScreenLayout::Entry& laid = Laid(*button->GetComponent<engine::Image>());
  EXPECT_EQ(laid.rect, (ScreenRect{1200, 650, 200, 100})) << "twice the size on a screen twice the reference";

  engine::GameObject* label = engine::GameObject::Create("Label", high);
  label->AddComponent<engine::Text>()->text = "tip";
  engine.UpdateLayout();
  std::vector<std::string> order;
  for (const auto& entry : engine.Layout().Entries()) {
    order.push_back(entry.object->Name());
  }
  // Even a panel of depth 99 comes before the canvases, which follow by their order, 3 before 7,
  // although High was created first.
  EXPECT_EQ(order, (std::vector<std::string>{"Panel sprite", "Button", "Label"}));
}

TEST_F(ScreenLayoutTest, AlphaMultipliesDownPanelsAndCanvasGroups)
{
  engine::GameObject* panel = Panel("Panel", 0);
  panel->GetComponent<engine::UIPanel>()->alpha = 0.5f;
  engine::UISprite* sprite = Sprite(panel, "Sprite", 10, 10);
  sprite->color.a = 0.5f;
  EXPECT_FLOAT_EQ(Laid(*sprite).alpha, 0.25f);

  engine::GameObject* window = CanvasRoot("Window", 0);
  window->AddComponent<engine::CanvasGroup>()->alpha = 0.4f;
  engine::GameObject* button = CanvasButton(window, "Button", 10, 10);
  EXPECT_FLOAT_EQ(Laid(*button->GetComponent<engine::Image>()).alpha, 0.4f);
}

TEST_F(ScreenLayoutTest, TheListOfObjectsFollowsWhatIsShownAndPlacesFollowEveryPass)
{
  engine::UISprite* sprite = Sprite(Panel("Panel", 0), "Sprite", 10, 10);
  engine.UpdateLayout();
  EXPECT_TRUE(engine.Layout().IsCurrentFor(engine.Scenes()));

  sprite->gameObject().transform().localPosition = {100, 0, 0};
  // IsCurrentFor asks whether the list of objects still holds, not whether the places do: a move
  // leaves it true, yet the next pass puts the sprite at 640 + 100 - 5 = 735.
  EXPECT_TRUE(engine.Layout().IsCurrentFor(engine.Scenes())) << "moving changes no shape";
  EXPECT_EQ(Laid(*sprite).rect.x, 735);

  sprite->gameObject().SetActive(false);
  EXPECT_FALSE(engine.Layout().IsCurrentFor(engine.Scenes()));
  engine.UpdateLayout();
  EXPECT_EQ(engine.Layout().Find(sprite->gameObject()), nullptr);
  sprite->gameObject().SetActive(true);
  sprite->SetEnabled(false);
  engine.UpdateLayout();
  EXPECT_EQ(engine.Layout().Find(sprite->gameObject()), nullptr) << "a switched-off widget draws nothing";
  sprite->SetEnabled(true);
  EXPECT_TRUE(Laid(*sprite).drawn);
}

TEST_F(ScreenLayoutTest, ATurnTurnsTheSubtreeAboutTheObjectsOrigin)
{
  engine::GameObject* route = engine::GameObject::Create("Route", Panel("Map", 0));
  route->transform().localPosition = {100, 0, 0};
  route->transform().localEulerAngles.z = 90;  // a quarter turn, counter-clockwise
  engine::UISprite* segment = Sprite(route, "Segment", 200, 10, 50, 0);
  segment->pivot = "Left";

  const engine::ScreenLayout::Entry& laid = Laid(*segment);
  EXPECT_NEAR(laid.origin.x, 740, 1e-3) << "placed turned: 50 units along the parent's turned x, which is up";
  EXPECT_NEAR(laid.origin.y, 310, 1e-3);
  // Before turning, the segment runs right from (740, 310), half of its 10 above and half below.
  // Turned 90 degrees about that point it runs up, over x 735..745 and y 110..310, which is the
  // touch box expected below.
  EXPECT_EQ(laid.rect, (ScreenRect{740, 305, 200, 10})) << "the rectangle as before turning";
  EXPECT_FLOAT_EQ(laid.angle, 90);

  // The upright box of the turned segment is what a parent's touch box is made of.
  route->AddComponent<engine::UIButton>();
  const engine::ScreenLayout::Entry& parent = Laid(*route->GetComponent<engine::UIButton>());
  EXPECT_NEAR(parent.touchRect.x, 735, 1e-3);
  EXPECT_NEAR(parent.touchRect.y, 110, 1e-3);
  EXPECT_NEAR(parent.touchRect.width, 10, 1e-3);
  EXPECT_NEAR(parent.touchRect.height, 200, 1e-3);
  EXPECT_EQ(parent.touchAngle, 0) << "already upright";
}

TEST_F(ScreenLayoutTest, AClipOffsetMovesTheWindowWithinThePanel)
{
  engine::GameObject* list = Panel("List", 0);
  auto* panel = list->GetComponent<engine::UIPanel>();
  panel->clipWidth = 200;
  panel->clipHeight = 100;
  panel->clipOffset = {50, -25};
  engine::UISprite* row = Sprite(list, "Row", 10, 10);
  // The window's centre moves 50 right and 25 down to (690, 385); half of 200 x 100 off gives
  // (590, 335).
  EXPECT_EQ(Laid(*row).clip, (ScreenRect{590, 335, 200, 100}));
}

TEST_F(ScreenLayoutTest, ASideFixedAtNothingStaysNothing)
{
  // A widget with a size of its own (a label's text) that is fixed at no width.
  engine::GameObject* object = engine::GameObject::Create("Line", Panel("Map", 0));
  auto* line = object->AddComponent<engine::UILabel>();
  line->text = "------";
  ASSERT_GT(Laid(*line).rect.width, 0);
  // A width set to 0 is a fixed width, unlike one left unset, which follows the text. Fractions go
  // to the nearest whole unit (12.4 to 12, 250.6 to 251) and a negative width is held at 0.
  line->SetWidth(0);
  line->SetHeight(12.4f);
  EXPECT_EQ(Laid(*line).rect.width, 0);
  EXPECT_EQ(Laid(*line).rect.height, 12);
  EXPECT_FALSE(Laid(*line).drawn) << "a segment of no length draws nothing";
  line->SetWidth(250.6f);
  EXPECT_EQ(Laid(*line).rect.width, 251);
  line->SetWidth(-5);
  EXPECT_EQ(line->width, 0);
}

}  // namespace
