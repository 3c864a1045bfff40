/*
 * Checks what a scene load does to two managers that sit on a lasting root object: one holds
 * object pools and coroutines, the other a list of hidden objects. Each test fills its manager,
 * loads the empty scene Next, lets a frame pass and looks at what is left.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/task/Wait.h"
#include "game/core/GameControl.h"
#include "game/core/HideManager.h"
#include "game/core/InstanceManager.h"
#include "support/GameFixture.h"

namespace {

struct InstanceManagerTest : ::testing::Test, lumo::test::GameFixture {
  InstanceManagerTest()
  {
    engine::GameObject* root = engine::GameObject::Create("GameControl");
    // The managers need a GameControl on the root, but its coroutines are stopped so that no
    // start-up runs alongside the test.
    root->AddComponent<GameControl>()->StopAllCoroutines();
    // Without this the Single load would destroy the root together with the managers on it.
    engine::DontDestroyOnLoad(root);
    engine.Scenes().Register("Next", [] {});
  }

  void Load(engine::LoadSceneMode mode)
  {
    engine.Scenes().LoadScene("Next", mode);
    Frames(1);
  }
};

// Waits on a condition that never holds, so the task goes away only when it is stopped from
// outside. The flag is taken by reference and must outlive the task.
engine::Task Forever(bool& ended)
{
  co_await engine::WaitUntil([] { return false; });
  ended = true;
}

TEST_F(InstanceManagerTest, ASceneLoadEmptiesThePoolsStopsTheTasksAndKeepsOneHolder)
{
  InstanceManager* pools = InstanceManager::instance();
  pools->usePool["role_1"].emplace_back(engine::GameObject::Create("role_1(copy)"));
  bool ended = false;
  pools->StartCoroutine(Forever(ended), "Forever");
  Load(engine::LoadSceneMode::Additive);
  EXPECT_TRUE(pools->usePool.empty());
  EXPECT_EQ(engine.Tasks().CountOf(*pools), 0u);
  engine::GameObject* holder = pools->Pool.Get();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Name(), "InstancePool");
  Load(engine::LoadSceneMode::Additive);
  EXPECT_EQ(pools->Pool.Get(), holder) << "made only when there is none";
}

TEST_F(InstanceManagerTest, TheHideManagerForgetsItsListsOnlyWhenASceneIsLoadedSingly)
{
  HideManager* hide = HideManager::instance();
  hide->Init();
  EXPECT_EQ(hide->shader, "Transparent/Diffuse");
  hide->hidden.emplace_back(engine::GameObject::Create("Veil"));
  Load(engine::LoadSceneMode::Additive);
  EXPECT_EQ(hide->hidden.size(), 1u);
  Load(engine::LoadSceneMode::Single);
  EXPECT_TRUE(hide->hidden.empty());
}

}  // namespace
