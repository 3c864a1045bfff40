/*
 * Drives touches and pinches through the engine's queue and compares what the widgets heard, in
 * order. Pointer calls only queue; Deliver lays out the screen and dispatches, or a whole frame
 * does so, and the listeners then write to a journal held by the fixture. PinchTest adds a
 * listener that notes phases and distances. The last tests cover which layout a frame uses for its
 * touches, and how receivers on one object share a touch or stay out of it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/UiWorld.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIPinchListener.h"
#include "engine/ui/UISprite.h"

namespace {

using lumo::test::UiWorld;

// Three widgets side by side, 200 units apart, each noting what it hears in one journal.
struct TouchInputTest : ::testing::Test, UiWorld {
  TouchInputTest()
  {
    engine::GameObject* panel = Panel("Panel", 1);
    for (const char* name : {"A", "B", "C"}) {
      // The count of names so far serves as the index, so the name is added after the widget is
      // placed: x is -200, 0 and 200.
      const float x = static_cast<float>(names.size()) * 200 - 200;
      Listen(Sprite(panel, name, 100, 100, x, 0)->gameObject());
      names.push_back(name);
    }
  }

  void Listen(engine::GameObject& object)
  {
    auto* listener = engine::UIEventListener::Get(object);
    // The name is copied into the callbacks, so they do not depend on the reference passed in
    // here.
    const std::string name = object.Name();
    listener->onPress = [this, name](const engine::Touch&) { journal.push_back(name + " press"); };
    listener->onRelease = [this, name](const engine::Touch&) { journal.push_back(name + " release"); };
    listener->onClick = [this, name](const engine::Touch&) { journal.push_back(name + " click"); };
    listener->onDrag = [this, name](const engine::Touch&) { journal.push_back(name + " drag"); };
    listener->onDragOver = [this, name](const engine::Touch& touch) {
      // The widget heard from is the one entered; touch.pressed is where the touch went down.
      journal.push_back(name + " over, from " + (touch.pressed != nullptr ? touch.pressed->Name() : "none"));
    };
  }

  // The screen point of a widget's centre.
  static engine::Vector2 At(char widget) { return {440.0f + 200.0f * static_cast<float>(widget - 'A'), 360}; }

  // Handles the queued touches without running a frame, so no component updates. The layout comes
  // first because the dispatch finds its targets in it.
  void Deliver()
  {
    engine.UpdateLayout();
    engine.Touches().Dispatch(engine.Layout());
  }

  std::vector<std::string> names;
  std::vector<std::string> journal;
};

// A move first sends a drag to the widget pressed and then tells the one entered. C is entered
// last, yet A gets the release.
TEST_F(TouchInputTest, ADragTellsEachWidgetItEntersAndTheReleaseGoesToWhereItBegan)
{
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, At('A'));
  touches.PointerMove(0, At('B'));
  touches.PointerMove(0, At('C'));
  touches.PointerUp(0, At('C'));
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"A press", "A drag", "B over, from A", "A drag", "C over, from A",
                                                "A release"}))
      << "no click: the touch went up over another widget";
}

TEST_F(TouchInputTest, ATouchThatComesBackClicksAndOneThatWandersWithinDoesNotDragOver)
{
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, At('A'));
  touches.PointerMove(0, At('B'));
  touches.PointerMove(0, At('A'));
  // 10 to the right is still inside A, which ends at 490, so this move is a drag with no new
  // entry. Coming back one step earlier did count as entering A, the widget the touch came from.
  touches.PointerMove(0, {At('A').x + 10, 360});
  touches.PointerUp(0, {At('A').x + 10, 360});
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"A press", "A drag", "B over, from A", "A drag", "A over, from A",
                                                "A drag", "A release", "A click"}));
}

TEST_F(TouchInputTest, TwoTouchesAreFollowedApartAndOthersAreDropped)
{
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, At('A'));
  touches.PointerDown(1, At('C'));
  // Two touches are down already, so the third is dropped with a line in the log and B hears
  // nothing.
  touches.PointerDown(2, At('B'));
  touches.PointerUp(1, At('C'));
  touches.PointerUp(0, At('A'));
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"A press", "C press", "C release", "C click", "A release", "A click"}));
  EXPECT_TRUE(log.Contains("touch 2 dropped"));
  EXPECT_FALSE(touches.IsDown(0));
  EXPECT_FALSE(touches.IsDown(1));
}

TEST_F(TouchInputTest, ASecondDownReleasesTheFirstWithoutAClick)
{
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, At('A'));
  // No up came for the first press. A is told of a release, so that it does not stay pressed, but
  // not of a click. The touch is then down on B.
  touches.PointerDown(0, At('B'));
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"A press", "A release", "B press"}));
  EXPECT_EQ(touches.Pressed(0), engine::GameObject::Find("B"));
}

TEST_F(TouchInputTest, AWidgetGoneBeforeTheReleaseHearsNothingMore)
{
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, At('A'));
  // Delivered now, so that A is already the pressed widget when it is destroyed. The up that
  // follows has nobody to tell but must still free the touch.
  Deliver();
  engine::DestroyImmediate(engine::GameObject::Find("A"));
  touches.PointerUp(0, At('A'));
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"A press"}));
  EXPECT_FALSE(touches.IsDown(0));
}

TEST_F(TouchInputTest, AReceiverThatThrowsEndsOnlyItsOwnNotification)
{
  engine::GameObject* a = engine::GameObject::Find("A");
  // The button is a second receiver on A, beside the listener. Its exception goes to the log, and
  // both the listener's click and the next touch on B come through.
  a->AddComponent<engine::UIButton>()->AddListener([] { throw std::runtime_error("the click broke"); });
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, At('A'));
  touches.PointerUp(0, At('A'));
  touches.PointerDown(0, At('B'));
  touches.PointerUp(0, At('B'));
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"A press", "A release", "A click", "B press", "B release", "B click"}));
  EXPECT_TRUE(log.Contains("the click broke"));
}

TEST_F(TouchInputTest, ATouchWhoseClickIsCancelledOnlyReleases)
{
  engine::TouchInput& touches = engine.Touches();
  touches.CancelClick(0);  // up: nothing to cancel
  touches.PointerDown(0, At('A'));
  // The press is delivered before the cancel, so there is a touch whose click can be called off.
  // The cancel holds for that touch alone and does not reach the one on B.
  Deliver();
  touches.CancelClick(0);
  touches.PointerUp(0, At('A'));
  touches.PointerDown(0, At('B'));
  touches.PointerUp(0, At('B'));
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"A press", "A release", "B press", "B release", "B click"}))
      << "the next touch clicks again";
}

// Where the pinches go: a map that notes each step.
struct PinchTest : TouchInputTest {
  // The fixture underneath still provides its three widgets. The pinch listener sits on an object
  // of its own under the camera.
  PinchTest()
  {
    map = engine::GameObject::Create("Map", camera);
    engine::UIPinchListener::Get(*map)->onPinch = [this](const engine::Pinch& pinch) {
      const char* phase = pinch.phase == engine::Pinch::Phase::Began   ? "began"
                          : pinch.phase == engine::Pinch::Phase::Moved ? "moved"
                                                                       : "ended";
      // Distances are cut to whole numbers, which keeps the expected steps short and exact.
      steps.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(pinch.previousDistance)) + ">" +
                      std::to_string(static_cast<int>(pinch.distance)));
      factors.push_back(pinch.Factor());
    };
    Frames(1);
  }
  engine::GameObject* map = nullptr;
  std::vector<std::string> steps;
  std::vector<float> factors;
};

// The first touch has moved to 590 when the second lands at 690, so the pinch begins at 100. The
// moves to 790 and then 490 make it 200 and 300. The factor is the new distance over the previous
// one: 200 / 100 = 2, then 300 / 200 = 1.5.
TEST_F(PinchTest, TwoTouchesPinchFromWhenTheSecondGoesDownUntilOneLifts)
{
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, {600, 360});
  touches.PointerMove(0, {590, 360});
  Deliver();
  EXPECT_TRUE(steps.empty()) << "one touch never pinches";

  touches.PointerDown(1, {690, 360});
  touches.PointerMove(1, {790, 360});
  touches.PointerMove(0, {490, 360});
  touches.PointerUp(0, {490, 360});
  // One finger is left. It is still followed, as its position shows, but its moves no longer count
  // as a pinch.
  touches.PointerMove(1, {900, 360});
  Deliver();
  EXPECT_EQ(steps, (std::vector<std::string>{"began 100>100", "moved 100>200", "moved 200>300", "ended 300>300"}));
  EXPECT_FLOAT_EQ(factors[0], 1);
  EXPECT_FLOAT_EQ(factors[1], 2);
  EXPECT_FLOAT_EQ(factors[2], 1.5f);
  EXPECT_FALSE(touches.IsPinching());
  EXPECT_EQ(touches.Position(1)->x, 900);
  EXPECT_FALSE(touches.Position(0).has_value());
}

TEST_F(PinchTest, OnlyListenersThatAreShownHearAndAWheelPinchesWithoutFingers)
{
  engine::TouchInput& touches = engine.Touches();
  // A step without fingers is told as a single move from a distance of 200 to 200 times the
  // factor, with no beginning or end around it. A factor of 0 is refused and logged.
  touches.PinchBy(0.5f, {640, 360});
  touches.PinchBy(0, {640, 360});
  Deliver();
  EXPECT_EQ(steps, (std::vector<std::string>{"moved 200>100"}));
  EXPECT_TRUE(log.Contains("pinch step of factor 0"));

  map->SetActive(false);
  touches.PinchBy(2, {640, 360});
  // Delivered while the map is still hidden. If the map were shown first, the queued step would
  // reach it.
  Deliver();
  map->SetActive(true);
  engine::GameObject* other = engine::GameObject::Create("Other", camera);
  // A second listener that throws must not keep the map from hearing the same step.
  engine::UIPinchListener::Get(*other)->onPinch = [](const engine::Pinch&) { throw std::runtime_error("zoom broke"); };
  Frames(1);
  touches.PinchBy(2, {640, 360});
  Deliver();
  EXPECT_EQ(steps, (std::vector<std::string>{"moved 200>100", "moved 200>400"})) << "hidden, it heard nothing";
  EXPECT_TRUE(log.Contains("zoom broke"));
  // With the other listener destroyed, the next step must still reach the map, as its third.
  engine::DestroyImmediate(other);
  touches.PinchBy(2, {640, 360});
  Deliver();
  EXPECT_EQ(steps.size(), 3u);
}

// Draws nothing, but lays out every frame as a window does.
class DrawingBackEnd final : public engine::RenderBackend {
public:
  void Present(const engine::SceneManager& /*scenes*/, const engine::ScreenLayout& /*layout*/) override {}
};

