#pragma once
// The calls the main city, the home and the park make into screens that are not part of
// the client yet (shop, bag, phone, album, collection book, mail, start-up tips, share
// panel). Each logs that its screen is not built yet and does nothing else, so the rest of
// the city runs and its buttons stay harmless. When a screen arrives, its calls here are
// replaced by direct calls and this file shrinks. Main thread only.
#include <optional>

#include "game/model/Travel.h"

class PlannedScreens {
public:
  // GameUIShop.ButtonOpen, GameUIShop.ButtonClose.
  static void ShopButtonOpen();
  static void ShopButtonClose();
  // FBPanel.ButtonClose.
  static void FBPanelButtonClose();
  // GameUIBag.OpenBagIn (the inventory list), GameUIBag.OpenOutBag (travel bag and desk).
  static void OpenBagIn();
  static void OpenOutBag();
  // GameUIPhone.RefreshData: fetch the travel state, then open the phone.
  static void PhoneRefreshData();
  // GameUIPhone.travel = `travel`; then, when the phone is shown, GameUIPhone.SetStartEndPos.
  static void PhoneTravel(const std::optional<Travel>& travel);
  // GameUIPicture.ButtonOpen, GameUITujian.ButtonOpen, GameUIEmail.ButtonOpen.
  static void PictureButtonOpen();
  static void TujianButtonOpen();
  static void EmailButtonOpen();
  // ShowTipsPanel.Show.
  static void ShowTipsPanelShow();
};
