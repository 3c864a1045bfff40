#pragma once
// A screen of 1280x720 for touch and layout tests: a UI root (720 units high, so one unit is
// one pixel) with its camera, panels under it, widgets of a set size, and canvases as roots
// of their own. Positions are in units from the middle of the screen, y up.
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectSize.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "support/EngineFixture.h"

namespace lumo::test {

class UiWorld : public EngineFixture {
public:
  static constexpr engine::Vector2 kCentre{640, 360};

  UiWorld()
  {
    engine::Screen::SetSize({1280, 720});
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->AddComponent<engine::UIRoot>()->manualHeight = 720;
    camera = engine::GameObject::Create("Camera", root);
    camera->AddComponent<engine::UICamera>();
  }
  ~UiWorld() { engine::Screen::ResetSize(); }

  engine::GameObject* Panel(const std::string& name, int depth)
  {
    engine::GameObject* panel = engine::GameObject::Create(name, camera);
    panel->AddComponent<engine::UIPanel>()->depth = depth;
    return panel;
  }

  // A sprite of a set size (no atlas needed), at (x, y) under `parent`.
  static engine::UISprite* Sprite(engine::GameObject* parent, const std::string& name, int width, int height,
                                  float x = 0, float y = 0, int depth = 0)
  {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform().localPosition = {x, y, 0};
    auto* sprite = object->AddComponent<engine::UISprite>();
    sprite->width = width;
    sprite->height = height;
    sprite->depth = depth;
    return sprite;
  }

  // A button: a sprite with a UIButton on it.
  static engine::UIButton* Button(engine::GameObject* parent, const std::string& name, int width, int height,
                                  float x = 0, float y = 0, int depth = 0)
  {
    return Sprite(parent, name, width, height, x, y, depth)->gameObject().AddComponent<engine::UIButton>();
  }

  // A canvas of its own at the top of the world.
  static engine::GameObject* CanvasRoot(const std::string& name, int sortingOrder)
  {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return root;
  }

  static engine::GameObject* CanvasButton(engine::GameObject* parent, const std::string& name, float width,
                                          float height, float x = 0, float y = 0)
  {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform().localPosition = {x, y, 0};
    object->AddComponent<engine::Image>();
    auto* size = object->AddComponent<engine::RectSize>();
    size->width = width;
    size->height = height;
    object->AddComponent<engine::Button>();
    return object;
  }

  engine::GameObject* camera = nullptr;
};

}  // namespace lumo::test
