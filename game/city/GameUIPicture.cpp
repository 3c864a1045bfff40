/*
 * Shows the player's postcards as cells and lets one be enlarged and deleted. Refresh fills the
 * cells from the player's list, ClickPic remembers the chosen card in nowCardId, and the deletion
 * runs from DelPhoto through the confirmation and SureDelPhoto to DelPhotoBack. The deletion steps
 * take the card from nowCardId, so ClickPic has to come first.
 */
#include "game/city/Shown.h"
#include "game/city/GameUIPicture.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "game/city/CellList.h"
#include "game/city/CityRequest.h"
#include "game/city/MainCity.h"
#include "game/city/PanelLookup.h"
#include "game/content/XmlManager.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

// Erases one match at most; further cards with the same id stay.
bool RemoveFirst(std::vector<PostCard>& cards, int id)
{
  const auto found = std::find_if(cards.begin(), cards.end(), [id](const PostCard& c) { return c.id == id; });
  if (found == cards.end()) {
    return false;
  }
  cards.erase(found);
  return true;
}

}  // namespace

void GameUIPicture::Bind(engine::Binder& binder)
{
  binder.Reference("scroll", scroll);
  binder.Reference("grid", grid);
  binder.FirstTemplate("cellTemplate", cellTemplate);
  binder.Reference("bigPicture", bigPicture);
  binder.Reference("photoLabel", photoLabel);
}

void GameUIPicture::Awake()
{
  SetInstance(this);
  gameObject().SetActive(false);
}

// The enlarged view is hidden on opening, so the album starts at the list even if it was closed
// with a card enlarged.
void GameUIPicture::ButtonOpen()
{
  RootShow(true);
  Shown::Set(bigPicture, false);
  Refresh();
}

// The pointer refers to the player's own list, so changes through it are changes to the player's
// data. It must not be kept beyond the player.
std::vector<PostCard>* GameUIPicture::PhotoList()
{
  return NetData::playerData ? NetData::playerData->mPhotoList.get() : nullptr;
}

std::string GameUIPicture::PlaceName(int pointId)
{
  return XmlManager::GetValue(XmlManager::XmlType::pointTemplate, pointId, "address").value_or("");
}

bool GameUIPicture::RemoveCard(int id)
{
  std::vector<PostCard>* cards = PhotoList();
  const bool removed = cards != nullptr && RemoveFirst(*cards, id);
  const auto& login = GameUILogin::loginData;
  // The two lists are compared by address. If both are the same vector the card is already gone,
  // and a second pass could remove another card with an equal id. The result reports the player's
  // list only.
  if (login && login->postCard.get() != cards) {
    RemoveFirst(*login->postCard, id);
  }
  return removed;
}

void GameUIPicture::Refresh()
{
  std::vector<PostCard> cards;
  if (const std::vector<PostCard>* list = PhotoList()) {
    // A copy is walked, so a change to the player's list while the cells are being filled cannot
    // invalidate the loop.
    cards = *list;
  }
  engine::GameObject& parent = grid ? grid->gameObject() : gameObject();
  std::size_t shown = 0;
  for (const PostCard& card : cards) {
    PictureCell* cell = CellList::At(cellList, shown, cellTemplate.get(), parent);
    // Without a cell the loop stops, and the cells filled so far remain in use.
    if (cell == nullptr) {
      break;
    }
    cell->Init(card);
    cell->gameObject().SetActive(true);
    ++shown;
  }
  // With five cells and three cards, cells 0 to 2 are filled and the last two are hidden. This
  // precedes Reposition, so the layout runs on the final set of cells.
  CellList::HideFrom(cellList, shown);
  if (engine::UIGrid* layout = grid.Get()) {
    layout->Reposition();
  }
}

void GameUIPicture::ClickPic(const PostCard& card)
{
  nowCardId = card.id;
  // The photo view is made on the first tap and reused afterwards; it is made again only if the
  // reference has become empty.
  if (engine::GameObject* frame = bigPicture.Get(); !bigPhoto && frame != nullptr) {
    bigPhoto = MainCity::MakePhotoView(*frame);
  }
  if (engine::UILabel* label = photoLabel.Get()) {
    label->text = PlaceName(card.pointId);
  }
  if (PhotoView* photo = bigPhoto.Get()) {
    photo->Init(card.templateId);
  } else {
    base::Log::Error("album: no photo view for the enlarged card " + std::to_string(card.id));
  }
  Shown::Set(bigPicture, true);
}

void GameUIPicture::CloseBigPic() { Shown::Set(bigPicture, false); }

// The album closes even when the main city is not found, so the player is not held in it.
void GameUIPicture::ClosePic()
{
  if (MainCity* city = PanelLookup::Find<MainCity>("album", "main city")) {
    city->OpenHome();
  }
  ButtonClose();
}

void GameUIPicture::DelPhoto()
{
  ShowMessage* message = PanelLookup::Find<ShowMessage>("album", "message box");
  if (message == nullptr) {
    return;
  }
  // The message box may outlive the album, so the callback holds a reference that it tests when
  // the player confirms, not a bare pointer.
  message->Show(kDeleteTitle, kDeleteText, [self = engine::Ref<GameUIPicture>(this)] {
    if (GameUIPicture* album = self.Get()) {
      album->SureDelPhoto();
    }
  });
}

void GameUIPicture::SureDelPhoto()
{
  // Checked again here because the player can log out while the confirmation is open.
  if (!NetData::playerData) {
    base::Log::Error("album: no player to delete a card for");
    return;
  }
  CityRequest::Send(NetPath::kRemovePostCard, eventHandler::Bind(this, &GameUIPicture::DelPhotoBack),
                    {{"id", std::to_string(nowCardId)}});
}

void GameUIPicture::DelPhotoBack(const EventArgs& objs)
{
  if (!CityRequest::Accepted(objs, eventHandler::Bind(this, &GameUIPicture::DelPhotoBack))) {
    return;
  }
  // A card that is already gone is only logged: the server has agreed, so the view is closed and
  // the list redrawn either way.
  if (!RemoveCard(nowCardId)) {
    base::Log::Warning("album: card " + std::to_string(nowCardId) + " was not in the list any more");
  }
  CloseBigPic();
  Refresh();
}

const engine::MethodTable& GameUIPicture::Methods() const
{
  static const auto table = engine::MethodTable::Of<GameUIPicture>({{"ButtonOpen", &GameUIPicture::ButtonOpen},
                                                                    {"ButtonClose", &GameUIPicture::ButtonClose},
                                                                    {"CloseBigPic", &GameUIPicture::CloseBigPic},
                                                                    {"ClosePic", &GameUIPicture::ClosePic},
                                                                    {"DelPhoto", &GameUIPicture::DelPhoto},
                                                                    {"SureDelPhoto", &GameUIPicture::SureDelPhoto}});
  return table;
}
