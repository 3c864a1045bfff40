#pragma once
// The park, the first screen after entering the main city: the clover field (the tiles of
// farmList show the player's clovers in order; surplus clovers are not shown, surplus tiles
// stay invisible), the harvest request, the settings window (music and sound volume, the
// account id, help, log-out), the buttons to the other screens, two decorations, and the
// forced relogin message shown when the pet's travel state changed.
//
// farmStr holds the ids collected since the last harvest request, in collection order.
// iShowRelogin is set from the relogin message until its confirmation: while it is set no
// second message is shown. The harvest reply is bound to this panel object; a reply that
// does not read fails in the handler (the dispatcher absorbs it) after the wait panel has
// closed, and a clover id the player does not hold is skipped with a log line. An applied
// harvest also updates the login snapshot's clovers, so a reload after a travel change
// starts from the clovers as they are. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "game/city/FarmDataJson.h"
#include "game/city/ZhuziAnimat.h"
#include "game/core/eventHandler.h"
#include "game/ui/framework/UIBase.h"

class GameUIPark : public UIBase<GameUIPark> {
public:
  static constexpr int kReLoginCameHome = 1;
  static constexpr int kReLoginLeft = 2;
  static constexpr const char* kReLoginTitle = "温馨提示";
  static constexpr const char* kLeftText = "{0}外出旅行了";
  static constexpr const char* kCameHomeText = "{0}好像已经回家了";
  static constexpr float kDecorationPause = 0.1f;

  std::vector<engine::Ref<ZhuziAnimat>> farmList;
  std::vector<int> farmStr;
  engine::Ref<engine::UILabel> zuanshiLabel;
  engine::Ref<engine::UILabel> userIdLabel;
  // Music and sound volume.
  engine::Ref<engine::UISlider> slider1;
  engine::Ref<engine::UISlider> slider2;
  engine::Ref<engine::GameObject> setObj;
  bool iShowRelogin = false;
  engine::Ref<engine::GameObject> friendObj;
  engine::Ref<engine::GameObject> friendParent;
  engine::Ref<engine::Animator> woniu;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void ButtonOpen() override;
  void ButtonClose() override { RootShow(false); }
  void ClearData() override {}
  void RefreshFarm();
  void SendFarm();
  void ReseveFarm(const EventArgs& objs);
  void SetReLogin(int state);
  void ReConnect();
  void InitSet();
  void CloseSet();
  void SliderChange1(float v);
  void SliderChange2(float v);
  void ClickTeach();
  void LoginOut();
  void OpenReLogin() { LoginOut(); }
  void OpenHome();
  void OpenShop();
  void OpenPhone();
  void OpenOutBag();
  void OpenEmail();

  const engine::MethodTable& Methods() const override;

private:
  void RefreshDiamond();
  void LoadVolumes();
  engine::Task Decorate();
  // The clover with that id in the player's list and in the login snapshot.
  void ApplyClover(const FarmData& change);

  // The template's farmList: paths of the tiles under the panel, resolved when it awakes.
  std::vector<std::string> farmPaths_;
};
