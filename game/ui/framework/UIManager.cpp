/*
 * Holds the static list of registered panels and switches them when the game state changes:
 * RefreshUI first shows the hidden objects again through UIShow, then opens or closes panels by
 * looking up their object names in the list of the state. A second static list, allBlack, marks
 * the objects whose showing or hiding must also adjust the GameUIDontClick backdrop. The event
 * methods cast MessageInfo to int and forward to EventDispatcher.
 */
#include "game/ui/framework/UIManager.h"

#include <algorithm>
#include <stdexcept>

#include "game/ui/dialogs/GameUIDontClick.h"

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void UIManager::RefreshUI(GameState state)
{
  saveMaskUI.clear();
  UIShow();

  // Stays null for a state outside the four cases; then every active panel is closed with no look
  // at its name. An empty list is different: it opens nothing but still spares ConnectPanel.
  const std::vector<std::string>* open = nullptr;
  switch (state) {
    case GameState::Login: open = &LoginOpen; break;
    case GameState::Load: open = &LoadOpen; break;
    case GameState::Main: open = &MainOpen; break;
    case GameState::Battle: open = &BattleOpen; break;
    default: break;
  }
  // Opening or closing a panel may register further panels: walk a copy.
  const std::vector<Registration> registered = allUI;
  for (const Registration& entry : registered) {
    engine::GameObject* object = entry.object.Get();
    // entry.panel is a raw pointer, so it may be used only while the object and its component both
    // exist. Entries of destroyed panels stay in the list and are passed over here.
    if (object == nullptr || !entry.component) {
      continue;
    }
    if (open == nullptr) {
      if (object->activeSelf()) {
        entry.panel->ButtonClose();
      }
      continue;
    }
    if (Contains(*open, object->Name())) {
      // Called even if the panel is already active, so that it fills itself again; closing is
      // limited to active panels.
      entry.panel->ButtonOpen();
    } else if (object->activeSelf() && object->Name() != "ConnectPanel") {
      entry.panel->ButtonClose();
    }
  }
}

void UIManager::UIShow()
{
  for (const auto& object : hideUI) {
    if (engine::GameObject* alive = object.Get()) {
      alive->SetActive(true);
    }
  }
  if (GameUIDontClick* backdrop = GameUIDontClick::instance()) {
    backdrop->AutoSetDepth();
  }
  hideUI.clear();
}

void UIManager::AddEvent(MessageInfo id, const eventHandler& handle)
{
  EventDispatcher::AddEvent(static_cast<int>(id), handle, false);
}

void UIManager::RemoveEvent(MessageInfo id, const eventHandler& eh) { EventDispatcher::RemoveEvent(static_cast<int>(id), eh); }

void UIManager::DoEvent(MessageInfo id, const EventArgs& objs) { EventDispatcher::DoEvent(static_cast<int>(id), objs); }

void UIManager::Register(engine::GameObject& object, UIInterface& panel)
{
  // A destroyed entry yields null and matches no object, so a panel created anew can register
  // beside its old entry.
  const bool known = std::any_of(allUI.begin(), allUI.end(),
                                 [&](const Registration& entry) { return entry.object.Get() == &object; });
  if (known) {
    throw std::invalid_argument("the panel object " + object.Name() + " is registered already");
  }
  // A cast across to the sibling base: UIBase derives from both Component and UIInterface. A panel
  // that is no Component would give null here.
  allUI.push_back({&object, dynamic_cast<engine::Component*>(&panel), &panel});
}

void UIManager::SetBlack(engine::GameObject& object, bool wanted)
{
  // Entries of destroyed objects are dropped first, so the list does not grow as panels come and
  // go.
  std::erase_if(allBlack, [](const engine::Ref<engine::GameObject>& entry) { return !entry; });
  const bool present = IsBlack(object);
  if (wanted && !present) {
    allBlack.emplace_back(&object);
  } else if (!wanted && present) {
    std::erase_if(allBlack, [&](const engine::Ref<engine::GameObject>& entry) { return entry.Get() == &object; });
  }
}

bool UIManager::IsBlack(const engine::GameObject& object)
{
  return std::any_of(allBlack.begin(), allBlack.end(),
                     [&](const engine::Ref<engine::GameObject>& entry) { return entry.Get() == &object; });
}

void UIManager::AutoSetDepthIfBlack(const engine::GameObject& object)
{
  GameUIDontClick* backdrop = GameUIDontClick::instance();
  if (backdrop != nullptr && IsBlack(object)) {
    backdrop->AutoSetDepth();
  }
}

std::vector<std::string> UIManager::ShownPanelNames()
{
  std::vector<std::string> names;
  for (const Registration& entry : allUI) {
    const engine::GameObject* object = entry.object.Get();
    if (object != nullptr && object->activeInHierarchy()) {
      names.push_back(object->Name());
    }
  }
  return names;
}

void UIManager::ResetRegistry()
{
  allUI.clear();
  allBlack.clear();
}
