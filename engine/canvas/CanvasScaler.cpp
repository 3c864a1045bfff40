#include "engine/canvas/CanvasScaler.h"

#include <cmath>
#include <optional>

#include "engine/core/Binder.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"

namespace engine {

namespace {

std::optional<Vector2>& SetSize()
{
  static std::optional<Vector2> size;
  return size;
}

}  // namespace

void CanvasScaler::Bind(Binder& binder)
{
  binder.Value("referenceWidth", referenceResolution.x);
  binder.Value("referenceHeight", referenceResolution.y);
  binder.Value("matchWidthOrHeight", matchWidthOrHeight);
}

float CanvasScaler::ScaleFactor() const
{
  const Vector2 screen = ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1;
  }
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 CanvasScaler::ScreenSize()
{
  if (SetSize()) {
    return *SetSize();
  }
  Vector2 size{1280, 720};
  // Before start-up (or in a bare test) there are no settings: the desktop default holds.
  if (Services::Installed()) {
    const BuildSettings& settings = Services::Settings();
    size.x = settings.GetFloat("screen.width", size.x);
    size.y = settings.GetFloat("screen.height", size.y);
  }
  return size;
}

void CanvasScaler::SetScreenSize(Vector2 size)
{
  SetSize() = size;
}

void CanvasScaler::ResetScreenSize()
{
  SetSize().reset();
}

}  // namespace engine
