#pragma once
// The window back end: draws each frame's layout (ScreenLayout) into an SdlWindow, back to
// front (panels of a higher render queue over lower ones, canvases over all), each entry inside
// its clip rectangle with its alpha and angle: atlas sprites (whole, or sliced by their border;
// a sprite the atlas has no picture for as a soft placeholder in a colour of its own),
// textures, labels and canvas texts with the window's font (outlined, or with a light shadow
// under pale text), canvas images and their textures, text inputs with their text and, while
// focused, a blinking caret; then what components drew by hand in the GUI pass (GuiDraws).
// Logic never reads what it drew. The window must outlive it. Main thread only; throws
// EngineError when the font cannot be opened.
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/sdl/SdlImageCache.h"
#include "engine/render/sdl/SdlPainter.h"
#include "engine/render/sdl/SdlTextCache.h"
#include "engine/render/sdl/SdlWindow.h"

namespace engine {

class GameObject;
class Image;
class InputField;
class Text;
class UIInput;
class UILabel;
class UISprite;
class UITexture;

class SdlRenderer final : public RenderBackend {
public:
  SdlRenderer(SdlWindow& window, const std::filesystem::path& fontPath);

  void Present(const SceneManager& scenes, const ScreenLayout& layout) override;
  bool WantsLayout() const override { return true; }

  // Draws a layout without showing it (the benchmark; Present draws, then shows).
  void Draw(const ScreenLayout& layout);
  // The next Present keeps a copy of what it drew, for TakeCapture.
  void CaptureNextFrame() { captureNext_ = true; }
  std::optional<Snapshot> TakeCapture() { return std::exchange(captured_, std::nullopt); }

  SdlTextCache& Texts() { return texts_; }
  // The backdrop behind every screen, top and bottom colours.
  static constexpr Color kSkyTop{0.55f, 0.80f, 0.93f, 1};
  static constexpr Color kSkyBottom{0.99f, 0.88f, 0.74f, 1};

private:
  const std::vector<const ScreenLayout::Entry*>& DrawingOrder(const ScreenLayout& layout);
  void DrawEntry(const ScreenLayout::Entry& entry);
  void DrawSprite(const UISprite& sprite, const ScreenLayout::Entry& entry, Color tint);
  void DrawPlaceholder(const std::string& name, const ScreenLayout::Entry& entry, Color tint);
  void DrawLabel(const UILabel& label, const ScreenLayout::Entry& entry, Color tint);
  void DrawImage(const Image& image, const ScreenLayout::Entry& entry, Color tint);
  void DrawTexture(const UITexture& texture, const ScreenLayout::Entry& entry, Color tint);
  void DrawText(const Text& text, const ScreenLayout::Entry& entry, Color tint);
  void DrawInput(const UIInput& input, const ScreenLayout::Entry& entry);
  // A text picture placed in `rect` by `align`, with outline or shadow; where it ends.
  float PlaceText(const std::string& text, SdlTextCache::Style style, const ScreenRect& rect, Color color,
                  bool outline, float angle, bool fit);
  void DrawCaret(float x, const ScreenRect& rect, float height);
  void DrawGuiDraws();
  // The tint of what the player is pressing: a little darker, as a finger hides the light.
  Color Pressed(const GameObject& object, Color color) const;

  SdlWindow& window_;
  SdlPainter painter_;
  SdlTextCache texts_;
  SdlImageCache images_;
  std::vector<const ScreenLayout::Entry*> order_;
  Vector2 screen_;  // the drawing size of the frame being drawn
  const GameObject* pressed_ = nullptr;
  const InputField* focusedField_ = nullptr;
  bool caretOn_ = false;
  bool captureNext_ = false;
  std::optional<Snapshot> captured_;
};

}  // namespace engine
