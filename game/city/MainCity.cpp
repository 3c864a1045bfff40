/*
 * Switches the city's screens and watches for a change of the pet's travel state. The poll is a
 * chain of single requests: RestartRefresh starts RefreshData, which waits and sends, and
 * RefreshDataBack compares the reply with the player model, then either restarts the wait or hands
 * the reply to TravelChange. Other panels are looked up at each use, so a missing one costs just
 * its own step.
 */
#include "game/city/MainCity.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/MethodTable.h"
#include "engine/task/Wait.h"
#include "game/city/CityRequest.h"
#include "game/city/FBPanel.h"
#include "game/city/GameUIBag.h"
#include "game/city/GameUIHelp.h"
#include "game/city/GameUIHome.h"
#include "game/city/GameUIPark.h"
#include "game/city/GameUIPhone.h"
#include "game/city/GameUIShop.h"
#include "game/city/PanelLookup.h"
#include "game/city/PhotoView.h"
#include "game/city/ShowTipsPanel.h"
#include "game/city/TravelChange.h"
#include "game/core/AudioManager.h"
#include "game/core/Debuger.h"
#include "game/core/GameControl.h"
#include "game/core/SaveManager.h"
#include "game/model/LoginData.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/net/NetWorkManager.h"
#include "game/startup/SDKManager.h"

void MainCity::Bind(engine::Binder& binder)
{
  binder.FirstTemplate("photoView", photoView);
}

void MainCity::Awake()
{
  SetInstance(this);
  if (photoView == nullptr) {
    Debuger::LogError("main city: its template names no photo view; the album draws no postcards");
  }
  gameObject().SetActive(false);
}

PhotoView* MainCity::MakePhotoView(engine::GameObject& parent)
{
  const MainCity* city = PanelLookup::Find<MainCity>("photo view", "main city");
  const engine::Template* view = city != nullptr ? city->photoView.get() : nullptr;
  engine::GameObject* made = view != nullptr ? view->Instantiate(&parent) : nullptr;
  PhotoView* photo = made != nullptr ? made->GetComponent<PhotoView>() : nullptr;
  if (photo == nullptr) {
    engine::Destroy(made);
    return nullptr;
  }
  made->transform().localPosition = {0, 0, 0};
  made->transform().localScale = {1, 1, 1};
  return photo;
}

void MainCity::ButtonOpen()
{
  RootShow(true);
  if (AudioManager* audio = AudioManager::instance()) {
    audio->PlayNibMusic(kMusic);
  }
  // "music1" stands for the pair: if it is absent both values are written as 1.0, otherwise
  // neither is touched and stored settings survive.
  if (!SaveManager::ContainFloat("music1")) {
    SaveManager::Save("music1", 1.0f);
    SaveManager::Save("music2", 1.0f);
  }
  // A reload opens the city twice: at once, on a model the tables have not completed yet
  // (no items, the pet away whatever the account says), and again once they are loaded.
  // The tips consume what they tell, so only the complete model may be told of.
  if (NetData::playerData && NetData::playerData->tablesApplied) {
    if (ShowTipsPanel* tips = PanelLookup::Find<ShowTipsPanel>("main city", "start-up tips")) {
      tips->Show();
    }
  }
  OpenPark();
  // Replaces a wait left from an earlier opening, so opening the city twice does not leave two
  // waits running.
  RestartRefresh(kRefreshSeconds);
  if (!SaveManager::ContainInt("teach")) {
    SaveManager::Save("teach", 1);
    // Once per device: kept now, not only when the process ends.
    SaveManager::Flush();
    if (GameUIHelp* help = PanelLookup::Find<GameUIHelp>("main city", "help")) {
      help->ButtonOpen();
    }
  }
}

void MainCity::OpenHome()
{
  // Has to come before the opening: CloseFunctionPanel closes the home as well, so the other order
  // would hide the screen just shown. The park and the shop follow the same order.
  CloseFunctionPanel();
  if (GameUIHome* home = PanelLookup::Find<GameUIHome>("main city", "home")) {
    home->ButtonOpen();
  }
}

void MainCity::OpenPark()
{
  CloseFunctionPanel();
  if (GameUIPark* park = PanelLookup::Find<GameUIPark>("main city", "park")) {
    park->ButtonOpen();
  }
}

void MainCity::OpenShop()
{
  CloseFunctionPanel();
  if (GameUIShop* shop = PanelLookup::Find<GameUIShop>("main city", "shop")) {
    shop->ButtonOpen();
  }
}

void MainCity::OpenBag()
{
  // The bag opens over the current screen, hence no CloseFunctionPanel here.
  if (GameUIBag* bag = PanelLookup::Find<GameUIBag>("main city", "bag")) {
    bag->OpenBagIn();
  }
}

