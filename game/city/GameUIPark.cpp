/*
 * Runs the park panel: the clover field, the harvest exchange, the volume settings and the ways to
 * other screens. Awake resolves the tile paths that Bind stored and hooks up the sliders, and
 * ButtonOpen then refreshes everything shown. SendFarm sends the ids gathered in farmStr, and
 * ReseveFarm writes the reply into the player model and the login snapshot before it redraws the
 * tiles concerned. Tiles and clovers are paired by index alone, so the order of farmList must
 * follow the order of the player's clovers. SetReLogin and ReConnect handle the forced reload
 * between them.
 */
#include "game/city/Shown.h"
#include "game/city/GameUIPark.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Binder.h"
#include "engine/core/MethodTable.h"
#include "engine/task/Wait.h"
#include "game/city/CityRequest.h"
#include "game/city/FBPanel.h"
#include "game/city/GameUIBag.h"
#include "game/city/GameUIEmail.h"
#include "game/city/GameUIHelp.h"
#include "game/city/GameUIPhone.h"
#include "game/city/MainCity.h"
#include "game/city/PanelLookup.h"
#include "game/core/AudioManager.h"
#include "game/core/Debuger.h"
#include "game/core/SaveManager.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/screens/GameYTools.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

MainCity* City() { return PanelLookup::Find<MainCity>("park", "main city"); }

std::string JoinIds(const std::vector<int>& ids)
{
  // The comma goes in front of each id except the first: 3, 7 and 12 become "3,7,12", and an empty
  // list gives an empty string.
  std::string text;
  for (const int id : ids) {
    text += (text.empty() ? "" : ",") + std::to_string(id);
  }
  return text;
}

// The clover with that id in a list, or nullptr.
FarmData* CloverIn(std::vector<FarmData>& clovers, int id)
{
  // The result points into the vector itself, so it holds only until the list is resized. With
  // duplicate ids the first one wins.
  const auto it = std::find_if(clovers.begin(), clovers.end(), [id](const FarmData& c) { return c.id == id; });
  return it == clovers.end() ? nullptr : &*it;
}

}  // namespace

void GameUIPark::Bind(engine::Binder& binder)
{
  binder.Value("farmList", farmPaths_);
  binder.Reference("zuanshiLabel", zuanshiLabel);
  binder.Reference("userIdLabel", userIdLabel);
  binder.Reference("slider1", slider1);
  binder.Reference("slider2", slider2);
  binder.Reference("setObj", setObj);
  binder.Reference("friendObj", friendObj);
  binder.Reference("friendParent", friendParent);
  binder.Reference("woniu", woniu);
}

void GameUIPark::Awake()
{
  SetInstance(this);
  // Reads farmPaths_, so Bind must have run before. A path without a clover tile leaves no gap: if
  // the second of three fails, the third tile gets index 1 and shows the player's second clover.
  farmList.clear();
  for (const std::string& path : farmPaths_) {
    engine::GameObject* tile = gameObject().FindChild(path);
    ZhuziAnimat* clover = tile != nullptr ? tile->GetComponent<ZhuziAnimat>() : nullptr;
    if (clover == nullptr) {
      Debuger::LogError("park: no clover tile at " + path);
      continue;
    }
    farmList.emplace_back(clover);
  }
  // The slider listeners hold a Ref and test it on each call, so a slider that outlives the panel
  // does not call into a destroyed object.
  const engine::Ref<GameUIPark> self(this);
  if (engine::UISlider* music = slider1.Get()) {
    music->AddListener([self](float v) {
      if (GameUIPark* park = self.Get()) {
        park->SliderChange1(v);
      }
    });
  }
  if (engine::UISlider* sound = slider2.Get()) {
    sound->AddListener([self](float v) {
      if (GameUIPark* park = self.Get()) {
        park->SliderChange2(v);
      }
    });
  }
  gameObject().SetActive(false);
}

void GameUIPark::ButtonOpen()
{
  RootShow(true);
  RefreshFarm();
  RefreshDiamond();
  // Reopening within the pause would otherwise leave two runs of Decorate switching the same
  // animator.
  StopCoroutine("Decorate");
  StartCoroutine(Decorate(), "Decorate");
  Shown::Set(setObj, false);
  LoadVolumes();
}

void GameUIPark::RefreshFarm()
{
  if (!NetData::playerData) {
    return;
  }
  const std::vector<FarmData>& clovers = NetData::playerData->mFarmDataList;
  // Bounds the loop by the shorter list: with 5 clovers and 3 tiles, tiles 0 to 2 are filled; with
  // 3 clovers and 5 tiles, tiles 3 and 4 are not touched.
  const std::size_t shown = std::min(clovers.size(), farmList.size());
  for (std::size_t i = 0; i < shown; ++i) {
    if (ZhuziAnimat* tile = farmList[i].Get()) {
      tile->Init(clovers[i]);
    }
  }
}

