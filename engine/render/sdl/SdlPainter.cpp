/*
 * Draws the shapes of the interface with an SDL renderer: plain, turned and rounded fills, soft
 * shadows, pictures, nine-piece pictures and a backdrop gradient. Corners, the shadow and the
 * gradient are pixel pictures computed on first need and kept as textures, so later draws are
 * mostly copies. Corners are white and take their colour from a tint at each draw; Shadow goes
 * through Sliced with its own picture. Edges are mostly rounded to whole pixels so that
 * neighbouring pieces meet. The clip and the tints stay set in SDL until they are set again.
 */
#include "engine/render/sdl/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// The shadow picture is 66 pixels a side: 32 of fade, 2 solid in the middle, 32 of fade.
constexpr int kShadowSide = 32;  // the blur's reach in the shadow picture
// Bounds both the size of a corner picture and the number of radii that corners_ can hold.
constexpr int kLargestCorner = 96;

// Values outside 0 to 1 are clamped before scaling; 0.5 becomes 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// Whole pixels: rounded corners and fills then meet without seams.
SDL_Rect Snap(const ScreenRect& rect)
{
  // The edges are rounded, not the width. A box at 10.4 that is 10.4 wide ends at 20.8 and covers
  // 10 to 21, and a neighbour starting at 20.8 starts at 21 too.
  const int left = static_cast<int>(std::lround(rect.x));
  const int top = static_cast<int>(std::lround(rect.y));
  const int right = static_cast<int>(std::lround(rect.x + rect.width));
  const int bottom = static_cast<int>(std::lround(rect.y + rect.height));
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Answers null when SDL makes no texture. The pixels must hold width times height entries, as the
// row length given to SDL is four bytes a pixel.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height, const std::vector<Uint32>& argb, bool blend)
{
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) {
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  return texture;
}

Uint32 Argb(float a, float r, float g, float b)
{
  return (static_cast<Uint32>(Channel(a)) << 24) | (static_cast<Uint32>(Channel(r)) << 16) |
         (static_cast<Uint32>(Channel(g)) << 8) | static_cast<Uint32>(Channel(b));
}

// SDL multiplies the picture by these values and keeps them on the texture, so each draw of a
// shared texture has to set its own first.
void Tint(SDL_Texture* texture, Color tint)
{
  const SDL_Color c = ToSdl(tint);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

// Must run while the renderer still exists, as SDL frees a renderer's textures with it.
SdlPainter::~SdlPainter()
{
  for (auto& [radius, texture] : corners_) {
    SDL_DestroyTexture(texture);
  }
  if (shadow_ != nullptr) {
    SDL_DestroyTexture(shadow_);
  }
  if (gradient_ != nullptr) {
    SDL_DestroyTexture(gradient_);
  }
}

// Holds for all later drawing on this renderer until the next call.
void SdlPainter::Clip(const ScreenRect& clip)
{
  const SDL_Rect rect = Snap(clip);
  SDL_RenderSetClipRect(renderer_, &rect);
}

// The angle is in degrees, clockwise on the screen. Upright boxes are snapped to whole pixels;
// turned ones keep their fractions and are drawn as two triangles. Both use the renderer's current
// draw blend mode.
void SdlPainter::Fill(const ScreenRect& rect, Color color, float angle)
{
  const SDL_Color c = ToSdl(color);
  if (c.a == 0 || rect.Empty()) {
    return;
  }
  if (std::fabs(angle) < 0.01f) {
    const SDL_Rect snapped = Snap(rect);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &snapped);
    return;
  }
  const float turn = angle * static_cast<float>(M_PI) / 180.0f;
  const float cosine = std::cos(turn);
  const float sine = std::sin(turn);
  const Vector2 centre = rect.Centre();
  std::array<SDL_Vertex, 4> corners{};
  const std::array<Vector2, 4> offsets{{{-rect.width / 2, -rect.height / 2},
                                        {rect.width / 2, -rect.height / 2},
                                        {rect.width / 2, rect.height / 2},
                                        {-rect.width / 2, rect.height / 2}}};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    // Turns each corner about the centre. As y grows downwards, a quarter turn takes the offset
    // (10, 0) to (0, 10), from the right side to the bottom.
    corners[i].position = {centre.x + offsets[i].x * cosine - offsets[i].y * sine,
                           centre.y + offsets[i].x * sine + offsets[i].y * cosine};
    corners[i].color = c;
  }
  const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, corners.data(), 4, indices.data(), 6);
}

