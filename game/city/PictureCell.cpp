/*
 * Shows one postcard in an album cell and passes a click on it to the album.
 */
#include "game/city/PictureCell.h"

#include "base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Template.h"
#include "game/city/GameUIPicture.h"
#include "game/city/MainCity.h"

void PictureCell::Init(const PostCard& shown)
{
  card = shown;
  // The view is made once and reused by later calls. After a failure `photo` stays empty, so the
  // next Init tries again; the card is already stored, so Click still works.
  if (!photo) {
    photo = MainCity::MakePhotoView(gameObject());
    if (!photo) {
      base::Log::Error("album cell: no photo view template with a PhotoView; card " + std::to_string(card.id) +
                       " is not drawn");
      return;
    }
  }
  photo->Init(card.templateId);
}

void PictureCell::Click()
{
  if (GameUIPicture* album = GameUIPicture::instance()) {
    album->ClickPic(card);
  }
}

const engine::MethodTable& PictureCell::Methods() const
{
  static const auto table = engine::MethodTable::Of<PictureCell>({{"Click", &PictureCell::Click}});
  return table;
}
