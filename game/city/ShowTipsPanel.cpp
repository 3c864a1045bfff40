/*
 * Tells the player the pending news one step at a time. Show collects unread gifts and cards into
 * lists of copies and sets a notice text for each list that is not empty; ShowTips then shows the
 * first step still pending. Each step uses up its own state (flag, text, list or amount) as it is
 * shown, so the next call falls through to the one after it. The seen marks are written back to
 * the player model, the login snapshot and the album's cards, since the lists are only copies.
 */
#include "game/city/Shown.h"
#include "game/city/ShowTipsPanel.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/ui/UISprite.h"
#include "game/city/CellList.h"
#include "game/city/CityRequest.h"
#include "game/city/GameUIPicture.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/screens/GameYTools.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

// Marks the card of this id read in a card list.
void MarkRead(std::vector<PostCard>& cards, int id)
{
  for (PostCard& card : cards) {
    if (card.id == id) {
      card.read = 1;
      return;
    }
  }
}

}  // namespace

void ShowTipsPanel::Bind(engine::Binder& binder)
{
  binder.Reference("tipsObj", tipsObj);
  binder.Reference("tipsTex", tipsTex);
  binder.Reference("tipsLabel", tipsLabel);
  binder.Reference("rewardObj", rewardObj);
  binder.FirstTemplate("rewardCell", rewardCell);
  binder.Reference("grid", grid);
  binder.Reference("photoObj", photoObj);
  binder.Reference("photoLabel", photoLabel);
  binder.Reference("photoView", photoView);
  binder.Reference("moneyLabel", moneyLabel);
  binder.Reference("moneyObj", moneyObj);
}

void ShowTipsPanel::Awake()
{
  // Registered even though it starts hidden, so that other code can find the panel and call Show.
  SetInstance(this);
  gameObject().SetActive(false);
}

void ShowTipsPanel::Show()
{
  RootShow(true);
  // Lists and texts are rebuilt from nothing, so steps left over from an earlier opening are not
  // told twice.
  itemList.clear();
  rewardTip.clear();
  if (NetData::playerData) {
    for (const auto& [id, item] : NetData::playerData->mItemDic) {
      if (item.notReadCount > 0) {
        itemList.push_back(item);
      }
    }
  }
  if (!itemList.empty()) {
    rewardTip = kGiftText;
  }
  postCardList.clear();
  postCardTip.clear();
  if (const auto& login = GameUILogin::loginData) {
    std::copy_if(login->postCard->begin(), login->postCard->end(), std::back_inserter(postCardList),
                 [](const PostCard& card) { return card.read == 0; });
  }
  if (!postCardList.empty()) {
    postCardTip = kCardText;
  }
  ShowTips();
}

void ShowTipsPanel::HideParts()
{
  Shown::Set(tipsObj, false);
  Shown::Set(rewardObj, false);
  Shown::Set(photoObj, false);
  Shown::Set(moneyObj, false);
}

void ShowTipsPanel::ShowText(const std::string& text, const char* picture)
{
  if (engine::UILabel* label = tipsLabel.Get()) {
    label->text = text;
  }
  if (engine::UITexture* texture = tipsTex.Get()) {
    texture->texture = picture;
  }
  Shown::Set(tipsObj, true);
}

void ShowTipsPanel::ShowTips()
{
  HideParts();
  const std::shared_ptr<LoginData> login = GameUILogin::loginData;
  if (!login || !NetData::playerData) {
    base::Log::Error("start-up tips: no login data to tell of");
    ButtonClose();
    return;
  }
  // LumoState::none is read as the pet being away. With inTravel_old 0 and the pet away, the
  // leaving text shows and the flag becomes 1; the next call then matches neither travel case and
  // goes on to the gifts.
  const bool away = NetData::playerData->lumoState == LumoState::none;
  const GameYTools::Args petName = {login->account->babyName};
  if (login->inTravel_old == 0 && away) {
    login->inTravel_old = 1;
    ShowText(GameYTools::Format(kLeftText, petName), kTravelPicture);
  } else if (login->inTravel_old == 1 && !away) {
    login->inTravel_old = 0;
    ShowText(GameYTools::Format(kBackText, petName), kTravelPicture);
  } else if (!rewardTip.empty()) {
    ShowText(rewardTip, kGiftPicture);
    // Cleared here while itemList stays filled, so the next call shows the gifts themselves.
    rewardTip.clear();
  } else if (!itemList.empty()) {
    ShowReward();
  } else if (login->diamondAdd > 0) {
    if (engine::UILabel* label = moneyLabel.Get()) {
      label->text = std::to_string(login->diamondAdd);
    }
    // Zeroed in the snapshot even without a label; otherwise the next call would stop at this step
    // again, and TravelChange::KeepUntold would add the amount to a later reply.
    login->diamondAdd = 0;
    Shown::Set(moneyObj, true);
  } else if (!postCardTip.empty()) {
    ShowText(postCardTip, kCardPicture);
    postCardTip.clear();
  } else if (!postCardList.empty()) {
    ShowPhoto();
  } else {
    ButtonClose();
  }
}

