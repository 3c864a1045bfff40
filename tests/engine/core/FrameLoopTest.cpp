/*
 * Checks which component callbacks the frame loop calls, in which order, and what still runs while
 * the engine is paused. Components append to one journal shared by the file, the fixture advances
 * frames, and the tests compare the journal with the expected sequence. Because the journal
 * outlives each test, the fixture empties it before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

std::vector<std::string> journal;

// Overrides Start alone. Start is no per-frame call, so this class has an empty call mask and
// still gets started.
class Quiet : public engine::Component {
public:
  void Start() override { journal.push_back(gameObject().Name() + " start"); }
};

class Ticking : public engine::Component {
public:
  void Start() override { journal.push_back(gameObject().Name() + " start"); }
  void Update() override { journal.push_back(gameObject().Name() + " update"); }
  void OnGUI() override { journal.push_back(gameObject().Name() + " gui"); }
};

// Implements Update through its base only.
class TickingChild : public Ticking {};

// The constructor body runs once the engine base is built, so a test begins with an empty journal
// whatever came before.
struct FrameLoopTest : ::testing::Test, lumo::test::EngineFixture {
  FrameLoopTest() { journal.clear(); }
  ~FrameLoopTest() override { journal.clear(); }
};

TEST_F(FrameLoopTest, OnlyTheNotificationsAClassImplementsAreCalled)
{
  EXPECT_EQ(engine::Component::FrameCallsOf<Quiet>(), 0u);
  // Overrides inherited from Ticking count for the child class. Looking only at what TickingChild
  // declares itself would give zero.
  EXPECT_EQ(engine::Component::FrameCallsOf<TickingChild>(),
            engine::Component::kCallsUpdate | engine::Component::kCallsOnGUI);

  engine::GameObject::Create("Quiet")->AddComponent<Quiet>();
  engine::GameObject::Create("Child")->AddComponent<TickingChild>();
  // Made without its class in view: called for everything, to be safe.
  engine::GameObject::Create("Opaque")->AddComponent(std::unique_ptr<engine::Component>(new Ticking()));
  // The child and the opaque component are the two updaters; Quiet is left out. The single late
  // updater is the opaque one, listed though Ticking has no LateUpdate.
  EXPECT_EQ(engine.Scenes().Updaters().size(), 2u);
  EXPECT_EQ(engine.Scenes().LateUpdaters().size(), 1u);
  Frames(1);
  // Phases do not interleave: every Start comes before the first Update, and every Update before
  // the first OnGUI. Within a phase the order is that of creation.
  EXPECT_EQ(journal, (std::vector<std::string>{"Quiet start", "Child start", "Opaque start", "Child update",
                                                "Opaque update", "Child gui", "Opaque gui"}));
}

// One component is enabled on an inactive object, the other disabled on an active one. Either
// state alone holds Start back.
TEST_F(FrameLoopTest, AComponentStartsOnceInTheFirstFrameItIsEnabledAndActive)
{
  engine::GameObject* hidden = engine::GameObject::Create("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Quiet>();
  auto* later = engine::GameObject::Create("Later")->AddComponent<Quiet>();
  later->SetEnabled(false);
  Frames(2);
  EXPECT_TRUE(journal.empty());

  hidden->SetActive(true);
  // Enabled twice before a frame has run, which must still lead to one Start.
  later->SetEnabled(true);
  later->SetEnabled(false);
  later->SetEnabled(true);
  Frames(1);
  // Reactivating a component that has started must not start it again.
  hidden->SetActive(false);
  hidden->SetActive(true);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Hidden start", "Later start"}));
}

}  // namespace

namespace {

class Pausing : public engine::Component {
public:
  void Update() override { journal.push_back("update"); }
  void OnApplicationPause(bool paused) override { journal.push_back(paused ? "paused" : "resumed"); }
};

// In the background nothing of the game runs and engine time stands still; the frame pumps go
// on (transfers, a front end reading its commands), and the pause is told once per change.
TEST_F(FrameLoopTest, APausedEngineRunsOnlyItsPumpsAndItsTimeStandsStill)
{
  engine::GameObject::Create("Game")->AddComponent<Pausing>();
  int pumps = 0;
  engine.AddFramePump([&] { ++pumps; });
  Frames(1);
  const double time = engine.Frame().time;
  const double realTime = engine.Frame().realTime;
  journal.clear();

  engine.SetPaused(true);
  engine.SetPaused(true);
  EXPECT_TRUE(engine.IsPaused());
  // Two frames of 5 while paused: real time grows by 10, engine time by nothing. The pump count of
  // 3 is one frame before the pause plus these two.
  engine.Advance(5);
  engine.Advance(5);
  EXPECT_EQ(journal, std::vector<std::string>{"paused"}) << "no update while paused, one notification";
  EXPECT_EQ(pumps, 3);
  EXPECT_EQ(engine.Frame().time, time);
  EXPECT_DOUBLE_EQ(engine.Frame().realTime, realTime + 10);
  EXPECT_EQ(engine.Frame().deltaTime, 0);

  engine.SetPaused(false);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"paused", "resumed", "update"}));
  // A fixture frame lasts 1/45 of a second, and that is all engine time gains after resuming.
  EXPECT_NEAR(engine.Frame().time, time + 1.0 / 45, 1e-9) << "the time in the background does not count";
}

}  // namespace
