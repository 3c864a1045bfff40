#pragma once
// The view of one postcard: a background picture and up to five stickers, drawn from a row
// of the postcard table. Init never fails: a row the table lacks, a sticker column without
// its place, or a place that does not read as "x,y" is logged, and the slot shows the empty
// picture "kong" (a missing row leaves every slot empty and no background).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

class PhotoView : public engine::Component {
public:
  static constexpr const char* kEmptySticker = "kong";
  static constexpr int kStickers = 5;

  engine::Ref<engine::UITexture> bg;
  engine::Ref<engine::UISprite> sp1;
  engine::Ref<engine::UISprite> sp2;
  engine::Ref<engine::UISprite> sp3;
  engine::Ref<engine::UISprite> sp4;
  engine::Ref<engine::UISprite> sp5;

  void Bind(engine::Binder& binder) override;

  // Shows row `id` of the postcard table.
  void Init(int id);

  // Sticker slot k (1 ... 5).
  engine::UISprite* Sticker(int k) const;

  // "x,y" as two whole numbers; none for anything else.
  static std::optional<engine::Vector2> ReadPoint(std::string_view text);

private:
  void ShowSticker(int id, int k, engine::UISprite& sprite);
};
