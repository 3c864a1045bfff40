/*
 * Fills the home panel from the player model and passes button taps on to the other panels.
 * ButtonOpen shows the root and runs Init, which writes the diamond count, puts the pop-up windows
 * away and sets the pose and the reminder button. Renaming runs in two steps that share sentName_:
 * SureChangeName sends the request and keeps the name, and SureChangeNameBack applies it once the
 * reply is accepted. Target panels are looked up at each tap, and a call to one that is not found
 * is skipped.
 */
#include "game/city/Shown.h"
#include "game/city/GameUIHome.h"

#include <optional>
#include <string>

#include "engine/core/Binder.h"
#include "engine/core/MethodTable.h"
#include "game/city/CityRequest.h"
#include "game/city/GameUIBag.h"
#include "game/city/GameUIPhone.h"
#include "game/city/GameUIPicture.h"
#include "game/city/GameUITujian.h"
#include "game/city/MainCity.h"
#include "game/city/PanelLookup.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/screens/GameYTools.h"
#include "game/startup/login/GameUILogin.h"

namespace {

MainCity* City() { return PanelLookup::Find<MainCity>("home", "main city"); }

}  // namespace

void GameUIHome::Bind(engine::Binder& binder)
{
  binder.Reference("zawuObj", zawuObj);
  binder.Reference("zuanshiLabel", zuanshiLabel);
  binder.Reference("setNameObj", setNameObj);
  binder.Reference("mInput", mInput);
  binder.Reference("chifanObj", chifanObj);
  binder.Reference("kanshuObj", kanshuObj);
  binder.Reference("shoushiObj", shoushiObj);
  binder.Reference("xieziObj", xieziObj);
  binder.Reference("lumoName", lumoName);
  binder.Reference("bagTipObj", bagTipObj);
  binder.Reference("bagTipBtn", bagTipBtn);
}

void GameUIHome::Awake()
{
  SetInstance(this);
  gameObject().SetActive(false);
}

void GameUIHome::ButtonOpen()
{
  RootShow(true);
  Init();
}

void GameUIHome::Init()
{
  // A missing label skips only the count; the rest of the refresh still runs.
  if (engine::UILabel* label = zuanshiLabel.Get()) {
    label->text = std::to_string(GameYTools::GetRes(GameY::ResType::Diamond));
  }
  // ButtonClose does not touch these two, so a form left open on an earlier visit has to be hidden
  // here.
  Shown::Set(setNameObj, false);
  Shown::Set(zawuObj, false);
  ShowLumo();
  SetBagTipBtn();
}

// Maps a state to its pose object, for example kanshu to kanshuObj. The state none, or an unbound
// reference, gives nullptr, which ShowLumo takes as no pose to show.
engine::GameObject* GameUIHome::PoseOf(LumoState state) const
{
  switch (state) {
    case LumoState::chifan: return chifanObj.Get();
    case LumoState::kanshu: return kanshuObj.Get();
    case LumoState::xiezi: return xieziObj.Get();
    case LumoState::shoushi: return shoushiObj.Get();
    case LumoState::none: break;
  }
  return nullptr;
}

void GameUIHome::ShowLumo()
{
  // All four are hidden before one is shown, so a change from chifan to kanshu does not leave both
  // visible. Without a player they stay hidden.
  for (const auto* pose : {&chifanObj, &kanshuObj, &shoushiObj, &xieziObj}) {
    Shown::Set(*pose, false);
  }
  if (!NetData::playerData) {
    return;
  }
  if (engine::GameObject* pose = PoseOf(NetData::playerData->lumoState)) {
    pose->SetActive(true);
  }
}

void GameUIHome::SetBagTipBtn()
{
  const PlayerData* player = NetData::playerData.get();
  // The null test must come first, since the other two conditions read the player. Emptiness is
  // judged by entries, so an id kept with a count of 0 would still hold the reminder back.
  const bool show = player != nullptr && player->mBagOutDic.empty() && player->lumoState != LumoState::none;
  Shown::Set(bagTipBtn, show);
}

void GameUIHome::OpenPark()
{
  if (MainCity* city = City()) {
    city->OpenPark();
  }
}

void GameUIHome::OpenShop()
{
  if (MainCity* city = City()) {
    city->OpenShop();
  }
}

