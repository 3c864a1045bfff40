#pragma once
// The calls the phone, the album and the start-up tips make into screens of the city that are
// built beside them (the main city and the park). Until those screens are wired in, each call
// here logs "not built yet" and does nothing, or answers what a city without that screen
// would. When they land, each function becomes the one call it is named after, and the
// screens that use it stay as they are. Main thread only.
#include <memory>
#include <string>

namespace engine {
class Template;
class UIWidget;
}  // namespace engine

class PlannedCity2 {
public:
  // MainCity.RefrshAllData: ask the server for the travel state at once.
  static void MainCityRefrshAllData();
  // MainCity.OpenHome: back to the home screen.
  static void MainCityOpenHome();
  // MainCity.photoView: the photo view template the album clones into its cells. Until the
  // main city holds it, the photo view layout itself (the one its layout will name).
  static std::shared_ptr<const engine::Template> MainCityPhotoView();
  // GameUIPark.iShowRelogin: whether the park already shows its relogin message.
  static bool GameUIParkIShowRelogin();
  // GameUIPark.SetReLogin(type): the forced message and reload after the pet left (2) or
  // came home (1).
  static void GameUIParkSetReLogin(int type);

  // The texture widget of the UI kit (a picture loaded from the client's resources by path,
  // "Texture/card_01"): shows `path` in `widget`. The screens keep the path they chose beside
  // the widget, so what is shown can be followed before the widget draws it.
  static void ShowTexture(engine::UIWidget* widget, const std::string& path);

  static constexpr const char* kPhotoViewLayout = "layouts/PhotoView";
};
