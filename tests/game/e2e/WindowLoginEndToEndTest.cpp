// A login played in the window with synthesised mouse and keyboard events, as SDL delivers a
// player's: taps on the account window's inputs, a name and a password typed through SDL's
// text input, a tap on the login button, until the game server has accepted the login. And the
// back button: Escape closes the account window, and the login screen under it takes taps.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "EndToEndWorld.h"
#include "base/Utf8.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/InputField.h"
#include "engine/core/GameObject.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/UIButton.h"
#include "game/content/XmlManager.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/startup/login/GameUILogin.h"
#include "server/Crypto.h"

namespace {

using lumo::test::EndToEndWorld;
using QuorSDK::QuorAccountManager;

class WindowLoginEndToEndTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    world.StartClient({"window.videoDriver=offscreen", "window.software=true", "window.audioDriver=dummy"}, true);
    ASSERT_NE(world.Client().Window(), nullptr);
    ASSERT_TRUE(world.RunUntil(EndToEndWorld::WindowOnLoginPage)) << "the account window did not open";
    // The scene change's fade runs out before the player acts.
    world.RunFrames(45);
  }

  static void Push(SDL_Event& event)
  {
    event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // A tap where the widget takes touches, as the screen shows it now (one point a pixel).
  void Tap(const engine::Component& widget)
  {
    world.Engine().UpdateLayout();
    const engine::ScreenLayout::Entry* entry = world.Engine().Layout().Find(widget.gameObject());
    ASSERT_NE(entry, nullptr) << widget.gameObject().Path() << " is not on the screen";
    const engine::Vector2 at = entry->touchRect.Centre();
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = static_cast<int>(at.x);
      event.button.y = static_cast<int>(at.y);
      Push(event);
    }
    world.RunFrames(2);
  }

  // Typing as an input method hands it over: pieces of at most 31 bytes, whole characters.
  void Type(const std::string& text)
  {
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = at;
      while (end < text.size()) {
        std::size_t next = end;
        base::NextCodePoint(text, next);
        if (next - at > 31) {
          break;
        }
        end = next;
      }
      SDL_Event event{};
      event.type = SDL_TEXTINPUT;
      SDL_strlcpy(event.text.text, text.substr(at, end - at).c_str(), sizeof event.text.text);
      Push(event);
      at = end;
    }
    world.RunFrames(1);
  }

  void Key(SDL_Keycode key)
  {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.keysym.sym = key;
      Push(event);
    }
    world.RunFrames(2);
  }

  EndToEndWorld world;
};

TEST_F(WindowLoginEndToEndTest, APlayerTypesANameAndAPasswordAndReachesTheGameLogin)
{
  const std::string name = "window" + server::Crypto::RandomHex(4) + "@example.com";
  const std::string password = "Pw" + server::Crypto::RandomHex(5);
  std::optional<std::string> registered;
  QuorSDK::QuorHttpRequest::QuorSDKLogin(QuorSDK::QuorHttpRequest::kLoginRegister, name, password, "", "",
                                         [&](const std::string& reply) { registered = reply; });
  ASSERT_TRUE(world.RunUntil([&] { return registered.has_value(); }));

  QuorAccountManager* window = QuorAccountManager::Existing();
  ASSERT_TRUE(window->accountInput && window->pwdInput);
  Tap(*window->accountInput);
  Type(name);
  Tap(*window->pwdInput);
  Type("Pw");
  Type(password.substr(2));
  EXPECT_EQ(window->accountInput->Text(), name);
  EXPECT_EQ(window->pwdInput->Text(), password);
  EXPECT_EQ(window->pwdInput->textComponent->text, engine::InputField::Mask(password)) << "the field shows a mask";
  // What the player sees now (the caret blinks in the password field), kept beside the screens.
  world.Client().Window()->Renderer().CaptureNextFrame();
  world.RunFrames(1);
  const std::optional<engine::Snapshot> typed = world.Client().Window()->Renderer().TakeCapture();
  ASSERT_TRUE(typed.has_value());
  std::filesystem::create_directories(std::filesystem::path(LUMO_BINARY_DIR) / "window-shots");
  typed->SavePng(std::filesystem::path(LUMO_BINARY_DIR) / "window-shots" / "account_typed.png");

  const engine::Button* login = window->loginBtn && window->loginBtn->gameObject().activeInHierarchy()
                                    ? window->loginBtn.Get()
                                    : window->loginBtn1.Get();
  ASSERT_NE(login, nullptr);
  Tap(*login);
  ASSERT_TRUE(world.RunUntil([] { return GameUILogin::loginData != nullptr && XmlManager::loadFinish; }))
      << "game logins sent: " << world.Proxy().RequestsTo("/Login.php").size();

  const auto sdkLogins = world.Proxy().RequestsTo("/sdk/Login.php");
  ASSERT_FALSE(sdkLogins.empty());
  const auto gameLogins = world.Proxy().RequestsTo("/Login.php");
  ASSERT_EQ(gameLogins.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(gameLogins[0].reply).value("errCode", -1), 0);
  ASSERT_NE(NetData::playerData, nullptr);
  EXPECT_FALSE(window->IsRootShown());
}

TEST_F(WindowLoginEndToEndTest, EscapeClosesTheAccountWindowAndTheLoginScreenTakesTapsAgain)
{
  QuorAccountManager* window = QuorAccountManager::Existing();
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(window->IsRootShown()) << "back closes the window's top layer";
  EXPECT_FALSE(world.Engine().QuitRequested()) << "and does not end the game";

  world.RunFrames(60);
  engine::GameObject* logIn = GameUILogin::instance()->gameObject().FindChild("LoginSDK/SdkLogin");
  ASSERT_NE(logIn, nullptr);
  Tap(*logIn->GetComponent<engine::UIButton>());
  EXPECT_TRUE(EndToEndWorld::WindowOnLoginPage()) << "the login panel's button opens the window again";
}

}  // namespace
