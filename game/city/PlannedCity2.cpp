/*
 * Logs a warning for calls into the city that have no target yet, and gives callers an answer they
 * can go on with: a loaded layout for the photo view, false for the relogin question. The photo
 * view and texture calls warn once per run, through a static flag in each.
 */
#include "game/city/PlannedCity2.h"

#include <string>

#include "base/Log.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"

namespace {

void NotBuiltYet(const std::string& call) { base::Log::Warning(call + ": not built yet"); }

}  // namespace

void PlannedCity2::MainCityRefrshAllData() { NotBuiltYet("MainCity.RefrshAllData"); }

void PlannedCity2::MainCityOpenHome() { NotBuiltYet("MainCity.OpenHome"); }

std::shared_ptr<const engine::Template> PlannedCity2::MainCityPhotoView()
{
  static bool told = false;
  if (!told) {
    told = true;
    NotBuiltYet(std::string("MainCity.photoView (the album uses ") + kPhotoViewLayout + ")");
  }
  return engine::Resources::LoadTemplate(kPhotoViewLayout);
}

bool PlannedCity2::GameUIParkIShowRelogin()
{
  NotBuiltYet("GameUIPark.iShowRelogin");
  return false;
}

void PlannedCity2::ShowTexture(engine::UIWidget* widget, const std::string& path)
{
  // Only the first path reaches the log; later pictures pass silently and the widget is left
  // untouched.
  static bool told = false;
  if (!told) {
    told = true;
    NotBuiltYet("the texture widget (first picture " + path + ")");
  }
  (void)widget;
}

void PlannedCity2::GameUIParkSetReLogin(int type) { NotBuiltYet("GameUIPark.SetReLogin(" + std::to_string(type) + ")"); }