void ShowTipsPanel::ShowReward()
{
  Shown::Set(rewardObj, true);
  engine::GameObject& parent = grid ? grid->gameObject() : gameObject();
  std::size_t shown = 0;
  for (const ItemData& item : itemList) {
    // The counter is also the index of the next row to fill, so it grows only once a row is
    // complete.
    engine::GameObject* row = CellList::At(rewardCellList, shown, rewardCell.get(), parent);
    if (row == nullptr) {
      break;
    }
    if (engine::GameObject* icon = row->FindChild("bg/icon")) {
      if (auto* sprite = icon->GetComponent<engine::UISprite>()) {
        sprite->spriteName = item.icon;
        sprite->MakePixelPerfect();
      }
    }
    if (engine::GameObject* count = row->FindChild("bg/count")) {
      if (auto* label = count->GetComponent<engine::UILabel>()) {
        label->text = std::to_string(item.notReadCount);
      }
    }
    row->SetActive(true);
    ++shown;
  }
  // Seen now, shown or not: the gifts are told once.
  for (const ItemData& item : itemList) {
    if (NetData::playerData) {
      if (auto owned = NetData::playerData->mItemDic.find(item.itemTemplateId);
          owned != NetData::playerData->mItemDic.end()) {
        owned->second.notReadCount = 0;
      }
    }
    // The snapshot is cleared as well, because TravelChange::KeepUntold adds its unread counts to
    // a later reply and would announce the gifts again. Every entry with the same template id is
    // cleared, hence no early exit.
    if (const auto& login = GameUILogin::loginData) {
      for (itemdataJson& entry : login->item) {
        if (entry.templateId == item.itemTemplateId) {
          entry.notReadCount = 0;
        }
      }
    }
  }
  // If an earlier list filled 5 rows and this one 3, rows 3 and 4 still hold old gifts and must be
  // hidden before the layout.
  CellList::HideFrom(rewardCellList, shown);
  if (engine::UIGrid* layout = grid.Get()) {
    layout->Reposition();
  }
  itemList.clear();
}

void ShowTipsPanel::ShowPhoto()
{
  if (postCardList.empty()) {
    base::Log::Warning("start-up tips: no unread card left to show");
    return;
  }
  Shown::Set(photoObj, true);
  // The card is copied out before its entry is erased; nowCard stays set afterwards because the
  // deletion works on it over several calls.
  nowCard = postCardList.front();
  postCardList.erase(postCardList.begin());
  if (engine::UILabel* label = photoLabel.Get()) {
    label->text = GameUIPicture::PlaceName(nowCard->pointId);
  }
  if (PhotoView* view = photoView.Get()) {
    view->Init(nowCard->templateId);
  } else {
    base::Log::Error("start-up tips: no photo view for card " + std::to_string(nowCard->id));
  }
  nowCard->read = 1;
  if (const auto& login = GameUILogin::loginData) {
    MarkRead(*login->postCard, nowCard->id);
  }
  // The album may use the snapshot's own card list; comparing the addresses avoids marking the
  // same list twice.
  if (std::vector<PostCard>* cards = GameUIPicture::PhotoList(); cards != nullptr &&
      (!GameUILogin::loginData || cards != GameUILogin::loginData->postCard.get())) {
    MarkRead(*cards, nowCard->id);
  }
}

void ShowTipsPanel::DelPhoto()
{
  ShowMessage* message = ShowMessage::instance();
  if (message == nullptr || !nowCard) {
    base::Log::Error("start-up tips: no card or no message box to delete with");
    return;
  }
  // The box may be answered after the panel is gone, so the callback holds a Ref and checks it
  // instead of using a raw this.
  message->Show(GameUIPicture::kDeleteTitle, GameUIPicture::kDeleteText, [self = engine::Ref<ShowTipsPanel>(this)] {
    if (ShowTipsPanel* tips = self.Get()) {
      tips->SureDelPhoto();
    }
  });
}

void ShowTipsPanel::SureDelPhoto()
{
  if (!nowCard || !NetData::playerData) {
    base::Log::Error("start-up tips: no card shown to delete");
    return;
  }
  CityRequest::Send(NetPath::kRemovePostCard, eventHandler::Bind(this, &ShowTipsPanel::DelPhotoBack),
                    {{"id", std::to_string(nowCard->id)}});
}

void ShowTipsPanel::DelPhotoBack(const EventArgs& objs)
{
  if (!CityRequest::Accepted(objs, eventHandler::Bind(this, &ShowTipsPanel::DelPhotoBack))) {
    return;
  }
  if (nowCard) {
    GameUIPicture::RemoveCard(nowCard->id);
  }
  // The card left postCardList when it was shown, so this moves on to the next one or closes the
  // panel.
  ShowTips();
}

const engine::MethodTable& ShowTipsPanel::Methods() const
{
  static const auto table = engine::MethodTable::Of<ShowTipsPanel>({{"ButtonOpen", &ShowTipsPanel::ButtonOpen},
                                                                    {"ButtonClose", &ShowTipsPanel::ButtonClose},
                                                                    {"Show", &ShowTipsPanel::Show},
                                                                    {"ShowTips", &ShowTipsPanel::ShowTips},
                                                                    {"DelPhoto", &ShowTipsPanel::DelPhoto},
                                                                    {"SureDelPhoto", &ShowTipsPanel::SureDelPhoto}});
  return table;
}
