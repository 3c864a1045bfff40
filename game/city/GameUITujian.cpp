/*
 * Draws the collection book from the player model and records in that model what the server
 * reports as collected. Opening the book, or turning a page, sends a request through GetInfo;
 * GetInfoBack sets iCollection on the items named in the reply and then calls Refresh. Refresh
 * itself asks nothing of the server: it fills the cells from the model and nowState.
 */
#include "game/city/GameUITujian.h"

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/core/Binder.h"
#include "game/city/CellList.h"
#include "game/city/CityRequest.h"
#include "game/city/MainCity.h"
#include "game/city/PanelLookup.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"

void GameUITujian::Bind(engine::Binder& binder)
{
  binder.Reference("scroll", scroll);
  binder.Reference("grid", grid);
  binder.FirstTemplate("cellTemplate", cellTemplate);
}

void GameUITujian::Awake()
{
  SetInstance(this);
  ListenToToggles();
  gameObject().SetActive(false);
}

void GameUITujian::ListenToToggles()
{
  engine::GameObject* pages = gameObject().FindChild(kPageToggles);
  if (pages == nullptr) {
    base::Log::Error("collection: no page toggles");
    return;
  }
  for (const auto& child : pages->Children()) {
    if (engine::UIToggle* toggle = child->GetComponent<engine::UIToggle>()) {
      // The listener holds a Ref and resolves it at each event; when the panel is gone the event
      // is dropped.
      toggle->AddListener([self = engine::Ref<GameUITujian>(this)](bool value, engine::UIToggle& changed) {
        if (GameUITujian* book = self.Get()) {
          book->ToggleChange(value, changed);
        }
      });
    }
  }
}

void GameUITujian::ButtonOpen()
{
  RootShow(true);
  GetInfo();
}

void GameUITujian::CloseTujian()
{
  // OpenHome closes the share, home, park and shop panels but not this book, so the book still has
  // to hide itself below, whether or not a main city was found.
  if (MainCity* city = PanelLookup::Find<MainCity>("collection book", "main city")) {
    city->OpenHome();
  }
  ButtonClose();
}

void GameUITujian::GetInfo()
{
  CityRequest::Send(NetPath::kGetAchievement, eventHandler::Bind(this, &GameUITujian::GetInfoBack));
}

void GameUITujian::GetInfoBack(const EventArgs& objs)
{
  const std::optional<TujianJson> reply =
      CityRequest::Receive<TujianJson>(objs, eventHandler::Bind(this, &GameUITujian::GetInfoBack), "TujianJson");
  if (!reply) {
    return;
  }
  PlayerData* player = NetData::playerData.get();
  if (player == nullptr) {
    base::Log::Error("collection: the reply came after the log-out");
    return;
  }
  for (const int id : reply->items) {
    const auto item = player->mItemDic.find(id);
    // An id the model lacks is skipped, and the rest of the reply still counts.
    if (item == player->mItemDic.end()) {
      base::Log::Error("collection: the reply names an unknown item " + std::to_string(id));
      continue;
    }
    item->second.iCollection = true;
  }
  Refresh();
}

void GameUITujian::Refresh()
{
  const PlayerData* player = NetData::playerData.get();
  if (player == nullptr) {
    return;
  }
  // Any state but 0 picks the specialties, so a toggle named "5" would show them too.
  const std::vector<int>& ids = nowState != kTreasures ? player->mTechanList : player->mZhenpinList;
  // Counts the cells filled, not the ids read, so an unknown item leaves no gap: with ids 7, 8, 9
  // and no item 8, item 7 takes cell 0, item 9 cell 1, and hiding starts at 2.
  std::size_t shown = 0;
  for (const int id : ids) {
    const auto item = player->mItemDic.find(id);
    if (item == player->mItemDic.end()) {
      base::Log::Error("collection: no item " + std::to_string(id));
      continue;
    }
    engine::GameObject& parent = grid ? grid->gameObject() : gameObject();
    TujianCell* cell = CellList::At(cellList, shown, cellTemplate.get(), parent);
    if (cell == nullptr) {
      return;
    }
    cell->Init(item->second);
    // A kept cell may be hidden since a shorter page was shown.
    cell->gameObject().SetActive(true);
    ++shown;
  }
  CellList::HideFrom(cellList, shown);
  if (engine::UIGrid* layout = grid.Get()) {
    layout->Reposition();
  }
  if (engine::UIScrollView* view = scroll.Get()) {
    view->ResetPosition();
  }
}

void GameUITujian::ToggleChange(bool value, engine::UIToggle& toggle)
{
  if (!value) {
    return;
  }
  const std::string& name = toggle.gameObject().Name();
  // A name that is no number leaves both nowState and firstToggle as they were.
  const std::optional<int> state = base::ParseDecimal<int>(name);
  if (!state) {
    base::Log::Error("collection: page toggle " + name + " is not named with a number");
    return;
  }
  // Compared before nowState is overwritten. If the first event comes from "0" while nowState is
  // 1, the treasures are drawn without a request; if it comes from "1", nothing is redrawn.
  const bool changed = *state != nowState;
  nowState = *state;
  if (!firstToggle) {
    GetInfo();
  } else if (changed) {
    // The first event asks nothing of the server; if it did change the page, the page shown
    // must follow it all the same.
    Refresh();
  }
  firstToggle = false;
}

const engine::MethodTable& GameUITujian::Methods() const
{
  static const auto table = engine::MethodTable::Of<GameUITujian>({{"ButtonOpen", &GameUITujian::ButtonOpen},
                                                                   {"ButtonClose", &GameUITujian::ButtonClose},
                                                                   {"CloseTujian", &GameUITujian::CloseTujian}});
  return table;
}