void GameUIPark::RefreshDiamond()
{
  if (engine::UILabel* label = zuanshiLabel.Get()) {
    label->text = std::to_string(GameYTools::GetRes(GameY::ResType::Diamond));
  }
}

engine::Task GameUIPark::Decorate()
{
  // Off and on again: the snail's animation starts over.
  if (engine::Animator* snail = woniu.Get()) {
    snail->SetEnabled(false);
  }
  co_await engine::WaitSeconds(kDecorationPause);
  // Fetched again, because the animator may have gone during the pause.
  if (engine::Animator* snail = woniu.Get()) {
    snail->SetEnabled(true);
  }
  engine::GameObject* decoration = friendObj.Get();
  engine::GameObject* place = friendParent.Get();
  // The move happens once; on later openings the parent already matches. Position and scale are
  // set after the move because they are relative to the new parent.
  if (decoration != nullptr && place != nullptr && decoration->Parent() != place) {
    decoration->SetParent(place);
    decoration->transform().localPosition = {};
    decoration->transform().localScale = {1, 1, 1};
  }
}

void GameUIPark::LoadVolumes()
{
  // Filled without telling the sliders' listeners, then applied: a stored value equal to the
  // slider's own would tell nobody.
  const float music = SaveManager::LoadFloat("music1");
  const float sound = SaveManager::LoadFloat("music2");
  if (engine::UISlider* slider = slider1.Get()) {
    slider->SetValue(music, false);
  }
  // Applied outside the slider check, so the stored volume reaches the audio even when the slider
  // is missing.
  SliderChange1(music);
  if (engine::UISlider* slider = slider2.Get()) {
    slider->SetValue(sound, false);
  }
  SliderChange2(sound);
}

void GameUIPark::SendFarm()
{
  CityRequest::Send(NetPath::kFarmGetReward, eventHandler::Bind(this, &GameUIPark::ReseveFarm),
                    {{"farmIds", JoinIds(farmStr)}});
  // The ids are already copied into the request text, so the list can be emptied at once and the
  // next harvest starts from nothing, without waiting for the reply.
  farmStr.clear();
}

void GameUIPark::ReseveFarm(const EventArgs& objs)
{
  const std::optional<FarmDataJson> reply =
      CityRequest::Receive<FarmDataJson>(objs, eventHandler::Bind(this, &GameUIPark::ReseveFarm), "FarmDataJson");
  if (!reply) {
    return;
  }
  // The player can be gone by the time the reply comes, and both the loop and ApplyClover use the
  // model without testing it again.
  if (!NetData::playerData) {
    Debuger::Log("park: a harvest reply after the log-out is dropped");
    return;
  }
  for (const FarmData& change : reply->farm_change) {
    std::vector<FarmData>& clovers = NetData::playerData->mFarmDataList;
    FarmData* clover = CloverIn(clovers, change.id);
    if (clover == nullptr) {
      Debuger::LogError("park: the harvest reply names clover " + std::to_string(change.id) +
                        ", which the player does not hold");
      continue;
    }
    ApplyClover(change);
    // ApplyClover writes fields in place and does not resize the list, so the pointer is still
    // good. Its distance from the start is the tile index: the third clover gives 2. A clover
    // beyond the last tile is updated but not drawn.
    const std::size_t index = static_cast<std::size_t>(clover - clovers.data());
    if (index < farmList.size()) {
      if (ZhuziAnimat* tile = farmList[index].Get()) {
        tile->Init(*clover);
      }
    }
    NetData::playerData->resNum[GameY::ResType::Diamond] = reply->now_diamond;
    RefreshDiamond();
  }
}

// Needs a player; the login snapshot may be absent and is then passed over. Only level and
// farm_time are taken from the change, and the other fields of the stored clover stay as they
// were.
void GameUIPark::ApplyClover(const FarmData& change)
{
  for (std::vector<FarmData>* clovers :
       {&NetData::playerData->mFarmDataList, GameUILogin::loginData ? &GameUILogin::loginData->farm : nullptr}) {
    if (FarmData* clover = clovers != nullptr ? CloverIn(*clovers, change.id) : nullptr) {
      clover->level = change.level;
      clover->farm_time = change.farm_time;
    }
  }
}

