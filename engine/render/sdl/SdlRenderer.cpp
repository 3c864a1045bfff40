/*
 * Turns one finished screen layout into a frame of SDL draw calls. Present calls Draw, takes a
 * capture if one was asked for, shows the frame and then lets the text and image caches age. Draw
 * first sets the state the whole frame shares (screen size, pressed object, focused field, caret
 * phase), since the drawing methods read those members instead of receiving them. It then walks
 * the sorted entries through DrawEntry, which sets the clip and picks the method for the widget's
 * type. Text of labels, canvas texts and inputs goes through PlaceText, which sizes, aligns and
 * draws cached pictures.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/RectSize.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/render/GuiDraws.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/canvas/Texture2D.h"

namespace engine {

namespace {

constexpr Color kInk{0.23f, 0.20f, 0.28f, 1};      // dark text on pale fields, text shadows
constexpr Color kOutline{0.47f, 0.27f, 0.20f, 1};  // the warm rim of outlined titles

Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The weights add up to 1, so white gives 1 and kInk about 0.22; PlaceText puts a shadow under
// colours above 0.6.
float Luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// A soft colour of its own for each sprite name, from one friendly palette, so that
// placeholders tell sprites apart and still look like one game; buttons are warm.
Color PastelOf(const std::string& name)
{
  static constexpr Color kPalette[] = {
      {0.99f, 0.72f, 0.56f, 1}, {0.99f, 0.86f, 0.55f, 1}, {0.67f, 0.87f, 0.64f, 1}, {0.60f, 0.82f, 0.93f, 1},
      {0.78f, 0.72f, 0.94f, 1}, {0.97f, 0.68f, 0.76f, 1}, {0.56f, 0.83f, 0.80f, 1}, {0.93f, 0.80f, 0.66f, 1},
  };
  if (name.starts_with("btn")) {
    const bool second = name.ends_with("soft") || name.ends_with("no");
    return second ? Color{0.40f, 0.74f, 0.76f, 1} : Color{0.98f, 0.62f, 0.30f, 1};
  }
  // The hash depends on the standard library, so a name keeps its colour within a run but may get
  // another on a different platform. With eight colours, two names can share one.
  return kPalette[std::hash<std::string>{}(name) % std::size(kPalette)];
}

// Only the end of the pivot counts and case matters: "TopLeft" and "Left" both align left, while
// "Top" or an empty pivot is centred.
SdlTextCache::Align AlignOf(const std::string& pivot)
{
  if (pivot.ends_with("Left")) {
    return SdlTextCache::Align::Left;
  }
  if (pivot.ends_with("Right")) {
    return SdlTextCache::Align::Right;
  }
  return SdlTextCache::Align::Centre;
}

// 24 units at scale 1.5 give 36 pixels. The floor of 1 matters because the text cache returns no
// picture for a size of zero or less.
int PixelSize(float units, float scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }

bool CoversScreen(const ScreenRect& rect, Vector2 screen)
{
  return rect.x <= 0 && rect.y <= 0 && rect.x + rect.width >= screen.x && rect.y + rect.height >= screen.y;
}

}  // namespace

SdlRenderer::SdlRenderer(SdlWindow& window, const std::filesystem::path& fontPath)
    : window_(window), painter_(window.Renderer()), texts_(window.Renderer(), fontPath), images_(window.Renderer())
{
}

void SdlRenderer::Present(const SceneManager& /*scenes*/, const ScreenLayout& layout)
{
  Draw(layout);
  // The pixels are read before SDL_RenderPresent, since the back buffer's content is undefined
  // after it. The exchange clears the request, so one call captures one frame.
  if (std::exchange(captureNext_, false)) {
    captured_ = window_.ReadPixels();
  }
  SDL_RenderPresent(window_.Renderer());
  // The caches may drop pictures here, so this comes after all drawing of the frame. Draw on its
  // own never gets here and ages nothing.
  texts_.EndFrame();
  images_.EndFrame();
}

