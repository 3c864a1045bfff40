#include "game/city/GameUIPicture.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "game/city/MainCity.h"
#include "game/city/PanelLookup.h"
#include "game/content/XmlManager.h"
#include "game/model/PlayerData.h"
#include "game/model/errorCodeJson.h"
#include "game/net/ConnectPanel.h"
#include "game/net/HttpReply.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/net/NetWorkManager.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool value)
{
  if (engine::GameObject* target = object.Get()) {
    target->SetActive(value);
  }
}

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
  std::vector<std::shared_ptr<const engine::Template>> cell;
  binder.Templates("cellTemplate", cell);
  if (!cell.empty()) {
    cellTemplate = cell.front();
  }
  binder.Reference("bigPicture", bigPicture);
  binder.Reference("photoLabel", photoLabel);
}

void GameUIPicture::Awake()
{
  SetInstance(this);
  gameObject().SetActive(false);
}

void GameUIPicture::ButtonOpen()
{
  RootShow(true);
  SetShown(bigPicture, false);
  Refresh();
}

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
  if (login && login->postCard.get() != cards) {
    RemoveFirst(*login->postCard, id);
  }
  return removed;
}

void GameUIPicture::Refresh()
{
  std::vector<PostCard> cards;
  if (const std::vector<PostCard>* list = PhotoList()) {
    cards = *list;
  }
  std::size_t shown = 0;
  for (const PostCard& card : cards) {
    if (shown == cellList.size()) {
      engine::GameObject* parent = grid ? &grid->gameObject() : &gameObject();
      engine::GameObject* made = cellTemplate != nullptr ? cellTemplate->Instantiate(parent) : nullptr;
      PictureCell* cell = made != nullptr ? made->GetComponent<PictureCell>() : nullptr;
      if (cell == nullptr) {
        base::Log::Error("album: no cell template with a PictureCell; " + std::to_string(cards.size() - shown) +
                         " cards are not shown");
        break;
      }
      made->transform().localScale = {1, 1, 1};
      made->transform().localPosition = {0, 0, 0};
      cellList.emplace_back(cell);
    }
    PictureCell* cell = cellList[shown].Get();
    cell->Init(card);
    cell->gameObject().SetActive(true);
    ++shown;
  }
  for (std::size_t i = shown; i < cellList.size(); ++i) {
    if (PictureCell* cell = cellList[i].Get()) {
      cell->gameObject().SetActive(false);
    }
  }
  if (engine::UIGrid* layout = grid.Get()) {
    layout->Reposition();
  }
}

void GameUIPicture::ClickPic(const PostCard& card)
{
  nowCardId = card.id;
  if (!bigPhoto && bigPicture) {
    const auto view = MainCity::PhotoViewTemplate();
    engine::GameObject* made = view != nullptr ? view->Instantiate(bigPicture.Get()) : nullptr;
    bigPhoto = made != nullptr ? made->GetComponent<PhotoView>() : nullptr;
    if (made != nullptr) {
      made->transform().localPosition = {0, 0, 0};
      made->transform().localScale = {1, 1, 1};
    }
  }
  if (engine::UILabel* label = photoLabel.Get()) {
    label->text = PlaceName(card.pointId);
  }
  if (PhotoView* photo = bigPhoto.Get()) {
    photo->Init(card.templateId);
  } else {
    base::Log::Error("album: no photo view for the enlarged card " + std::to_string(card.id));
  }
  SetShown(bigPicture, true);
}

void GameUIPicture::CloseBigPic() { SetShown(bigPicture, false); }

void GameUIPicture::ClosePic()
{
  if (MainCity* city = PanelLookup::Find<MainCity>("album", "main city")) {
    city->OpenHome();
  }
  ButtonClose();
}

void GameUIPicture::DelPhoto()
{
  ShowMessage* message = ShowMessage::instance();
  if (message == nullptr) {
    base::Log::Error("album: no message box to confirm the deletion");
    return;
  }
  message->Show(kDeleteTitle, kDeleteText, [self = engine::Ref<GameUIPicture>(this)] {
    if (GameUIPicture* album = self.Get()) {
      album->SureDelPhoto();
    }
  });
}

void GameUIPicture::SureDelPhoto()
{
  if (!NetData::playerData) {
    base::Log::Error("album: no player to delete a card for");
    return;
  }
  if (ConnectPanel* wait = ConnectPanel::instance()) {
    wait->ButtonOpen();
  }
  NetWorkManager* network = NetWorkManager::instance();
  network->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, eventHandler::Bind(this, &GameUIPicture::DelPhotoBack));
  NetWorkManager::Parameters form = PlayerData::CommonParameters();
  form.emplace_back("id", std::to_string(nowCardId));
  network->SendHttp(NetData::basicUrl + NetPath::kRemovePostCard, form);
}

void GameUIPicture::DelPhotoBack(const EventArgs& objs)
{
  NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE,
                                          eventHandler::Bind(this, &GameUIPicture::DelPhotoBack));
  if (ConnectPanel* wait = ConnectPanel::instance()) {
    wait->ButtonClose();
  }
  const std::optional<errorCodeJson> reply = HttpReply::Read<errorCodeJson>(objs, "errorCodeJson");
  if (!reply) {
    return;
  }
  if (reply->errCode != 0) {
    if (ShowMessage* message = ShowMessage::instance()) {
      message->Show("", reply->errMsg);
    }
    return;
  }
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
