/*
 * Follows one manager through its life: no instance without a root object, creation on the first
 * request, destruction, and a new one on the next request. ProbeManager asks for itself in Awake,
 * so the instance has to be known before Awake runs.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/GameControl.h"
#include "game/core/ManagerBase.h"
#include "support/GameFixture.h"

namespace {

class ProbeManager : public ManagerBase<ProbeManager> {
public:
  // A manager that asks for itself while it awakes must find itself.
  void Awake() override { seenSelf = instance() == this; }
  bool seenSelf = false;
};

struct ManagerBaseTest : ::testing::Test, lumo::test::GameFixture {};

TEST_F(ManagerBaseTest, InstanceNeedsTheRootAndIsRecreatedAfterDestruction)
{
  EXPECT_EQ(ProbeManager::instance(), nullptr) << "no root object yet";
  EXPECT_EQ(engine.Scenes().Roots().size(), 0u) << "and nothing was created";

  engine::GameObject* root = engine::GameObject::Create("GameControl");
  root->AddComponent<GameControl>()->StopAllCoroutines();  // the managers alone, no start-up
  ProbeManager* first = ProbeManager::instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->seenSelf);
  EXPECT_EQ(ProbeManager::instance(), first);
  EXPECT_EQ(&first->gameObject(), root);

  ASSERT_EQ(GameControl::managerList.size(), 1u);
  // The list holds the manager as a ManagerInterface, so the pointer is cast to that base before
  // the comparison.
  EXPECT_EQ(GameControl::managerList[0].Get(), static_cast<ManagerInterface*>(first));

  // Saved now because first must not be read once destroyed. Comparing addresses would not do, as
  // the new manager may be given the old one's memory.
  const auto firstId = first->InstanceId();
  engine::Destroy(first);
  Frames(1);
  EXPECT_EQ(GameControl::managerList[0].Get(), nullptr) << "the list hands out no destroyed manager";
  ProbeManager* second = ProbeManager::instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->InstanceId(), firstId);
  EXPECT_EQ(second->HandlerCount(1), 0u);
  // The entry of the destroyed manager is not removed, only read as null, so code that walks this
  // list has to expect null entries.
  ASSERT_EQ(GameControl::managerList.size(), 2u);
  EXPECT_EQ(GameControl::managerList[1].Get(), static_cast<ManagerInterface*>(second));
}

}  // namespace
