/*
 * Drives the Logo component frame by frame in a small scene: a GameControl object, and a UI Root
 * that carries both the camera and the component. Two tests enable Logo and let frames run, one to
 * watch panels being made from templates, the other to watch the gate that loads the Login scene.
 * The gate waits on static flags of Logo and on the version event, which the test raises itself in
 * place of the real answers. The last test leaves Logo alone and checks how GameControl applies
 * the stored quality.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/UICamera.h"
#include "game/core/GameControl.h"
#include "game/core/GameData.h"
#include "game/core/SaveManager.h"
#include "game/startup/Logo.h"
#include "game/startup/VersionManager.h"
#include "support/GameFixture.h"

namespace {

struct LogoTest : ::testing::Test, lumo::test::GameFixture {
  LogoTest()
  {
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
    uiRoot = engine::GameObject::Create("UI Root");
    engine::GameObject::Create("Camera", uiRoot)->AddComponent<engine::UICamera>();
    logo = uiRoot->AddComponent<Logo>();
  }
  // The name goes into the JSON text unescaped, so it must hold no quote or backslash.
  static std::shared_ptr<const engine::Template> Panel(const std::string& name, int depth)
  {
    return engine::Template::Parse(R"({"name": ")" + name + R"(", "components": [
        {"type": "UIPanel", "props": {"depth": )" + std::to_string(depth) + "}}]}",
                                   name);
  }
  engine::GameObject* uiRoot;
  Logo* logo;
};

TEST_F(LogoTest, CreatesFivePanelsAFrameUnderTheCamera)
{
  for (int i = 0; i < 12; ++i) {
    logo->AllUI.push_back(Panel("Panel" + std::to_string(i % 11), i));  // the last name repeats the first
  }
  logo->SetEnabled(true);
  std::vector<std::size_t> created;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(logo->uiOK);
    Frames(1);
    created.push_back(logo->tempN.size());
  }
  // Twelve templates at five a frame: 5, then 10, then the remaining 2. uiOK is still false at the
  // start of the third frame and true after it.
  EXPECT_EQ(created, (std::vector<std::size_t>{5, 10, 12}));
  EXPECT_TRUE(logo->uiOK);
  engine::GameObject* camera = uiRoot->FindChild("Camera");
  ASSERT_EQ(camera->Children().size(), 12u);
  EXPECT_EQ(camera->Child(3)->transform().localPosition.z, -1200.0f);
  EXPECT_TRUE(log.Contains("11-0 Panel0")) << "the duplicate name is reported";
}

TEST_F(LogoTest, GateOpensOnceWhenEveryFlagIsSet)
{
  int loads = 0;
  engine.Scenes().Register("Login", [&] { ++loads; });
  logo->SetEnabled(true);
  Frames(2);  // no templates: the panels are ready at once
  ASSERT_TRUE(logo->uiOK);
  VersionManager::instance()->DoEvent(VersionManager::EVENT_VERSIONOK, EventArgs{std::vector<std::any>{}});
  Logo::sdkInitOK = true;
  Logo::manifestLoadOK = true;
  Frames(3);
  EXPECT_EQ(loads, 0) << "the update answer is still missing";
  Logo::isCheckUpdate = true;
  // More frames than the gate needs, so that a second load would show up in the count.
  Frames(5);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(GameData::gameNextState, GameState::Login);
  EXPECT_EQ(uiRoot->GetComponent<Logo>(), nullptr) << "the gate removes itself";
  EXPECT_NE(engine::GameObject::Find("UI Root"), nullptr) << "its object stays";
}

TEST_F(LogoTest, StoredQualityChoosesFrameRateAndLevel)
{
  GameControl* control = GameControl::instance.Get();
  // Nothing is stored yet, so this checks the default; the second call reads the value saved in
  // between.
  control->SetQuality();
  EXPECT_EQ(engine.TargetFrameRate(), 45);
  EXPECT_EQ(engine.QualityLevel(), 2);
  SaveManager::Save("SaveQuality", 3);
  control->SetQuality();
  EXPECT_EQ(engine.TargetFrameRate(), 30);
  EXPECT_EQ(engine.QualityLevel(), 0);
}

}  // namespace
