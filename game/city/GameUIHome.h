#pragma once
// The pet's home: the diamond count, the pet in the pose the player model chose while it is
// at home (none while it travels), the sundries sub-panel, the travel-bag reminder, the
// rename form, and the buttons to the other screens. Every opening refreshes it from the
// player model (NetData::playerData); without a player it shows nothing of the pet.
//
// The rename reply is bound to this panel object. It applies the name that was sent, to the
// login snapshot's account, which is the player model's account after a login, so the new
// name shows everywhere. A refusal shows the server's message and keeps the form open.
// Main thread only.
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
