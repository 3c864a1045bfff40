/*
 * Creates the login scene's panels from their templates under the UI camera, skipping those
 * already there.
 */
#include "game/startup/login/LoginSceneUI.h"

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"

void LoginSceneUI::Bind(engine::Binder& binder) { binder.Templates("panels", panels); }

void LoginSceneUI::Awake()
{
  engine::UICamera* camera = engine::UICamera::Current();
  engine::GameObject* parent = camera != nullptr ? &camera->gameObject() : nullptr;
  for (const auto& panelTemplate : panels) {
    if (!panelTemplate) {
      base::Log::Error("login scene: a panel template is missing");
      continue;
    }
    // Without a camera there is no parent to search, so each template is instantiated at the top
    // level.
    if (parent != nullptr && parent->FindChild(panelTemplate->Name()) != nullptr) {
      continue;
    }
    engine::GameObject* copy = panelTemplate->Instantiate(parent);
    const engine::UIPanel* panel = copy->GetComponent<engine::UIPanel>();
    // Higher panels move towards negative z: depth 3 gives -1200, no UIPanel gives 0.
    copy->transform().localPosition = {0, 0,
                                       static_cast<float>(panel != nullptr ? panel->depth : 0) * -400.0f};
  }
}
