/*
 * Exercises the replaceable hooks of the core: text lookup, tip sink, start-up report receiver and
 * the start steps of the root object. The fixture empties them before each test, so a test meets
 * either the fallback with its log line or the callbacks it plugs in itself. The hooks are static
 * and shared by the whole process, so the fixture's destructor installs the start-up again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/GameControl.h"
#include "game/core/GameText.h"
#include "game/core/StartUpReport.h"
#include "game/startup/GameStartUp.h"
#include "game/startup/Logo.h"
#include "support/GameFixture.h"

namespace {

// The core with nothing plugged into its hooks, as before GameStartUp::Install; the
// start-up is plugged in again afterwards, so no hook outlives what a test captured.
struct CoreHooksTest : ::testing::Test, lumo::test::GameFixture {
  CoreHooksTest()
  {
    GameText::SetLookup({});
    GameText::SetHeadSink({});
    StartUpReport::SetReceiver({});
    GameControl::startSteps = {};
  }
  ~CoreHooksTest() override { GameStartUp::Install(); }
};

TEST_F(CoreHooksTest, UnpluggedTextsReadAsTheirIdsAndTipsAndReportsAreDroppedWithALogLine)
{
  EXPECT_EQ(GameText::Get(-40997), "-40997");
  EXPECT_EQ(GameText::Get(-41000, {3}), "-41000") << "an id is not formatted";
  EXPECT_TRUE(log.Contains("language no id:-40997 (no language table plugged in)"));
  GameText::ShowHead("a tip");
  EXPECT_TRUE(log.Contains("head tip dropped (no tip panel plugged in): a tip"));
  StartUpReport::Stage(2);
  StartUpReport::Progress(1, 2);
  StartUpReport::ManifestLoaded();
  // ManifestLoaded reaches this flag only through a receiver, so with none plugged in it stays
  // false.
  EXPECT_FALSE(Logo::manifestLoadOK);
  EXPECT_TRUE(log.Contains("the bundle manifest is ready, but no start-up receives the report"));
}

TEST_F(CoreHooksTest, PluggedLookupAndSinkServeEveryLayer)
{
  std::vector<int> asked;
  GameText::SetLookup([&asked](int id) -> std::optional<std::string> {
    asked.push_back(id);
    // The text holds a backslash and an n as two characters; Get turns them into a real line break
    // and fills {0} with 7. For other ids the nullopt makes Get fall back to the id and log it.
    return id == -1 ? std::optional<std::string>("a\\nb {0}") : std::nullopt;
  });
  std::vector<std::pair<std::string, bool>> tips;
  GameText::SetHeadSink([&tips](const std::string& text, bool same) { tips.emplace_back(text, same); });

  EXPECT_EQ(GameText::Get(-1, {7}), "a\nb 7");
  EXPECT_EQ(GameText::Get(-2), "-2");
  EXPECT_TRUE(log.Contains("language no id:-2"));
  // Each id appears once, so Get asks the lookup a single time per call, even when nothing is
  // found.
  EXPECT_EQ(asked, (std::vector<int>{-1, -2}));
  GameText::ShowHead("first");
  GameText::ShowHead("again", true);
  EXPECT_EQ(tips, (std::vector<std::pair<std::string, bool>>{{"first", false}, {"again", true}}));
}

TEST_F(CoreHooksTest, ARootObjectWithoutStartStepsStartsOnlyTheCoreAndSaysWhatIsMissing)
{
  // The coroutines are not stopped here, because the start-up itself has to run into the missing
  // init and afterInit steps during the two frames.
  GameControl* control = engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
  Frames(2);
  EXPECT_TRUE(log.Contains("the root object has no start step init plugged in"));
  EXPECT_TRUE(log.Contains("the root object has no start step afterInit plugged in"));
  EXPECT_TRUE(GameControl::managerList.empty()) << "no manager above the core was created";
  control->LoadScene("Login", {});
  EXPECT_TRUE(log.Contains("the root object has no start step leaveScene plugged in"));
}

}  // namespace
