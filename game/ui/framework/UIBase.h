#pragma once
// The one panel of class T. A panel registers itself (SetInstance) when its object is
// created, which also enters it in the registry UIManager::allUI; panels are never
// created on demand, so instance() is none until the panel's object exists (and again
// once it is destroyed).
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/UIInterface.h"
#include "game/ui/framework/UIManager.h"

template <class T>
class UIBase : public engine::Component, public UIInterface {
public:
  static T* instance() { return _instance.Get(); }
  static void SetInstance(T* panel)
  {
    _instance = panel;
    if (panel != nullptr) {
      UIManager::Register(panel->gameObject(), *panel);
    }
  }

  bool IsShow() const { return gameObject().activeSelf(); }

  void RootShow(bool value)
  {
    gameObject().SetActive(value);
    UIManager::AutoSetDepthIfBlack(gameObject());
    if (!value) {
      ClearData();
    }
  }

  void hasUIBlack(bool b) { UIManager::SetBlack(gameObject(), b); }

  void ButtonOpen() override { RootShow(true); }
  void ButtonClose() override { RootShow(false); }
  void ClearData() override {}

protected:
  static inline engine::Ref<T> _instance;
};
