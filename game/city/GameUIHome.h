#pragma once
// The pet's home: the diamond count, the pet's pose at home (none while it travels), the
// sundries, the travel-bag reminder, the rename form and the buttons to the other screens,
// refreshed from the player model at every opening. The rename reply is bound to this panel;
// a success puts the name that was sent into the login snapshot's account (the player model's
// own after a login), a refusal shows the server's message and keeps the form. Main thread only.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "game/core/eventHandler.h"
#include "game/model/LumoState.h"
#include "game/ui/framework/UIBase.h"

class GameUIHome : public UIBase<GameUIHome> {
public:
  engine::Ref<engine::GameObject> zawuObj;
  engine::Ref<engine::UILabel> zuanshiLabel;
  engine::Ref<engine::GameObject> setNameObj;
  engine::Ref<engine::UIInput> mInput;
  // The pet's four poses at home.
  engine::Ref<engine::GameObject> chifanObj;
  engine::Ref<engine::GameObject> kanshuObj;
  engine::Ref<engine::GameObject> shoushiObj;
  engine::Ref<engine::GameObject> xieziObj;
  engine::Ref<engine::UILabel> lumoName;
  engine::Ref<engine::GameObject> bagTipObj;
  engine::Ref<engine::GameObject> bagTipBtn;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void ButtonOpen() override;
  void ButtonClose() override { RootShow(false); }
  void ClearData() override {}

  void OpenPark();
  void OpenShop();
  void OpenMenu();
  void OpenInBag();
  void OpenPhone();
  void OpenOutBag();
  void OpenPicture();
  void OpenTujian();
  void OpenZawu();
  void CloseZawu();
  void OpenSetName();
  void CloseSetObj();
  void SureChangeName();
  void SureChangeNameBack(const EventArgs& objs);
  void OpenBagTip();
  void CloseBagTip();
  // Shows the reminder button exactly when the travel bag is empty and the pet is at home.
  void SetBagTipBtn();

  const engine::MethodTable& Methods() const override;

private:
  void Init();
  void ShowLumo();
  engine::GameObject* PoseOf(LumoState state) const;

  // The name of the rename request in flight.
  std::string sentName_;
};
