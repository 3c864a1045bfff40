/*
 * Drives the UI manager with three stub panels: one hidden, two shown, each on a named game object
 * that the fixture creates after a GameControl. The tests switch game states, hide panels and
 * destroy one, then read back which panels are shown, how often a panel was cleared and what the
 * static black list holds. The panels reach the manager through their base class, so a test never
 * registers one by hand except to provoke the duplicate error.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/GameControl.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIManager.h"
#include "support/GameFixture.h"

namespace {

// Each N makes a separate class with its own UIBase, so the three panels do not share one
// instance().
template <int N>
class TestPanel : public UIBase<TestPanel<N>> {
public:
  int clears = 0;
  void Awake() override { UIBase<TestPanel<N>>::SetInstance(this); }
  void ClearData() override { ++clears; }
};

struct UIManagerTest : ::testing::Test, lumo::test::GameFixture {
  UIManagerTest()
  {
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
    login = Panel<0>("LoginPanel", false);
    city = Panel<1>("MainCity", true);
    connect = Panel<2>("ConnectPanel", true);
  }
  template <int N>
  TestPanel<N>* Panel(const std::string& name, bool shown)
  {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* panel = object->AddComponent<TestPanel<N>>();
    object->SetActive(shown);
    return panel;
  }
  TestPanel<0>* login;
  TestPanel<1>* city;
  TestPanel<2>* connect;
};

TEST_F(UIManagerTest, RefreshUIOpensTheStatesPanelsAndKeepsTheConnectPanel)
{
  struct Case {
    GameState state;
    bool login, city, connect;
  };
  const Case cases[] = {
      {GameState::Login, true, false, true},
      {GameState::Battle, false, false, true},
      {GameState::Logo, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Every case starts from the opposite of what Login expects of login and city, so RefreshUI
    // has to change both.
    login->gameObject().SetActive(false);
    city->gameObject().SetActive(true);
    connect->gameObject().SetActive(true);
    UIManager::instance()->RefreshUI(c.state);
    EXPECT_EQ(login->IsShow(), c.login);
    EXPECT_EQ(city->IsShow(), c.city);
    EXPECT_EQ(connect->IsShow(), c.connect);
  }
}

TEST_F(UIManagerTest, HidingClearsOnceAndTheBlackListHoldsEachPanelOnce)
{
  city->RootShow(false);
  EXPECT_EQ(city->clears, 1);
  city->hasUIBlack(true);
  city->hasUIBlack(true);
  EXPECT_EQ(UIManager::allBlack.size(), 1u);
  city->hasUIBlack(false);
  EXPECT_TRUE(UIManager::allBlack.empty());
}

TEST_F(UIManagerTest, RegistryKeepsOrderRefusesDuplicatesAndSkipsDestroyedPanels)
{
  EXPECT_EQ(UIManager::ShownPanelNames(), (std::vector<std::string>{"MainCity", "ConnectPanel"}));
  EXPECT_THROW(UIManager::Register(city->gameObject(), *city), std::invalid_argument);
  engine::Destroy(&city->gameObject());
  // The frame has to run between Destroy and the checks, which expect the instance to be gone.
  Frames(1);
  EXPECT_EQ(TestPanel<1>::instance(), nullptr);
  UIManager::instance()->RefreshUI(GameState::Login);  // must not touch the destroyed panel
  EXPECT_EQ(UIManager::ShownPanelNames(), (std::vector<std::string>{"LoginPanel", "ConnectPanel"}));
}

}  // namespace