void SdlRenderer::Draw(const ScreenLayout& layout)
{
  screen_ = window_.PixelSize();
  SDL_RenderSetClipRect(window_.Renderer(), nullptr);
  // The opaque gradient covers the whole target and so also wipes the last frame; the clip has to
  // be off first or parts of it would stay.
  painter_.Gradient({0, 0, screen_.x, screen_.y}, kSkyTop, kSkyBottom);
  Engine* engine = Engine::Current();
  pressed_ = engine != nullptr ? engine->Touches().Pressed(0) : nullptr;
  focusedField_ = dynamic_cast<const InputField*>(Selectable::Selected());
  // On for 530 ms, then off for 530 ms: at 1000 ms the quotient is 1 (off), at 1100 ms it is 2
  // (on).
  caretOn_ = (SDL_GetTicks() / 530) % 2 == 0;
  for (const ScreenLayout::Entry* entry : DrawingOrder(layout)) {
    DrawEntry(*entry);
  }
  // The last entry's clip is still set here and would cut the hand-drawn rectangles.
  SDL_RenderSetClipRect(window_.Renderer(), nullptr);
  DrawGuiDraws();
}

const std::vector<const ScreenLayout::Entry*>& SdlRenderer::DrawingOrder(const ScreenLayout& layout)
{
  // The layout's order is the touch order (by depth); panels of a higher render queue are drawn
  // over lower ones, as materials of a later queue are. Canvases stay over every panel.
  order_.clear();
  // Turns true once a widget entry's queue differs from that of the first entry. Otherwise the
  // layout's order is used as it is and the sort is saved.
  bool queues = false;
  for (const ScreenLayout::Entry& entry : layout.Entries()) {
    order_.push_back(&entry);
    queues = queues || (entry.kit == ScreenLayout::Kit::Widgets && entry.renderQueue != order_.front()->renderQueue);
  }
  if (queues) {
    // The sort must be stable, so that entries of one queue keep their depth order: widgets A, B,
    // C of queues 1, 2, 1 come out as A, C, B. Canvas entries compare equal to each other and so
    // keep their order too.
    std::stable_sort(order_.begin(), order_.end(), [](const ScreenLayout::Entry* a, const ScreenLayout::Entry* b) {
      const bool canvasA = a->kit == ScreenLayout::Kit::Canvas;
      const bool canvasB = b->kit == ScreenLayout::Kit::Canvas;
      if (canvasA || canvasB) {
        return !canvasA && canvasB;
      }
      return a->renderQueue < b->renderQueue;
    });
  }
  return order_;
}

Color SdlRenderer::Pressed(const GameObject& object, Color color) const
{
  // Only the pressed object and its direct children darken, so a button's picture on a child
  // follows the press but a grandchild does not.
  const bool pressed = pressed_ != nullptr && (&object == pressed_ || object.Parent() == pressed_);
  return pressed ? Color{color.r * 0.82f, color.g * 0.82f, color.b * 0.82f, color.a} : color;
}

