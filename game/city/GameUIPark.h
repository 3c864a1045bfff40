#pragma once
// The park: the clover field (tile i shows clover i of the player; surplus clovers are not
// shown, surplus tiles stay invisible), the harvest, the settings window, the buttons to the
// other screens, two decorations, and the forced relogin message (iShowRelogin is set while it
// is up, so no second one shows). The harvest reply is bound to this panel object: one that
// does not read fails after the wait panel has closed, a clover id the player lacks is skipped
// and logged, and what applies also updates the login snapshot's clovers. Main thread only.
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
  void OpenShare();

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