SDL_Texture* SdlPainter::Corner(int radius)
{
  if (auto found = corners_.find(radius); found != corners_.end()) {
    return found->second;
  }
  // A quarter disc, the top-left corner, edges smoothed over one pixel.
  std::vector<Uint32> pixels(static_cast<std::size_t>(radius * radius));
  const float r = static_cast<float>(radius);
  for (int y = 0; y < radius; ++y) {
    for (int x = 0; x < radius; ++x) {
      // Measured from the pixel's middle to the disc's centre, which is the picture's bottom-right
      // corner. With radius 8, pixel (0, 0) is 10.6 away and comes out clear, while pixel (7, 7)
      // is 0.7 away and comes out solid.
      const float distance = std::hypot(r - (static_cast<float>(x) + 0.5f), r - (static_cast<float>(y) + 0.5f));
      pixels[static_cast<std::size_t>(y * radius + x)] = Argb(std::clamp(r - distance + 0.5f, 0.0f, 1.0f), 1, 1, 1);
    }
  }
  SDL_Texture* texture = MakeTexture(renderer_, radius, radius, pixels, true);
  // A null is kept as well, so a corner that could not be made is not tried again.
  corners_[radius] = texture;
  return texture;
}

void SdlPainter::RoundedFill(const ScreenRect& rect, float radius, Color color)
{
  const SDL_Rect box = Snap(rect);
  // Opposite corners must not overlap: a box of 40 by 10 with radius 8 gets 5. Below 2 pixels the
  // rounding is dropped and a plain fill is drawn.
  const int r = std::min({static_cast<int>(std::lround(radius)), box.w / 2, box.h / 2, kLargestCorner});
  if (r < 2) {
    Fill(rect, color);
    return;
  }
  SDL_Texture* corner = Corner(r);
  const SDL_Color c = ToSdl(color);
  if (c.a == 0) {
    return;
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // The bands and corners touch but do not overlap, so a translucent colour is not blended twice
  // anywhere. A box of 40 by 20 with radius 5 gives one band of 30 by 20 and two of 5 by 10.
  const std::array<SDL_Rect, 3> bands{{{box.x + r, box.y, box.w - 2 * r, box.h},
                                       {box.x, box.y + r, r, box.h - 2 * r},
                                       {box.x + box.w - r, box.y + r, r, box.h - 2 * r}}};
  SDL_RenderFillRects(renderer_, bands.data(), static_cast<int>(bands.size()));
  if (corner == nullptr) {
    return;
  }
  Tint(corner, color);
  // The one picture is a top-left corner; flipping it gives the other three.
  const std::array<std::pair<SDL_Rect, int>, 4> placed{{
      {{box.x, box.y, r, r}, SDL_FLIP_NONE},
      {{box.x + box.w - r, box.y, r, r}, SDL_FLIP_HORIZONTAL},
      {{box.x, box.y + box.h - r, r, r}, SDL_FLIP_VERTICAL},
      {{box.x + box.w - r, box.y + box.h - r, r, r}, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
  }};
  for (const auto& [at, flip] : placed) {
    SDL_RenderCopyEx(renderer_, corner, nullptr, &at, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

SDL_Texture* SdlPainter::ShadowTexture()
{
  if (shadow_ != nullptr) {
    return shadow_;
  }
  constexpr int kSide = 2 * kShadowSide + 2;
  std::vector<Uint32> pixels(static_cast<std::size_t>(kSide * kSide));
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The distance counts from the edge of the solid middle, not from its centre. The picture's
      // centre is at 33, so x 32 gives 0 and x 0 gives 31.5, almost the full reach.
      const float dx = std::max(0.0f, std::fabs(static_cast<float>(x) + 0.5f - kSide / 2.0f) - 1);
      const float dy = std::max(0.0f, std::fabs(static_cast<float>(y) + 0.5f - kSide / 2.0f) - 1);
      const float fade = std::clamp(1 - std::hypot(dx, dy) / kShadowSide, 0.0f, 1.0f);
      // Squaring softens the fall: halfway out the alpha is 0.25 instead of 0.5.
      pixels[static_cast<std::size_t>(y * kSide + x)] = Argb(fade * fade, 0, 0, 0);
    }
  }
  shadow_ = MakeTexture(renderer_, kSide, kSide, pixels, true);
  return shadow_;
}

void SdlPainter::Shadow(const ScreenRect& rect, float radius, float spread, float alpha)
{
  SDL_Texture* texture = ShadowTexture();
  if (texture == nullptr || spread <= 0 || rect.Empty()) {
    return;
  }
  // The picture's border is scaled to exactly this reach, so the fade lies outside the rect and
  // the hollow middle matches it. Spread 12 and radius 8 give a reach of 16, a scale of 0.5 and
  // borders of 16 pixels.
  const float reach = spread + radius / 2;
  const ScreenRect around{rect.x - reach, rect.y - reach, rect.width + 2 * reach, rect.height + 2 * reach};
  const float side = 2 * kShadowSide + 2;
  // Hollow: the card drawn next covers the middle, and a software renderer saves the most there.
  Sliced({texture, 0, 0, side, side}, {kShadowSide, kShadowSide, kShadowSide, kShadowSide}, reach / kShadowSide,
         around, {0, 0, 0, alpha}, true);
}

// Turns about the middle of the target, in degrees clockwise. The source is cut down to whole
// texture pixels, while the target keeps its fractions.
void SdlPainter::Picture(const TextureRegion& region, const ScreenRect& rect, Color tint, float angle)
{
  if (region.texture == nullptr || rect.Empty() || tint.a <= 0) {
    return;
  }
  Tint(region.texture, tint);
  const SDL_Rect source{static_cast<int>(region.x), static_cast<int>(region.y), static_cast<int>(region.width),
                        static_cast<int>(region.height)};
  const SDL_FRect target{rect.x, rect.y, rect.width, rect.height};
  SDL_RenderCopyExF(renderer_, region.texture, &source, &target, angle, nullptr, SDL_FLIP_NONE);
}

// Splits the region into three rows and three columns. The corners are sized by borderScale, the
// sides stretch along one direction and the middle along both.
void SdlPainter::Sliced(const TextureRegion& region, const SliceBorder& border, float borderScale,
                        const ScreenRect& rect, Color tint, bool hollow)
{
  if (region.texture == nullptr || rect.Empty() || tint.a <= 0) {
    return;
  }
  Tint(region.texture, tint);
  // Borders wider than the target share it in their own proportion.
  float left = border.left * borderScale;
  float right = border.right * borderScale;
  float top = border.top * borderScale;
  float bottom = border.bottom * borderScale;
  // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, which leaves the middle column
  // empty. Height is fitted separately, so a corner may lose its proportions.
  if (left + right > rect.width) {
    const float fit = rect.width / (left + right);
    left *= fit;
    right *= fit;
  }
  if (top + bottom > rect.height) {
    const float fit = rect.height / (top + bottom);
    top *= fit;
    bottom *= fit;
  }
  // Cut at the unscaled borders, since these are texture pixels; borderScale affects the target
  // alone.
  const std::array<float, 4> sourceX{region.x, region.x + border.left, region.x + region.width - border.right,
                                     region.x + region.width};
  const std::array<float, 4> sourceY{region.y, region.y + border.top, region.y + region.height - border.bottom,
                                     region.y + region.height};
  // The nine pieces meet on whole pixels, so that no seam opens between them at any scale.
  const auto snap = [](float at) { return std::round(at); };
  const std::array<float, 4> targetX{snap(rect.x), snap(rect.x + left), snap(rect.x + rect.width - right),
                                     snap(rect.x + rect.width)};
  const std::array<float, 4> targetY{snap(rect.y), snap(rect.y + top), snap(rect.y + rect.height - bottom),
                                     snap(rect.y + rect.height)};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      if (hollow && row == 1 && column == 1) {
        continue;
      }
      const SDL_Rect source{static_cast<int>(sourceX[column]), static_cast<int>(sourceY[row]),
                            static_cast<int>(sourceX[column + 1] - sourceX[column]),
                            static_cast<int>(sourceY[row + 1] - sourceY[row])};
      const SDL_FRect target{targetX[column], targetY[row], targetX[column + 1] - targetX[column],
                             targetY[row + 1] - targetY[row]};
      // A border of 0 makes empty pieces, which are skipped; with no borders at all the middle
      // piece is the whole picture.
      if (source.w > 0 && source.h > 0 && target.w > 0 && target.h > 0) {
        SDL_RenderCopyF(renderer_, region.texture, &source, &target);
      }
    }
  }
}

// One gradient is kept, so asking for two different ones in turn would rebuild the texture at each
// call. The alpha of both colours is ignored.
void SdlPainter::Gradient(const ScreenRect& rect, Color top, Color bottom)
{
  const SDL_Rect box = Snap(rect);
  if (box.w <= 0 || box.h <= 0) {
    return;
  }
  // The gradient is computed pixel by pixel, so it is redone only for a new size or colour, or
  // when no texture exists yet.
  if (gradient_ == nullptr || gradientWidth_ != box.w || gradientHeight_ != box.h || !(gradientTop_ == top) ||
      !(gradientBottom_ == bottom)) {
    if (gradient_ != nullptr) {
      SDL_DestroyTexture(gradient_);
    }
    // Made at the size it is drawn, so that every frame is one plain copy; a few large, faint
    // rings give the backdrop some depth.
    std::vector<Uint32> pixels(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h));
    const float w = static_cast<float>(box.w);
    const float h = static_cast<float>(box.h);
    // Each ring is its centre as shares of width and height, then its radius as a share of the
    // height. In a box of 1000 by 500 the first is centred at (120, 90) with radius 110.
    const std::array<std::array<float, 3>, 4> rings{{{0.12f, 0.18f, 0.22f}, {0.86f, 0.3f, 0.16f},
                                                     {0.7f, 0.92f, 0.26f}, {0.2f, 0.82f, 0.12f}}};
    for (int y = 0; y < box.h; ++y) {
      // Runs from 0 in the first row to 1 in the last; a single row takes the top colour, which
      // avoids dividing by zero.
      const float share = h > 1 ? static_cast<float>(y) / (h - 1) : 0;
      const float r = top.r + (bottom.r - top.r) * share;
      const float g = top.g + (bottom.g - top.g) * share;
      const float b = top.b + (bottom.b - top.b) * share;
      for (int x = 0; x < box.w; ++x) {
        float glow = 0;
        for (const auto& ring : rings) {
          const float radius = ring[2] * h;
          const float distance = std::hypot(static_cast<float>(x) - ring[0] * w, static_cast<float>(y) - ring[1] * h);
          // Each ring adds up to 0.06 at its centre and fades to nothing at its edge; where rings
          // overlap, the glows add up.
          glow += distance < radius ? 0.06f * (1 - distance / radius) : 0;
        }
        // The glow moves a colour part of the way to white: 0.5 with a glow of 0.06 becomes 0.53.
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(box.w) + static_cast<std::size_t>(x)] =
            Argb(1, r + (1 - r) * glow, g + (1 - g) * glow, b + (1 - b) * glow);
      }
    }
    // Made without blending, so the backdrop replaces what lies under it.
    gradient_ = MakeTexture(renderer_, box.w, box.h, pixels, false);
    gradientWidth_ = box.w;
    gradientHeight_ = box.h;
    gradientTop_ = top;
    gradientBottom_ = bottom;
  }
  if (gradient_ != nullptr) {
    SDL_RenderCopy(renderer_, gradient_, nullptr, &box);
  }
}

}  // namespace engine
