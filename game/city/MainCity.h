#pragma once
// The root panel after the login (object "MainCity"): switches the function screens (home,
// park, shop), starts the music and the start-up tips, shows the help on a device's first
// entry, and polls the pet's travel state: one "/TravelUpdate.php?" after 60 s (0.1 s after a
// pause or RefrshAllData), again after each unchanged reply; each accepted reply's travel record
// goes to the phone (redrawn when shown); a missing reply, a refusal or a change of state ends
// the polling, and a change replaces the login snapshot and asks the park for the relogin
// message. The reply is bound to this panel object; one that does not read
// fails in the handler (the dispatcher absorbs it). Main thread only.
#include <memory>

#include "engine/core/Template.h"
#include "engine/task/Task.h"
#include "game/core/eventHandler.h"
#include "game/model/LoginData.h"
#include "game/ui/framework/UIBase.h"

class PhotoView;

class MainCity : public UIBase<MainCity> {
public:
  static constexpr const char* kMusic = "bgm01";
  static constexpr float kRefreshSeconds = 60.0f;
  static constexpr float kRefreshSoonSeconds = 0.1f;

  // The photo view's template (the template's "photoView"), cloned by the album's cells and
  // its enlarged view; none (logged) when the template names none.
  std::shared_ptr<const engine::Template> photoView;
  // Set on log-out; nothing reads it.
  bool iLoginAgain = false;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  // A photo view made from the main city's template under `parent` (at its origin, scale one);
  // none without a main city (logged), a template or a PhotoView on what it makes (nothing left).
  static PhotoView* MakePhotoView(engine::GameObject& parent);

  void ButtonOpen() override;
  void ButtonClose() override { RootShow(false); }
  void ClearData() override {}
  void OpenHome();
  void OpenPark();
  void OpenShop();
  void OpenBag();
  void CloseFunctionPanel();
  void ButtonSet() { CloseFunctionPanel(); }
  void OpenMenu() {}
  void BackLogin();
  void LogoutCallBack();
  void ApplicationPauseBack();
  void RefrshAllData();
  void RefreshDataBack(const EventArgs& objs);

  const engine::MethodTable& Methods() const override;

private:
  // Stops the panel's tasks and starts one poll after `firstWait` engine seconds.
  void RestartRefresh(float firstWait);
  engine::Task RefreshData(float firstWait);
};