void SdlRenderer::DrawEntry(const ScreenLayout::Entry& entry)
{
  // An alpha of 0.002 is about half a step of an 8-bit channel, so what is skipped here could
  // hardly be seen.
  if (entry.object == nullptr || entry.clip.Empty() || entry.alpha <= 0.002f) {
    return;
  }
  // Of the entries not marked as drawn, only a text input with a touch area shows anything; its
  // box is painted from that area, not from the entry's rectangle.
  if (!entry.drawn) {
    if (const auto* input = entry.object->GetComponent<UIInput>(); input != nullptr && !entry.touchRect.Empty()) {
      painter_.Clip(entry.clip);
      DrawInput(*input, entry);
    }
    return;
  }
  painter_.Clip(entry.clip);
  if (const auto* sprite = dynamic_cast<const UISprite*>(entry.widget)) {
    DrawSprite(*sprite, entry, Pressed(*entry.object, WithAlpha(sprite->color, entry.alpha)));
  } else if (const auto* texture = dynamic_cast<const UITexture*>(entry.widget)) {
    DrawTexture(*texture, entry, Pressed(*entry.object, WithAlpha(texture->color, entry.alpha)));
  } else if (const auto* label = dynamic_cast<const UILabel*>(entry.widget)) {
    DrawLabel(*label, entry, WithAlpha(label->color, entry.alpha));
  } else if (const auto* image = dynamic_cast<const Image*>(entry.widget)) {
    DrawImage(*image, entry, Pressed(*entry.object, WithAlpha(image->color, entry.alpha)));
    // A plate with its words on the same object (a tip's bar): the words go over it.
    if (const auto* text = entry.object->GetComponent<Text>(); text != nullptr && text->enabled()) {
      // The entry's alpha already contains the image's own, which must not fade the words as well,
      // so it is divided out: an entry alpha of 0.4 with an image alpha of 0.5 leaves 0.8 for the
      // text. An image alpha of 0 would divide by zero, hence the test.
      const float alpha = image->color.a > 0 ? entry.alpha / image->color.a : entry.alpha;
      DrawText(*text, entry, WithAlpha(text->color, text->color.a * alpha));
    }
  } else if (const auto* text = dynamic_cast<const Text*>(entry.widget)) {
    DrawText(*text, entry, WithAlpha(text->color, entry.alpha));
  }
}

void SdlRenderer::DrawSprite(const UISprite& sprite, const ScreenLayout::Entry& entry, Color tint)
{
  const auto found = images_.Sprite(sprite.atlas, sprite.spriteName);
  if (!found || !found->region) {
    DrawPlaceholder(sprite.spriteName, entry, tint);
    return;
  }
  if (!found->border.Empty()) {
    painter_.Sliced(*found->region, found->border, entry.scale.y, entry.rect, tint);
    return;
  }
  painter_.Picture(*found->region, entry.rect, tint, entry.angle);
}

void SdlRenderer::DrawPlaceholder(const std::string& name, const ScreenLayout::Entry& entry, Color tint)
{
  const ScreenRect& rect = entry.rect;
  const float scale = entry.scale.y;
  // Plain masks and fades keep their colour; anything else is a soft tile of its own colour.
  const bool plain = name == "black" || name == "white";
  // RoundedFill takes no angle, so turned tiles are filled flat, as are those too small for a lip
  // and round corners.
  if (plain || rect.width < 6 || rect.height < 6 || std::fabs(entry.angle) > 0.01f) {
    const Color base = name == "black" ? Color::Black() : plain ? Color::White() : PastelOf(name);
    painter_.Fill(rect, Times(base, tint), entry.angle);
    return;
  }
  const Color body = Times(PastelOf(name), tint);
  // At scale 1 a tile of 100 by 30 gets a radius of 10, not 14. A third of the shorter side at
  // most also keeps the shine's width, which is the tile's less two radii, above zero.
  const float radius = std::min(14.0f * scale, std::min(rect.width, rect.height) / 3);
  const float lip = std::max(2.0f, 4.0f * scale);
  // The darker tile goes first at full height; the body over it is shorter by `lip`, which leaves
  // a dark strip showing along the bottom.
  painter_.RoundedFill(rect, radius, {body.r * 0.78f, body.g * 0.78f, body.b * 0.8f, body.a});
  painter_.RoundedFill({rect.x, rect.y, rect.width, rect.height - lip}, radius, body);
  const float shine = std::max(1.0f, 2.0f * scale);
  painter_.Fill({rect.x + radius, rect.y + shine, rect.width - 2 * radius, shine},
                {1, 1, 1, 0.45f * tint.a});
}