// Shows where in the frame components update, relative to the touches. The journal must be set
// before the first frame, since Update uses it unchecked.
struct Probe : engine::Component {
  std::vector<std::string>* journal = nullptr;
  void Update() override { journal->push_back("update"); }
};

TEST_F(TouchInputTest, TheFrameDeliversQueuedTouchesBeforeUpdateOnWhatTheLastFrameShowed)
{
  engine.SetRenderer(std::make_unique<DrawingBackEnd>());
  engine::GameObject::Create("Probe")->AddComponent<Probe>()->journal = &journal;
  Frames(1);
  // Drops the update noted by the frame that served to lay out the screen.
  journal.clear();
  // B moves over A after the frame was drawn: the player touched A, which was there.
  engine::GameObject::Find("B")->transform().localPosition = {-200, 0, 0};
  engine.Touches().PointerDown(0, At('A'));
  engine.Touches().PointerUp(0, At('A'));
  EXPECT_TRUE(journal.empty()) << "nothing happens before the frame";
  // The touches are resolved on the layout of the frame before, in which B was still at 640, and
  // they come ahead of the update in the same frame.
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A press", "A release", "A click", "update"}));
}

// The counterpart of the test above. No renderer is set, so the frame makes a layout of its own
// for the waiting touches. B has moved onto A by then and takes them.
TEST_F(TouchInputTest, WithABackEndThatDrawsNothingTheFrameLaysOutWhenTouchesWait)
{
  engine::GameObject::Create("Probe")->AddComponent<Probe>()->journal = &journal;
  Frames(1);
  journal.clear();
  engine::GameObject::Find("B")->transform().localPosition = {-200, 0, 0};
  engine.Touches().PointerDown(0, At('A'));
  engine.Touches().PointerUp(0, At('A'));
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"B press", "B release", "B click", "update"}));
}

