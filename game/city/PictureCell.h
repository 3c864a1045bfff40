#pragma once
// One cell of the album: a postcard drawn by a photo view of its own (made from the main
// city's photo view template the first time the cell is filled, then reused). A tap enlarges
// the card in the album.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/city/PhotoView.h"
#include "game/model/PostCard.h"

class PictureCell : public engine::Component {
public:
  engine::Ref<PhotoView> photo;
  PostCard card;

  void Init(const PostCard& card);
  void Click();

  const engine::MethodTable& Methods() const override;
};
