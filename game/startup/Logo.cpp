/*
 * Joins independent start-up steps into one switch to the login scene. Other classes raise the
 * static flags, the version event raises xmlOK, and Update creates panels before it tests the
 * gate, so the frame that makes the last panel can also open the login. Progress through AllUI is
 * kept in index, so creation resumes where the frame before stopped.
 */
#include "game/startup/Logo.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "game/core/Debuger.h"
#include "game/core/GameControl.h"
#include "game/core/GameData.h"
#include "game/startup/VersionManager.h"

void Logo::Awake()
{
  // The flag is static and outlives the component, so an earlier answer is dropped here.
  sdkInitOK = false;
  GameData::gameState = GameState::Logo;
  engine::DontDestroyOnLoad(&gameObject());
  if (VersionManager* versions = VersionManager::instance()) {
    versions->AddEvent(VersionManager::EVENT_VERSIONOK, eventHandler::Bind(this, &Logo::VersionOK), false);
  }
}

void Logo::Bind(engine::Binder& binder) { binder.Templates("AllUI", AllUI); }

void Logo::VersionOK(const EventArgs& /*objs*/)
{
  if (VersionManager* versions = VersionManager::instance()) {
    versions->RemoveEvent(VersionManager::EVENT_VERSIONOK, eventHandler::Bind(this, &Logo::VersionOK));
  }
  xmlOK = true;
}

void Logo::Update()
{
  CreateUI();
  CheckGate();
}

void Logo::CreateUI()
{
  if (AllUI.empty()) {
    uiOK = true;  // nothing to create: the panels are ready, or the gate would never open
    return;
  }
  for (int batch = 0; batch < 5; ++batch) {
    if (index >= AllUI.size()) {
      return;
    }
    // An empty template makes no panel but still moves index on, so uiOK is reached all the same.
    if (const auto& panelTemplate = AllUI[index]) {
      engine::UICamera* camera = engine::UICamera::Current();
      engine::GameObject* copy = panelTemplate->Instantiate(camera != nullptr ? &camera->gameObject() : nullptr);
      const engine::UIPanel* panel = copy->GetComponent<engine::UIPanel>();
      // A higher panel depth gives a lower z: depth 3 lands at -1200, and a copy without a UIPanel
      // at 0.
      copy->transform().localPosition = {0, 0, static_cast<float>(panel != nullptr ? panel->depth : 0) * -400.0f};
      copy->SetName(panelTemplate->Name());
      copy->transform().localScale = {1, 1, 1};
      auto known = std::find(tempN.begin(), tempN.end(), copy->Name());
      if (known != tempN.end()) {
        Debuger::Log(std::to_string(index) + "-" + std::to_string(known - tempN.begin()) + " " + copy->Name());
      }
      tempN.push_back(copy->Name());
    }
    ++index;
    if (index == AllUI.size()) {
      uiOK = true;
    }
  }
}

void Logo::CheckGate()
{
  if (xmlOK && mapOK && uiOK && sdkInitOK && !isAllOK && isCheckUpdate && manifestLoadOK) {
    GameData::gameNextState = GameState::Login;
    LoginLoad();
    // Shuts the gate should another Update still run.
    isAllOK = true;
  }
}

void Logo::LoginLoad()
{
  engine::Destroy(this);
  if (GameControl::instance) {
    GameControl::instance->LoadScene("", {"Login"});
  }
}
