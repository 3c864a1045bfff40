/*
 * Fills the core's callback slots with functions that reach the managers above it. Nothing but the
 * wiring happens in Install; the work runs later, when the core calls a hook. The panel and
 * manager behind the UI hooks are looked up on each call, so Install can run before they exist,
 * and a report that finds none is dropped.
 */
#include "game/startup/GameStartUp.h"

#include <string>

#include "game/content/DownloadManager.h"
#include "game/content/XmlManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GameControl.h"
#include "game/core/GameText.h"
#include "game/core/StartUpReport.h"
#include "game/startup/Logo.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/MainCityLink.h"
#include "game/startup/SDKManager.h"
#include "game/startup/ServerNotice.h"
#include "game/startup/VersionManager.h"
#include "game/ui/framework/UIManager.h"

namespace {

// A scene being left and a sound bank let go both drop their bundle from the downloads.
void ReleaseBundle(const std::string& name)
{
  if (DownloadManager* downloads = DownloadManager::instance()) {
    downloads->Clear(name, false);
  }
}

}  // namespace

void GameStartUp::Install()
{
  GameControl::startSteps = {
      .init =
          [] {
            // Called for the effect of instance() alone; the result is not used.
            ServerNotice::instance();
            VersionManager::instance()->Init();
          },
      .afterInit = [] { SDKManager::instance()->AskType(); },
      .leaveScene = ReleaseBundle,
      .paused = [] { MainCityLink::ApplicationPaused(); },
  };
  AudioManager::releaseBundle = ReleaseBundle;
  // Resolves a text id to the "name" value of its row in the language table.
  GameText::SetLookup([](int id) { return XmlManager::GetValue(XmlManager::XmlType::language, id, "name"); });
  GameText::SetHeadSink([](const std::string& text, bool same) {
    if (UIManager* manager = UIManager::instance()) {
      manager->DoEvent(UIManager::MessageInfo::HeadInfo, GameText::Args{text, same});
    }
  });
  StartUpReport::SetReceiver({
      .stage =
          [](int state) {
            if (LogoPanel* panel = LogoPanel::instance()) {
              panel->nowState = state;
            }
          },
      .progress =
          [](float now, float max) {
            if (LogoPanel* panel = LogoPanel::instance()) {
              panel->SetPrograss(now, max);
            }
          },
      .manifestLoaded = [] { Logo::manifestLoadOK = true; },
  });
}
