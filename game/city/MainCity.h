#pragma once
// The root panel of the game after the login (object "MainCity"): it switches between the
// function screens (home, park, shop), starts the music and the start-up tips, shows the
// help on a device's first entry, and polls the pet's travel state. The poll is one task of
// this panel: one "/TravelUpdate.php?" after a wait (60 s from an entry or an unchanged
// reply, 0.1 s after the application comes back or RefrshAllData), and no more after a
// missing reply, a refusal or a change of the travel state, which replaces the login
// panel's snapshot and asks the park for the forced relogin message.
//
// Stopping the panel's tasks abandons a wait in progress; a request already sent still
// delivers its reply to RefreshDataBack, which is bound to this panel object (a reply that
// arrives once it is gone reaches nobody). A reply that does not read fails in the handler
// and is absorbed by the dispatcher with its head tip; the poll then ends as for a refusal.
// Main thread only.
#include <memory>

#include "engine/core/Template.h"
#include "engine/task/Task.h"
#include "game/core/eventHandler.h"
#include "game/model/LoginData.h"
#include "game/ui/framework/UIBase.h"

class MainCity : public UIBase<MainCity> {
public:
  static constexpr const char* kPhotoViewTemplate = "layouts/PhotoView";
  static constexpr const char* kMusic = "bgm01";
  static constexpr float kRefreshSeconds = 60.0f;
  static constexpr float kRefreshSoonSeconds = 0.1f;

  // The photo view's template, cloned by the album; none while the package lacks it.
  std::shared_ptr<const engine::Template> photoView;
  // Set on log-out; nothing reads it.
  bool iLoginAgain = false;

  void Awake() override;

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
  // The travel state changed: the reply becomes the snapshot, keeping the old snapshot's
  // clovers and diamondAdd.
  static void TakeNewLoginData(std::shared_ptr<LoginData> reply);
};
