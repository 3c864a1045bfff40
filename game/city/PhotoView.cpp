/*
 * Fills a postcard's background and stickers from one table row. Init sets the background, then
 * hands each bound slot to ShowSticker, which reads the columns "pic" and "picpoint" with the slot
 * number appended. Each bound slot is written on every Init, so a reused view keeps no sticker of
 * the card before.
 */
#include "game/city/PhotoView.h"

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/core/Binder.h"
#include "game/content/XmlManager.h"
#include "game/core/GameData.h"

void PhotoView::Bind(engine::Binder& binder)
{
  binder.Reference("bg", bg);
  binder.Reference("sp1", sp1);
  binder.Reference("sp2", sp2);
  binder.Reference("sp3", sp3);
  binder.Reference("sp4", sp4);
  binder.Reference("sp5", sp5);
}

engine::UISprite* PhotoView::Sticker(int k) const
{
  const std::array<const engine::Ref<engine::UISprite>*, kStickers> slots = {&sp1, &sp2, &sp3, &sp4, &sp5};
  // k counts from 1 and the array from 0: 1 gives sp1, 5 gives sp5. A k outside that range gives
  // null, so callers must check.
  return k >= 1 && k <= kStickers ? slots[static_cast<std::size_t>(k - 1)]->Get() : nullptr;
}

std::optional<engine::Vector2> PhotoView::ReadPoint(std::string_view text)
{
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    return std::nullopt;
  }
  // The split is at the first comma: "1,2,3" leaves "2,3" for y, which is no whole number, so the
  // point is refused.
  const auto x = base::ParseDecimal<int>(text.substr(0, comma));
  const auto y = base::ParseDecimal<int>(text.substr(comma + 1));
  if (!x || !y) {
    return std::nullopt;
  }
  return engine::Vector2{static_cast<float>(*x), static_cast<float>(*y)};
}

void PhotoView::Init(int id)
{
  const content::DataRow* row = XmlManager::GetRow(XmlManager::XmlType::PostcardTemplate, id);
  const std::optional<std::string_view> picture = row != nullptr ? row->Find("mappic") : std::nullopt;
  if (engine::UITexture* background = bg.Get()) {
    background->texture = picture ? std::string(GameData::PhotoPath) + std::string(*picture) : std::string();
  }
  for (int k = 1; k <= kStickers; ++k) {
    if (engine::UISprite* sprite = Sticker(k)) {
      ShowSticker(id, k, *sprite);
    }
  }
}

void PhotoView::ShowSticker(int id, int k, engine::UISprite& sprite)
{
  const content::DataRow* row = XmlManager::GetRow(XmlManager::XmlType::PostcardTemplate, id, false);
  const std::string index = std::to_string(k);
  const std::optional<std::string_view> name = row != nullptr ? row->Find("pic" + index) : std::nullopt;
  if (!name || name->empty()) {
    sprite.spriteName = kEmptySticker;
    return;
  }
  // A name was found, so `row` cannot be null here.
  const std::optional<std::string_view> place = row->Find("picpoint" + index);
  const std::optional<engine::Vector2> point = place ? ReadPoint(*place) : std::nullopt;
  if (!point) {
    base::Log::Error("postcard " + std::to_string(id) + ": sticker " + index + " has no place \"x,y\" (" +
                     std::string(place.value_or("")) + "); the slot stays empty");
    sprite.spriteName = kEmptySticker;
    return;
  }
  sprite.spriteName = std::string(*name);
  // Sizes the sprite to its picture, so the name must be set first.
  sprite.MakePixelPerfect();
  // y changes sign: "120,45" puts the sticker at (120, -45).
  sprite.transform().localPosition = {point->x, -point->y, 0};
}
