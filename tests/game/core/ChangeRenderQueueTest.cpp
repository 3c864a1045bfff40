/*
 * Checks how two components pass their queue number to UIPanel components and then remove
 * themselves. One template tree holds the cases side by side: a panel on the root, one two levels
 * down, one next to its own component, and an object with no panel. A single frame runs before the
 * results are read.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/UIPanel.h"
#include "game/core/ChangeRenderQueue.h"
#include "game/core/ChangeRenderQueueAll.h"
#include "support/GameFixture.h"

namespace {

struct ChangeRenderQueueTest : ::testing::Test, lumo::test::GameFixture {};

TEST_F(ChangeRenderQueueTest, TheQueueReachesThePanelsOfTheObjectOrItsTreeAndTheComponentGoes)
{
  // Body has no panel while its child Glow has one, so the walk through the tree has to go on past
  // an object without a panel. Shadow starts at 2000, lies within reach of the root's 3100 and
  // ends at its own 2500, which shows the order in which the two components took effect.
  engine::GameObject* pet = engine::Template::Parse(R"({
    "name": "Pet", "components": [ { "type": "UIPanel" }, { "type": "ChangeRenderQueueAll", "props": { "queue": 3100 } } ],
    "children": [
      { "name": "Body", "children": [ { "name": "Glow", "components": [ { "type": "UIPanel" } ] } ] },
      { "name": "Shadow", "components": [ { "type": "UIPanel", "props": { "renderQueue": 2000 } },
                                          { "type": "ChangeRenderQueue", "props": { "queue": 2500 } } ] },
      { "name": "Plain", "components": [ { "type": "ChangeRenderQueue", "props": { "queue": 9 } } ] } ] })",
                                                  "pet")
                                ->Instantiate();
  Frames(1);
  EXPECT_EQ(pet->GetComponent<engine::UIPanel>()->renderQueue, 3100);
  EXPECT_EQ(pet->FindChild("Body/Glow")->GetComponent<engine::UIPanel>()->renderQueue, 3100);
  EXPECT_EQ(pet->FindChild("Shadow")->GetComponent<engine::UIPanel>()->renderQueue, 2500)
      << "its own component came after the tree's";
  EXPECT_EQ(pet->FindChild("Body")->GetComponent<engine::UIPanel>(), nullptr) << "nothing added where none was";
  EXPECT_EQ(pet->GetComponent<ChangeRenderQueueAll>(), nullptr);
  EXPECT_EQ(pet->FindChild("Shadow")->GetComponent<ChangeRenderQueue>(), nullptr);
  EXPECT_EQ(pet->FindChild("Plain")->GetComponent<ChangeRenderQueue>(), nullptr)
      << "removed even where it found nothing to change";
}

}  // namespace
