// The player's language on the desktop: the sample package follows the device, whose language
// is the user's locale (LC_ALL, LC_MESSAGES, LANG, the first set), so the login window speaks
// English under an English locale and Chinese under a Chinese one; the setting
// device.language wins over the locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EndToEndWorld.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/sdk/window/QuorAccountManager.h"

namespace {

using lumo::test::EndToEndWorld;

std::string CanvasLabel(const std::string& button)
{
  const engine::GameObject* object = engine::GameObject::Find(button);
  const engine::GameObject* label = object != nullptr ? object->FindChild("Label") : nullptr;
  const auto* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
  return text != nullptr ? text->text : "(no label at " + button + ")";
}

std::string WidgetLabel(const std::string& name)
{
  const engine::GameObject* object = engine::GameObject::Find(name);
  const auto* label = object != nullptr ? object->GetComponent<engine::UILabel>() : nullptr;
  return label != nullptr ? label->text : "(no label at " + name + ")";
}

bool LoginScreenUp()
{
  const QuorSDK::QuorAccountManager* window = QuorSDK::QuorAccountManager::Existing();
  return EndToEndWorld::Shown("LoginPanel") && window != nullptr && window->IsRootShown();
}

TEST(LanguageEndToEndTest, TheLoginWindowSpeaksTheLocalesLanguageUnlessTheSettingNamesOne)
{
  struct Case {
    const char* locale;
    std::vector<std::string> settings;
    const char* guestButton;  // the account window's (the SDK's texts)
    const char* loginButton;  // the login panel's (the game's language table)
  };
  const Case cases[] = {
      {"en_US.UTF-8", {}, "Play as guest", "Log in"},
      {"zh_CN.UTF-8", {}, "游客登录", "登录"},
      {"zh_TW.UTF-8", {}, "遊客登入", "登入"},
      // A language the package has no table for: the game's texts are English, the SDK's come
      // from the first column of its text table.
      {"fr_FR.UTF-8", {}, "游客登录", "Log in"},
      {"en_US.UTF-8", {"device.language=zh_CN"}, "游客登录", "登录"},
      {"zh_CN.UTF-8", {"device.language=English"}, "Play as guest", "Log in"},
  };
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.settings.empty() ? "" : " with " + c.settings[0]));
    setenv("LANG", c.locale, 1);
    EndToEndWorld world;
    world.FollowLocale();
    world.StartClient(c.settings);
    ASSERT_TRUE(world.RunUntil(LoginScreenUp)) << "the login screen never came up";
    world.RunFrames(2);
    EXPECT_EQ(CanvasLabel("guestBtn"), c.guestButton);
    EXPECT_EQ(WidgetLabel("SdkLogin"), c.loginButton);
  }
}

}  // namespace