void MainCity::CloseFunctionPanel()
{
  // Each panel is closed without asking whether it is open, and one that is not found does not
  // keep the others from closing.
  if (FBPanel* share = PanelLookup::Find<FBPanel>("main city", "share")) {
    share->ButtonClose();
  }
  if (GameUIHome* home = PanelLookup::Find<GameUIHome>("main city", "home")) {
    home->ButtonClose();
  }
  if (GameUIPark* park = PanelLookup::Find<GameUIPark>("main city", "park")) {
    park->ButtonClose();
  }
  if (GameUIShop* shop = PanelLookup::Find<GameUIShop>("main city", "shop")) {
    shop->ButtonClose();
  }
}

void MainCity::BackLogin()
{
  // Just asks the SDK to log out; the poll, the connection and the player model are dropped in
  // LogoutCallBack.
  if (SDKManager* sdk = SDKManager::instance()) {
    sdk->LogOut();
  }
}

void MainCity::LogoutCallBack()
{
  iLoginAgain = true;
  // No poll may start for a player who is gone.
  StopAllCoroutines();
  if (NetWorkManager* network = NetWorkManager::instance()) {
    network->DisConnect(NetWorkManager::kDisconnectLogout);
  }
  // From here on a late travel reply finds no player, so RefreshDataBack neither compares it nor
  // starts another wait.
  NetData::playerData = nullptr;
  if (GameControl::instance) {
    GameControl::instance->LoadScene("", {"Login"});
  }
}

void MainCity::ApplicationPauseBack()
{
  // RestartRefresh does not check whether the city is shown, so the check is made here; a hidden
  // city gets no new poll after a pause.
  if (IsShow()) {
    RestartRefresh(kRefreshSoonSeconds);
  }
}

// Unlike ApplicationPauseBack, this starts a poll even while the city is hidden.
void MainCity::RefrshAllData() { RestartRefresh(kRefreshSoonSeconds); }

void MainCity::RestartRefresh(float firstWait)
{
  // Ends all coroutines of this panel, not just the poll: any other task started on MainCity would
  // be stopped by each restart.
  StopAllCoroutines();
  StartCoroutine(RefreshData(firstWait), "RefreshData");
}

// One round of the poll, which ends once the request is sent. The next 60 s are counted from the
// arrival of an unchanged reply, so requests lie 60 s plus the answering time apart.
engine::Task MainCity::RefreshData(float firstWait)
{
  co_await engine::WaitSeconds(firstWait);
  // Without a player this throws, and no handler is left registered.
  CityRequest::Send(NetPath::kTravelUpdate, eventHandler::Bind(this, &MainCity::RefreshDataBack), {},
                    CityRequest::Wait::None);
}

void MainCity::RefreshDataBack(const EventArgs& objs)
{
  // No reply, or a refusal: the poll ends.
  std::optional<LoginData> accepted = CityRequest::Receive<LoginData>(
      objs, eventHandler::Bind(this, &MainCity::RefreshDataBack), "LoginData", CityRequest::Wait::None);
  if (!accepted) {
    return;
  }
  // Moves the content out of `accepted`; from here on use `reply`.
  auto reply = std::make_shared<LoginData>(std::move(*accepted));
  const std::string replyState = reply->account->inTravel;
  if (GameUIPhone* phone = PanelLookup::Find<GameUIPhone>("main city", "phone")) {
    // Any state but "1" clears the phone's travel record. This stands before the player check and
    // the comparison, so the phone also follows a reply that ends the polling.
    phone->travel = replyState == "1" ? reply->travel : std::nullopt;
    if (phone->IsShow()) {
      phone->SetStartEndPos();
    }
  }
  if (!NetData::playerData) {
    Debuger::Log("main city: a travel reply after the log-out is dropped");
    return;
  }
  // A copy, because a change replaces the login snapshot that holds the original, while Take is
  // still given the old state.
  const std::string modelState = NetData::playerData->accountData->inTravel;
  // With "1" on both sides the next 60 s wait begins; with "1" on one side only, control goes on
  // to Take and no wait is started.
  if (replyState == modelState) {
    RestartRefresh(kRefreshSeconds);
    return;
  }
  // The polling ends here; the reload the park's message leads to opens the city again.
  TravelChange::Take(std::move(reply), modelState, "main city");
}

const engine::MethodTable& MainCity::Methods() const
{
  static const auto table = engine::MethodTable::Of<MainCity>({
      {"ButtonOpen", &MainCity::ButtonOpen},
      {"ButtonClose", &MainCity::ButtonClose},
      {"OpenHome", &MainCity::OpenHome},
      {"OpenPark", &MainCity::OpenPark},
      {"OpenShop", &MainCity::OpenShop},
      {"OpenBag", &MainCity::OpenBag},
      {"CloseFunctionPanel", &MainCity::CloseFunctionPanel},
      {"ButtonSet", &MainCity::ButtonSet},
      {"OpenMenu", &MainCity::OpenMenu},
      {"BackLogin", &MainCity::BackLogin},
      {"ApplicationPauseBack", &MainCity::ApplicationPauseBack},
      {"RefrshAllData", &MainCity::RefrshAllData},
  });
  return table;
}