float SdlRenderer::PlaceText(const std::string& text, SdlTextCache::Style style, const ScreenRect& rect, Color color,
                             bool outline, float angle, bool fit)
{
  const SdlTextCache::Picture* picture = texts_.Get(text, style);
  // Empty text and failed rendering both end here. The left edge is returned so that a caller can
  // still place a caret.
  if (picture == nullptr) {
    return rect.x;
  }
  // A text that does not fit its box is made smaller until it does, as the kit's
  // shrink-to-fit labels are.
  if (fit && rect.height > 0 && static_cast<float>(picture->height) > rect.height * 1.3f && style.pixelSize > 8) {
    // A picture 60 high in a box of 40 is over the limit of 52, so size 30 becomes 30 * 40 * 1.2 /
    // 60 = 24. This is done once, not repeated, and the size never falls below 8. If the smaller
    // picture cannot be made, the first one is kept.
    style.pixelSize = std::max(8, static_cast<int>(static_cast<float>(style.pixelSize) * rect.height * 1.2f /
                                                   static_cast<float>(picture->height)));
    if (const SdlTextCache::Picture* smaller = texts_.Get(text, style)) {
      picture = smaller;
    }
  }
  // A line that must stay on one line is made narrower instead, down to what still reads.
  if (fit && style.wrapWidth == 0 && rect.width > 0 && static_cast<float>(picture->width) > rect.width &&
      style.pixelSize > 8) {
    // Size 20 with a picture 200 wide in a box of 150 becomes 15. This starts from the size and
    // picture the height step left, so both reductions can apply to one text.
    style.pixelSize = std::max(8, static_cast<int>(static_cast<float>(style.pixelSize) * rect.width /
                                                   static_cast<float>(picture->width)));
    if (const SdlTextCache::Picture* narrower = texts_.Get(text, style)) {
      picture = narrower;
    }
  }
  const float width = static_cast<float>(picture->width);
  const float height = static_cast<float>(picture->height);
  float x = rect.x + (rect.width - width) / 2;
  if (style.align == SdlTextCache::Align::Left) {
    x = rect.x;
  } else if (style.align == SdlTextCache::Align::Right) {
    x = rect.x + rect.width - width;
  }
  // A text taller than its box gives a negative offset and sticks out equally above and below.
  const float y = rect.y + (rect.height - height) / 2;
  const TextureRegion whole{picture->texture, 0, 0, width, height};
  if (outline) {
    SdlTextCache::Style rim = style;
    // One pixel of rim for each 14 of text size: 28 gives 2, and small text still gets 1.
    rim.outline = std::max(1, style.pixelSize / 14);
    if (const SdlTextCache::Picture* around = texts_.Get(text, rim)) {
      // The outlined picture is larger by the rim on each side, so it is shifted up and left by
      // that much to sit evenly behind the letters. It is drawn before them, or it would cover
      // them.
      const float o = static_cast<float>(rim.outline);
      painter_.Picture({around->texture, 0, 0, static_cast<float>(around->width), static_cast<float>(around->height)},
                       {x - o, y - o, static_cast<float>(around->width), static_cast<float>(around->height)},
                       WithAlpha(kOutline, color.a), angle);
    }
  } else if (Luminance(color) > 0.6f) {
    const float drop = std::max(1.0f, static_cast<float>(style.pixelSize) / 14);
    painter_.Picture(whole, {x, y + drop, width, height}, WithAlpha(kInk, color.a * 0.45f), angle);
  }
  painter_.Picture(whole, {x, y, width, height}, color, angle);
  // The right edge of the text before any turning; DrawText and DrawInput put the caret there.
  return x + width;
}

void SdlRenderer::DrawLabel(const UILabel& label, const ScreenLayout::Entry& entry, Color tint)
{
  SdlTextCache::Style style;
  style.pixelSize = PixelSize(static_cast<float>(label.fontSize), entry.scale.y);
  // A box of one line's height keeps its text on one line; a taller one wraps it.
  const bool oneLine = label.width > 0 && label.height > 0 && label.height < 2 * label.fontSize;
  // The choice is made in the label's own units, but the wrap width is in screen pixels, as the
  // font is. At font size 24 a height of 40 stays on one line and 48 wraps; 0 means no wrapping.
  style.wrapWidth = label.width > 0 && !oneLine ? static_cast<int>(entry.rect.width) : 0;
  style.align = AlignOf(label.pivot);
  PlaceText(label.text, style, entry.rect, tint, label.outline, entry.angle, label.height > 0);
}

