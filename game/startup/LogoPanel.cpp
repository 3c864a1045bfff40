#include "game/startup/LogoPanel.h"

#include "game/startup/Logo.h"

void LogoPanel::Awake()
{
  // The template is active so that the panel registers when it is created; it waits
  // hidden until the start-up shows it.
  SetInstance(this);
  gameObject().SetActive(false);
}

void LogoPanel::ButtonClose()
{
  CancelInvoke();
  RootShow(false);
}

void LogoPanel::SetPrograss(float now, float max)
{
  nowf = now / 1024;
  maxf = max == 0 ? 1 : max / 1024;
}

void LogoPanel::GoUpdate()
{
  // Opening the package update page belongs to the SDK facade.
}

void LogoPanel::QuitUpdate()
{
  if (engine::GameObject* offer = gameObject().FindChild("NeedDown")) {
    offer->SetActive(false);
  }
  Logo::isCheckUpdate = true;
}

const engine::MethodTable& LogoPanel::Methods() const
{
  static const auto table = engine::MethodTable::Of<LogoPanel>({{"ButtonOpen", &LogoPanel::ButtonOpen},
                                                                {"ButtonClose", &LogoPanel::ButtonClose},
                                                                {"GoUpdate", &LogoPanel::GoUpdate},
                                                                {"QuitUpdate", &LogoPanel::QuitUpdate}});
  return table;
}