// A receiver that hides its own object when clicked (a close button), or one that only looks
// like a receiver and wants no touches (a sound played on showing).
struct Closer : engine::Component, engine::TouchReceiver {
  std::vector<std::string>* journal = nullptr;
  bool quiet = false;
  // While this is false, the object is no touch target on this receiver's account, and touches go
  // to what lies beneath.
  bool HearsTouches() const override { return !quiet; }
  void OnClick(const engine::Touch&) override
  {
    // Noted before hiding, so the journal shows the close ahead of what later receivers hear.
    journal->push_back(gameObject().Name() + " closes");
    gameObject().SetActive(false);
  }
};

TEST_F(TouchInputTest, EveryReceiverOfTheClickedObjectHearsItEvenWhenAnEarlierOneHidesTheObject)
{
  engine::GameObject& a = *engine::GameObject::Find("A");
  // The listener came first; a closer and a second listener after it.
  a.AddComponent<Closer>()->journal = &journal;
  // AddComponent puts a second listener on A, behind the closer. It is still told of the click
  // after the closer has hidden their object.
  auto* after = a.AddComponent<engine::UIEventListener>();
  after->onClick = [this](const engine::Touch&) { journal.push_back("A heard after"); };
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, At('A'));
  touches.PointerUp(0, At('A'));
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"A press", "A release", "A click", "A closes", "A heard after"}));
  EXPECT_FALSE(a.activeSelf());

  // Switched off itself, a receiver hears nothing more of the touch it was collected for.
  journal.clear();
  // The closer hid A in the first round, and a hidden widget cannot be hit.
  a.SetActive(true);
  // Just this component is off. The object stays shown, and its two listeners hear the click as
  // before.
  a.GetComponent<Closer>()->SetEnabled(false);
  touches.PointerDown(0, At('A'));
  touches.PointerUp(0, At('A'));
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"A press", "A release", "A click", "A heard after"}));
}

TEST_F(TouchInputTest, AReceiverThatWantsNoTouchesLetsThemThroughToTheWidgetsItCovers)
{
  // On the panel that holds A, B and C: were it a touch target, its box (the children's, as deep
  // as its deepest child C) would take the taps on B.
  engine::GameObject::Find("C")->GetComponent<engine::UISprite>()->depth = 5;
  engine::GameObject& panel = *engine::GameObject::Find("Panel");
  auto* quiet = panel.AddComponent<Closer>();
  quiet->journal = &journal;
  quiet->quiet = true;
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, At('B'));
  touches.PointerUp(0, At('B'));
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"B press", "B release", "B click"}));

  // Hearing touches again, it takes them: the same tap lands on the panel.
  journal.clear();
  // The panel's box now spans its children, 390..890, at C's depth of 5, and so beats B. The
  // journal gets one entry because a closer notes clicks but no press or release.
  quiet->quiet = false;
  touches.PointerDown(0, At('B'));
  touches.PointerUp(0, At('B'));
  Deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"Panel closes"}));
}

}  // namespace