void SdlRenderer::DrawImage(const Image& image, const ScreenLayout::Entry& entry, Color tint)
{
  // An image that has a sprite never looks up its sprite name: if the sprite's texture is not
  // available it becomes a plain card below, as does a name that is not found.
  if (const std::shared_ptr<engine::Sprite>& sprite = image.sprite) {
    if (SDL_Texture* texture = images_.Texture(sprite->texture())) {
      const Rect& part = sprite->rect();
      painter_.Picture({texture, part.x, part.y, part.width, part.height}, entry.rect, tint, entry.angle);
      return;
    }
  } else if (!image.spriteName.empty()) {
    if (const auto found = images_.Sprite(image.atlas, image.spriteName); found && found->region) {
      if (!found->border.Empty()) {
        painter_.Sliced(*found->region, found->border, entry.scale.y, entry.rect, tint);
      } else {
        painter_.Picture(*found->region, entry.rect, tint, entry.angle);
      }
      return;
    }
  }
  // Rounded corners on a full-screen fade would let the picture below show at the screen's
  // corners, and a turned card needs Fill because RoundedFill takes no angle.
  if (CoversScreen(entry.rect, screen_) || std::fabs(entry.angle) > 0.01f) {
    painter_.Fill(entry.rect, tint, entry.angle);
    return;
  }
  const float radius = std::min(14.0f * entry.scale.y, std::min(entry.rect.width, entry.rect.height) / 4);
  // A large card floats a little above what lies under it.
  if (entry.rect.width * entry.rect.height > screen_.x * screen_.y * 0.15f && tint.a > 0.9f) {
    // Drawn before the card, which then covers the middle of the shadow. A card that is not nearly
    // opaque gets none, since the shadow would show through it.
    painter_.Shadow(entry.rect, radius, 18 * entry.scale.y, 0.28f);
  }
  painter_.RoundedFill(entry.rect, radius, tint);
}

void SdlRenderer::DrawTexture(const UITexture& texture, const ScreenLayout::Entry& entry, Color tint)
{
  const std::shared_ptr<const Texture2D> image = texture.MainTexture();
  // The image is read for its size only after the cache has returned a texture. Without one
  // nothing is drawn, not even a placeholder.
  if (SDL_Texture* shown = images_.Texture(image)) {
    painter_.Picture({shown, 0, 0, static_cast<float>(image->Width()), static_cast<float>(image->Height())},
                     entry.rect, tint, entry.angle);
  }
}

void SdlRenderer::DrawText(const Text& text, const ScreenLayout::Entry& entry, Color tint)
{
  const GameObject* parent = entry.object->Parent();
  const InputField* field = parent != nullptr ? parent->GetComponent<InputField>() : nullptr;
  // The parent's field counts only if this is the text it types into; another text under the same
  // field is drawn as an ordinary one.
  if (field != nullptr && field->textComponent.Get() != &text) {
    field = nullptr;
  }
  SdlTextCache::Style style;
  style.pixelSize = PixelSize(static_cast<float>(text.fontSize), entry.scale.y);
  const bool boxed = entry.object->GetComponent<RectSize>() != nullptr;
  if (field != nullptr) {
    // A field shows one line from its left edge; its placeholder is paler than typed text.
    style.align = SdlTextCache::Align::Left;
    const bool placeholder = field->Text().empty();
    const Color shown = placeholder ? WithAlpha(tint, tint.a * 0.5f) : tint;
    // A little room from the field's rim, as the widget kit's inputs have.
    const float inset = 8 * entry.scale.x;
    const ScreenRect inside{entry.rect.x + inset, entry.rect.y, std::max(0.0f, entry.rect.width - 2 * inset),
                            entry.rect.height};
    // No wrapping and no fitting: long input keeps its size and runs on to the right, cut only by
    // the entry's clip.
    const float end = PlaceText(text.text, style, inside, shown, false, entry.angle, false);
    if (field == focusedField_ && caretOn_) {
      // With an empty field the text on show is the hint, so the caret stands at the left edge
      // instead of after it.
      DrawCaret(placeholder ? inside.x : end, entry.rect, static_cast<float>(style.pixelSize));
    }
    return;
  }
  style.wrapWidth = boxed ? static_cast<int>(entry.rect.width) : 0;
  PlaceText(text.text, style, entry.rect, tint, false, entry.angle, boxed);
}

