#pragma once
// The panel registry and the UI message events. RefreshUI opens the panels of a game
// state and closes the others (the wait panel "ConnectPanel" keeps its state). The
// registry keeps every panel in registration order for the life of the process; a panel
// whose object has been destroyed is skipped.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/GameState.h"
#include "game/core/ManagerBase.h"
#include "game/ui/framework/UIInterface.h"

class UIManager : public ManagerBase<UIManager> {
public:
  enum class MessageInfo : int { PopInfo = 0, UpdateRes = 1, Chat = 2, HeadInfo = 3, PlayerInfo = 4 };

  struct Registration {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Component> component;
    UIInterface* panel;
  };

  std::vector<UIInterface*> reConnectSaveUI;
  std::vector<UIInterface*> noReConnectUI;
  int battleResultState = 0;
  std::vector<std::string> LoginOpen{"LoginPanel"};
  std::vector<std::string> LoadOpen{"LoadPanel"};
  std::vector<std::string> MainOpen{"MainCity"};
  std::vector<std::string> BattleOpen;
  std::vector<std::string> UnionOpen;

  static inline std::vector<Registration> allUI;
  static inline std::vector<engine::Ref<engine::GameObject>> allBlack;

  GameState saveState = GameState::None;
  std::vector<engine::Ref<engine::GameObject>> saveUI;
  std::vector<engine::Ref<engine::GameObject>> hideUI;
  std::vector<std::string> saveMaskUI;

  void RefreshUI(GameState state);
  void UIShow();

  using EventDispatcher::AddEvent;
  using EventDispatcher::DoEvent;
  using EventDispatcher::RemoveEvent;
  void AddEvent(MessageInfo id, const eventHandler& handle);
  void RemoveEvent(MessageInfo id, const eventHandler& eh);
  void DoEvent(MessageInfo id, const EventArgs& objs);

  // Registry operations used by UIBase. Registering an object twice throws.
  static void Register(engine::GameObject& object, UIInterface& panel);
  static void SetBlack(engine::GameObject& object, bool wanted);
  static bool IsBlack(const engine::GameObject& object);
  static void AutoSetDepthIfBlack(const engine::GameObject& object);
  // The registered panels whose objects are shown, in registration order.
  static std::vector<std::string> ShownPanelNames();
  // Forgets every registration (tests).
  static void ResetRegistry();
};
