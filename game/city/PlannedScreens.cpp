/*
 * Sends each call to one helper that writes the target's name to the debug log and returns.
 * Nothing is kept between calls, so their order does not matter and a button may be tapped any
 * number of times.
 */
#include "game/city/PlannedScreens.h"

#include <string>

#include "game/core/Debuger.h"

namespace {

void NotBuilt(const char* call) { Debuger::Log(std::string(call) + ": not built yet"); }

}  // namespace

void PlannedScreens::ShopButtonOpen() { NotBuilt("GameUIShop.ButtonOpen"); }

void PlannedScreens::ShopButtonClose() { NotBuilt("GameUIShop.ButtonClose"); }

void PlannedScreens::FBPanelButtonClose() { NotBuilt("FBPanel.ButtonClose"); }

void PlannedScreens::OpenBagIn() { NotBuilt("GameUIBag.OpenBagIn"); }

void PlannedScreens::OpenOutBag() { NotBuilt("GameUIBag.OpenOutBag"); }

void PlannedScreens::PhoneRefreshData() { NotBuilt("GameUIPhone.RefreshData"); }

// The travel is dropped, neither stored nor logged, so it cannot be read back from here.
void PlannedScreens::PhoneTravel(const std::optional<Travel>& /*travel*/) { NotBuilt("GameUIPhone.travel"); }

void PlannedScreens::PictureButtonOpen() { NotBuilt("GameUIPicture.ButtonOpen"); }

void PlannedScreens::TujianButtonOpen() { NotBuilt("GameUITujian.ButtonOpen"); }

void PlannedScreens::EmailButtonOpen() { NotBuilt("GameUIEmail.ButtonOpen"); }

void PlannedScreens::ShowTipsPanelShow() { NotBuilt("ShowTipsPanel.Show"); }