void GameUIPark::SetReLogin(int state)
{
  // Only the two known states raise the message; with any other value the flag and the screen stay
  // as they are.
  if (state != kReLoginCameHome && state != kReLoginLeft) {
    return;
  }
  iShowRelogin = true;
  const std::string name = GameUILogin::loginData ? GameUILogin::loginData->account->babyName : std::string();
  // The pet's name fills the {0} of the chosen text: state 2 takes kLeftText, state 1
  // kCameHomeText. Without a login snapshot the name is empty.
  const std::string text = GameYTools::Format(state == kReLoginLeft ? kLeftText : kCameHomeText, {name});
  ShowMessage* message = PanelLookup::Find<ShowMessage>("park", "message box");
  if (message == nullptr) {
    return;
  }
  message->ShowFouce(kReLoginTitle, text, [self = engine::Ref<GameUIPark>(this)] {
    if (GameUIPark* park = self.Get()) {
      park->ReConnect();
    }
  });
}

void GameUIPark::ReConnect()
{
  // Cleared before the reload starts, so a state reported from then on can raise a message again.
  iShowRelogin = false;
  if (GameUILogin* login = PanelLookup::Find<GameUILogin>("park", "login")) {
    login->ReLoadData();
  }
}

void GameUIPark::InitSet()
{
  if (engine::UILabel* label = userIdLabel.Get(); label != nullptr && NetData::playerData) {
    label->text = NetData::playerData->accountData->id;
  }
  // The sliders take the stored values before the window appears.
  LoadVolumes();
  Shown::Set(setObj, true);
}

// The one place here that stores the volumes. Dragging a slider takes effect at once but is not
// saved, so the next ButtonOpen or InitSet would return to the last stored values. The keys must
// match those in LoadVolumes, where "music2" is the sound volume.
void GameUIPark::CloseSet()
{
  if (const engine::UISlider* music = slider1.Get()) {
    SaveManager::Save("music1", music->Value());
  }
  if (const engine::UISlider* sound = slider2.Get()) {
    SaveManager::Save("music2", sound->Value());
  }
  Shown::Set(setObj, false);
}

void GameUIPark::SliderChange1(float v)
{
  // The sound switch still silences the music, whatever the slider says.
  if (AudioManager* audio = AudioManager::instance()) {
    audio->Music().SetVolume(AudioManager::AudioOpen ? v : 0.0f);
  }
}

void GameUIPark::SliderChange2(float v)
{
  if (AudioManager* audio = AudioManager::instance()) {
    audio->volume = v;
  }
}

void GameUIPark::ClickTeach()
{
  if (GameUIHelp* help = PanelLookup::Find<GameUIHelp>("park", "help")) {
    help->ButtonOpen();
  }
}

void GameUIPark::LoginOut()
{
  if (MainCity* city = City()) {
    city->BackLogin();
  }
}

void GameUIPark::OpenHome()
{
  if (MainCity* city = City()) {
    city->OpenHome();
  }
}

void GameUIPark::OpenShop()
{
  if (MainCity* city = City()) {
    city->OpenShop();
  }
}

void GameUIPark::OpenPhone()
{
  if (GameUIPhone* phone = PanelLookup::Find<GameUIPhone>("park", "phone")) {
    phone->RefreshData();
  }
}

// Opens the bag's plain inventory list, unlike the home's method of the same name, which opens the
// container view.
void GameUIPark::OpenOutBag()
{
  if (GameUIBag* bag = PanelLookup::Find<GameUIBag>("park", "bag")) {
    bag->OpenBagIn();
  }
}

void GameUIPark::OpenEmail()
{
  if (GameUIEmail* mail = PanelLookup::Find<GameUIEmail>("park", "mail")) {
    mail->ButtonOpen();
  }
}

void GameUIPark::OpenShare()
{
  if (FBPanel* share = PanelLookup::Find<FBPanel>("park", "share")) {
    share->ButtonOpen();
  }
}

const engine::MethodTable& GameUIPark::Methods() const
{
  // OpenReLogin has its own entry although it only runs LoginOut, so both names lead back to the
  // login through MainCity.
  static const auto table = engine::MethodTable::Of<GameUIPark>({
      {"ButtonOpen", &GameUIPark::ButtonOpen},
      {"ButtonClose", &GameUIPark::ButtonClose},
      {"RefreshFarm", &GameUIPark::RefreshFarm},
      {"ReConnect", &GameUIPark::ReConnect},
      {"InitSet", &GameUIPark::InitSet},
      {"CloseSet", &GameUIPark::CloseSet},
      {"ClickTeach", &GameUIPark::ClickTeach},
      {"LoginOut", &GameUIPark::LoginOut},
      {"OpenReLogin", &GameUIPark::OpenReLogin},
      {"OpenHome", &GameUIPark::OpenHome},
      {"OpenShop", &GameUIPark::OpenShop},
      {"OpenPhone", &GameUIPark::OpenPhone},
      {"OpenOutBag", &GameUIPark::OpenOutBag},
      {"OpenEmail", &GameUIPark::OpenEmail},
      {"OpenShare", &GameUIPark::OpenShare},
  });
  return table;
}