void GameUIHome::OpenMenu()
{
  if (MainCity* city = City()) {
    city->OpenMenu();
  }
}

void GameUIHome::OpenInBag()
{
  if (MainCity* city = City()) {
    city->OpenBag();
  }
}

void GameUIHome::OpenPhone()
{
  if (GameUIPhone* phone = PanelLookup::Find<GameUIPhone>("home", "phone")) {
    phone->RefreshData();
  }
}

// Goes straight to the bag's container view, while OpenInBag asks MainCity to open the bag.
void GameUIHome::OpenOutBag()
{
  if (GameUIBag* bag = PanelLookup::Find<GameUIBag>("home", "bag")) {
    bag->OpenOutBag();
  }
}

void GameUIHome::OpenPicture()
{
  if (GameUIPicture* album = PanelLookup::Find<GameUIPicture>("home", "album")) {
    album->ButtonOpen();
  }
  ButtonClose();
}

void GameUIHome::OpenTujian()
{
  if (GameUITujian* book = PanelLookup::Find<GameUITujian>("home", "collection book")) {
    book->ButtonOpen();
  }
  ButtonClose();
}

void GameUIHome::OpenZawu() { Shown::Set(zawuObj, true); }

void GameUIHome::CloseZawu() { Shown::Set(zawuObj, false); }

void GameUIHome::OpenSetName()
{
  // Without a player the form still opens, with whatever text the label had.
  if (engine::UILabel* label = lumoName.Get(); label != nullptr && NetData::playerData) {
    label->text = NetData::playerData->accountData->babyName;
  }
  Shown::Set(setNameObj, true);
}

void GameUIHome::CloseSetObj() { Shown::Set(setNameObj, false); }

void GameUIHome::SureChangeName()
{
  const engine::UIInput* input = mInput.Get();
  const std::string name = input != nullptr ? input->value : std::string();
  // A missing input field counts as an empty name: nothing is sent and the form stays open.
  if (name.empty()) {
    return;
  }
  CityRequest::Send(NetPath::kRenameBaby, eventHandler::Bind(this, &GameUIHome::SureChangeNameBack), {{"name", name}});
  sentName_ = name;
}

// Works from sentName_ and not from the input field, whose text may have changed while the request
// was under way.
void GameUIHome::SureChangeNameBack(const EventArgs& objs)
{
  if (!CityRequest::Accepted(objs, eventHandler::Bind(this, &GameUIHome::SureChangeNameBack))) {
    return;
  }
  // The login snapshot may be absent when the reply arrives; the label is updated and the form
  // closed all the same.
  if (GameUILogin::loginData) {
    GameUILogin::loginData->account->babyName = sentName_;
  }
  if (engine::UILabel* label = lumoName.Get()) {
    label->text = sentName_;
  }
  Shown::Set(setNameObj, false);
}

void GameUIHome::OpenBagTip() { Shown::Set(bagTipObj, true); }

void GameUIHome::CloseBagTip() { Shown::Set(bagTipObj, false); }

const engine::MethodTable& GameUIHome::Methods() const
{
  static const auto table = engine::MethodTable::Of<GameUIHome>({
      {"ButtonOpen", &GameUIHome::ButtonOpen},
      {"ButtonClose", &GameUIHome::ButtonClose},
      {"OpenPark", &GameUIHome::OpenPark},
      {"OpenShop", &GameUIHome::OpenShop},
      {"OpenMenu", &GameUIHome::OpenMenu},
      {"OpenInBag", &GameUIHome::OpenInBag},
      {"OpenPhone", &GameUIHome::OpenPhone},
      {"OpenOutBag", &GameUIHome::OpenOutBag},
      {"OpenPicture", &GameUIHome::OpenPicture},
      {"OpenTujian", &GameUIHome::OpenTujian},
      {"OpenZawu", &GameUIHome::OpenZawu},
      {"CloseZawu", &GameUIHome::CloseZawu},
      {"OpenSetName", &GameUIHome::OpenSetName},
      {"CloseSetObj", &GameUIHome::CloseSetObj},
      {"SureChangeName", &GameUIHome::SureChangeName},
      {"OpenBagTip", &GameUIHome::OpenBagTip},
      {"CloseBagTip", &GameUIHome::CloseBagTip},
  });
  return table;
}
