// Every control of every panel template has a place on the screen where a touch reaches it,
// once its page is shown: a touch box of its own (a widget, its children's widgets or a
// collider) whose centre lies on the 1280x720 screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectSize.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/device/Screen.h"
#include "engine/input/TouchReceiver.h"
#include "engine/io/Resources.h"
#include "engine/render/ScreenLayout.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "support/GameFixture.h"

namespace {

void ShowAll(engine::GameObject& object, std::vector<engine::GameObject*>& controls)
{
  object.SetActive(true);
  for (const auto& component : object.Components()) {
    if (dynamic_cast<const engine::TouchReceiver*>(component.get()) != nullptr) {
      controls.push_back(&object);
      break;
    }
  }
  for (std::size_t i = 0; i < object.Children().size(); ++i) {
    ShowAll(*object.Children()[i], controls);
  }
}

struct LayoutTemplatesTest : ::testing::Test, lumo::test::GameFixture {
  LayoutTemplatesTest()
  {
    engine::Resources::AddFolder(lumo::test::SourceDir() / "data");
    engine::Screen::SetSize({1280, 720});
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->AddComponent<engine::UIRoot>();
    camera = engine::GameObject::Create("Camera", root);
    camera->AddComponent<engine::UICamera>();
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  ~LayoutTemplatesTest() override { engine::Screen::ResetSize(); }

  // A part of a canvas window (a list row) goes into a canvas, a panel under the UI camera.
  engine::GameObject* Place(const engine::Template& layout)
  {
    engine::GameObject* made = layout.Instantiate(camera);
    if (made->GetComponent<engine::RectSize>() != nullptr && made->GetComponent<engine::Canvas>() == nullptr) {
      made->SetParent(canvas);
    }
    return made;
  }

  engine::GameObject* camera = nullptr;
  engine::GameObject* canvas = nullptr;
};

TEST_F(LayoutTemplatesTest, EveryControlCanBeTouchedWhenItsPageIsShown)
{
  std::vector<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(lumo::test::SourceDir() / "data" / "layouts")) {
    names.push_back(file.path().stem().string());
  }
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto layout = engine::Resources::LoadTemplate("layouts/" + name);
    ASSERT_NE(layout, nullptr);
    engine::GameObject* panel = Place(*layout);
    std::vector<engine::GameObject*> controls;
    ShowAll(*panel, controls);
    // The account window fits its canvas to the screen's orientation when it opens.
    if (auto* window = panel->GetComponent<QuorSDK::QuorAccountManager>()) {
      window->ChangeSize();
    }
    engine.UpdateLayout();
    const engine::ScreenRect screen{0, 0, 1280, 720};
    for (engine::GameObject* control : controls) {
      const engine::ScreenLayout::Entry* entry = engine.Layout().Find(*control);
      ASSERT_NE(entry, nullptr) << control->Path();
      EXPECT_TRUE(entry->touchable && screen.Contains(entry->touchRect.Centre()))
          << control->Path() << " has no place on the screen to touch";
    }
    engine::DestroyImmediate(panel);
  }
}

}  // namespace
