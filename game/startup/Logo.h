#pragma once
// The start-up gate on "UI Root": creates the start-up panels five per frame and opens
// the login scene, once, when the version step, the SDK's initialisation, its update
// answer, the bundle manifest and every panel are ready. Starts disabled; the language
// task enables it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/core/EventDispatcher.h"

class Logo : public engine::Component {
public:
  static inline bool sdkInitOK = false;
  static inline bool manifestLoadOK = false;
  static inline bool isCheckUpdate = false;

  bool xmlOK = false;
  bool mapOK = true;
  bool uiOK = false;
  bool isAllOK = false;
  std::vector<std::shared_ptr<const engine::Template>> AllUI;
  std::vector<std::string> tempN;
  std::size_t index = 0;

  static void OnSdkInitFinish() { sdkInitOK = true; }
  void VersionOK(const EventArgs& objs);
  void CreateUI();
  void LoginLoad();

  void Awake() override;
  void Update() override;
  void Bind(engine::Binder& binder) override;

private:
  void CheckGate();
};
