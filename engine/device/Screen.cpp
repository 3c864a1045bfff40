/*
 * Answers the screen size from the window's override, else from the build settings over the
 * default. SetSize and ResetSize fill and empty the one slot holding the override.
 */
#include "engine/device/Screen.h"

#include <optional>

#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"

namespace engine {

namespace {

std::optional<Vector2>& SetByWindow()
{
  static std::optional<Vector2> size;
  return size;
}

}  // namespace

Vector2 Screen::Size()
{
  if (SetByWindow()) {
    return *SetByWindow();
  }
  Vector2 size = kDefaultSize;
  // Settings are asked for only once the services are installed.
  if (Services::Installed()) {
    const BuildSettings& settings = Services::Settings();
    size.x = settings.GetFloat("screen.width", size.x);
    size.y = settings.GetFloat("screen.height", size.y);
  }
  return size;
}

void Screen::SetSize(Vector2 size) { SetByWindow() = size; }

void Screen::ResetSize() { SetByWindow().reset(); }

}  // namespace engine
