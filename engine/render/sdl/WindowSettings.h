#pragma once
// How the window back end opens its window: the choices a player or a test makes, read from
// the build settings ("window.*") by FromSettings, each with a default that works on a desktop.
#include <filesystem>
#include <string>

namespace engine {

class BuildSettings;

struct WindowSettings {
  std::string title = "Lumo";
  int width = 1280;   // points; the pixels follow the display's density
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  // Draw with SDL's software renderer even where an accelerated one exists.
  bool software = false;
  // SDL's video driver ("offscreen" for tests without a display); empty: SDL's own choice.
  std::string videoDriver;
  // A TrueType font that covers the Chinese and the Latin texts.
  std::filesystem::path fontPath;
  // A PNG for the window's icon; empty or unreadable: the icon drawn by the window itself.
  std::filesystem::path iconPath;
  // Sound through SDL_mixer; off, or without an audio device, the engine's null device stays.
  bool audio = true;
  // SDL's audio driver ("dummy" plays in silence); empty: SDL's own choice.
  std::string audioDriver;

  // The font the build was configured with (LUMO_FONT_PATH).
  static std::filesystem::path DefaultFontPath();
  // "window.width", "window.height", "window.vsync", "window.software", "window.videoDriver",
  // "window.font", "window.icon" (a path under the packaged assets folder or absolute),
  // "window.audio" and "window.audioDriver".
  static WindowSettings FromSettings(const BuildSettings& settings, const std::filesystem::path& assets);
};

}  // namespace engine