void SdlRenderer::DrawInput(const UIInput& input, const ScreenLayout::Entry& entry)
{
  const ScreenRect& box = entry.touchRect;
  const float scale = entry.scale.y;
  const float radius = std::min(10.0f * scale, box.height / 2);
  const bool focused = UIInput::Selected() == &input;
  const Color rim = focused ? Color{0.98f, 0.62f, 0.25f, entry.alpha} : Color{0.62f, 0.58f, 0.70f, entry.alpha};
  const float edge = std::max(1.0f, 2.0f * scale);
  painter_.RoundedFill(box, radius, rim);
  // The pale box covers all but `edge` pixels of the coloured one, which leaves the rim. The
  // radius shrinks by the same amount to keep the rim even round the corners.
  painter_.RoundedFill({box.x + edge, box.y + edge, box.width - 2 * edge, box.height - 2 * edge}, radius - edge,
                       {1, 1, 1, 0.96f * entry.alpha});
  const float inset = 12 * scale;
  const ScreenRect inside{box.x + inset, box.y, box.width - 2 * inset, box.height};
  SdlTextCache::Style style;
  style.pixelSize = std::max(8, static_cast<int>(box.height * 0.5f));
  style.align = SdlTextCache::Align::Left;
  // An input whose template gives it a label of its own shows its text there.
  const bool labelled = input.gameObject().GetComponentInChildren<UILabel>() != nullptr;
  const std::string shown = labelled ? "" : input.isPassword ? InputField::Mask(input.value) : input.value;
  float end = inside.x;
  if (!shown.empty()) {
    painter_.Clip(entry.clip.Intersect(inside));
    end = PlaceText(shown, style, inside, WithAlpha(kInk, entry.alpha), false, 0, false);
    // The clip is widened again before the caret is drawn: at the right end of a full field it
    // stands just outside `inside` and would be cut off.
    painter_.Clip(entry.clip);
  } else if (!labelled && input.value.empty() && !input.placeholder.empty()) {
    // The hint stays while the field is empty, paler than what is typed; the caret stands before it.
    painter_.Clip(entry.clip.Intersect(inside));
    PlaceText(input.placeholder, style, inside, WithAlpha(kInk, entry.alpha * 0.45f), false, 0, false);
    painter_.Clip(entry.clip);
  }
  if (focused && caretOn_) {
    // Text wider than the field ends beyond it, so the caret is held at the field's right edge.
    DrawCaret(std::min(end, inside.x + inside.width), inside, static_cast<float>(style.pixelSize));
  }
}

void SdlRenderer::DrawCaret(float x, const ScreenRect& rect, float height)
{
  // `height` is the font's pixel size: 20 in a box 40 high gives min(32, 23) = 23.
  const float tall = std::min(rect.height * 0.8f, height * 1.15f);
  painter_.Fill({x + 1, rect.y + (rect.height - tall) / 2, std::max(2.0f, height / 12), tall}, kInk);
}

void SdlRenderer::DrawGuiDraws()
{
  for (const GuiDraws::Draw& draw : GuiDraws::Draws()) {
    painter_.Fill(draw.rect, draw.color);
  }
}

}  // namespace engine
