/*
 * Fills a WindowSettings from the build settings. Each lookup passes the field's present value as
 * its fallback, so the defaults live in the header alone; font and icon get theirs here, and
 * resizable is not read at all.
 */
#include "engine/render/sdl/WindowSettings.h"

#include "engine/core/BuildSettings.h"

#ifndef LUMO_FONT_PATH
// Used only when the build defines no font path of its own.
#define LUMO_FONT_PATH "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace engine {

std::filesystem::path WindowSettings::DefaultFontPath() { return LUMO_FONT_PATH; }

WindowSettings WindowSettings::FromSettings(const BuildSettings& settings, const std::filesystem::path& assets)
{
  WindowSettings window;
  window.title = settings.GetString("app.productName", window.title);
  window.width = settings.GetInt("window.width", window.width);
  window.height = settings.GetInt("window.height", window.height);
  window.vsync = settings.GetBool("window.vsync", window.vsync);
  window.software = settings.GetBool("window.software", window.software);
  window.videoDriver = settings.GetString("window.videoDriver", window.videoDriver);
  window.fontPath = settings.GetString("window.font", DefaultFontPath().string());
  const std::filesystem::path icon = settings.GetString("window.icon", "Resources/Texture/app_icon.png");
  // A relative icon path is taken from the assets folder, not from the working directory.
  window.iconPath = icon.is_absolute() ? icon : assets / icon;
  window.audio = settings.GetBool("window.audio", window.audio);
  window.audioDriver = settings.GetString("window.audioDriver", window.audioDriver);
  return window;
}

}  // namespace engine
