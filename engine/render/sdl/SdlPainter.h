#pragma once
// The drawing primitives of the window back end on one SDL renderer: plain and rounded
// rectangles, soft shadows, pictures whole or sliced in nine, a caret, the clip rectangle,
// each tinted by a colour whose alpha is the widget's. Rectangles are screen pixels
// (ScreenRect). The rounded corners and the shadow come from small pictures made once, so a
// software renderer draws them as plain copies. Main thread only; owns what it made.
#include <map>

#include "engine/core/Math.h"
#include "engine/render/ScreenRect.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The edges of a sliced picture that keep their size, in the picture's pixels.
struct SliceBorder {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  bool Empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

// A rectangle of a texture, in the texture's pixels.
struct TextureRegion {
  SDL_Texture* texture = nullptr;
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

class SdlPainter {
public:
  explicit SdlPainter(SDL_Renderer* renderer);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }

  void Clip(const ScreenRect& clip);
  // A rectangle of one colour; turned about its centre by `angle` degrees (clockwise).
  void Fill(const ScreenRect& rect, Color color, float angle = 0);
  void RoundedFill(const ScreenRect& rect, float radius, Color color);
  // A blurred dark rectangle under `rect`, `spread` pixels wide.
  void Shadow(const ScreenRect& rect, float radius, float spread, float alpha);
  void Picture(const TextureRegion& region, const ScreenRect& rect, Color tint, float angle = 0);
  // The corners keep `border` (scaled by `borderScale`), the edges stretch one way, the
  // middle both ways (left out when `hollow`: something covers it).
  void Sliced(const TextureRegion& region, const SliceBorder& border, float borderScale, const ScreenRect& rect,
              Color tint, bool hollow = false);
  // A vertical gradient over the whole of `rect` (the background behind everything).
  void Gradient(const ScreenRect& rect, Color top, Color bottom);

private:
  SDL_Texture* Corner(int radius);
  SDL_Texture* ShadowTexture();

  SDL_Renderer* renderer_;
  std::map<int, SDL_Texture*> corners_;
  SDL_Texture* shadow_ = nullptr;
  SDL_Texture* gradient_ = nullptr;
  int gradientWidth_ = 0;
  int gradientHeight_ = 0;
  Color gradientTop_;
  Color gradientBottom_;
};

}  // namespace engine
