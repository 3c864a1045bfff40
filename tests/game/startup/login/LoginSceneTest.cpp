/*
 * Loads the login scene over a kept root object and UI camera and checks that a single login panel
 * ends up under the camera, opened for the login state. The fixture registers a loader that
 * instantiates the objects of the scene file, and LoadLogin runs it immediately. Returning to the
 * scene is tested by loading it twice.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/ui/UICamera.h"
#include "game/core/GameControl.h"
#include "game/core/GameData.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/startup/SDKMaskManager.h"
#include "game/startup/login/GameUILogin.h"
#include "support/GameFixture.h"

namespace {

// The login scene as the client loads it, from the package's scene file, on top of a kept
// root object and UI camera.
class LoginSceneTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  LoginSceneTest()
  {
    engine::Resources::AddFolder(std::filesystem::path(LUMO_SOURCE_DIR) / "data");
    QuorSDK::QuorSDKData::ResetInstance();
    GameUILogin::ResetSession();
    engine::GameObject* root = engine::GameObject::Create("GameControl");
    // Stops the start-up coroutines so that they cannot interfere with the scene under test.
    root->AddComponent<GameControl>()->StopAllCoroutines();
    engine::DontDestroyOnLoad(root);
    engine::GameObject* uiRoot = engine::GameObject::Create("UI Root");
    engine::DontDestroyOnLoad(uiRoot);
    camera = engine::GameObject::Create("Camera", uiRoot);
    camera->AddComponent<engine::UICamera>();
    engine.Scenes().Register("Login", [] {
      auto objects = engine::Resources::LoadScene("scenes/Login");
      // ASSERT_TRUE leaves just this lambda: the failure is recorded, but the test body carries on
      // without the scene's objects.
      ASSERT_TRUE(objects.has_value());
      for (const auto& object : *objects) {
        object->Instantiate(nullptr);
      }
    });
  }
  ~LoginSceneTest() override { QuorSDK::QuorSDKData::ResetInstance(); }

  void LoadLogin()
  {
    Frames(90);  // real time passes, so the panel's login may start
    engine.Scenes().LoadScene("Login", engine::LoadSceneMode::Additive);
    // Carries out the queued load now, so callers can check the scene without running another
    // frame.
    engine.Scenes().ProcessLoads();
  }

  int LoginPanels() const
  {
    int count = 0;
    // The loop ends at the first null child, and it looks at direct children of the camera only.
    for (int i = 0; engine::GameObject* child = camera->Child(i); ++i) {
      count += child->Name() == "LoginPanel" ? 1 : 0;
    }
    return count;
  }

  engine::GameObject* camera = nullptr;
};

TEST_F(LoginSceneTest, TheSceneOpensItsLoginPanelAndBringsAHiddenClickMask)
{
  LoadLogin();
  EXPECT_EQ(GameData::gameState, GameState::Login);
  ASSERT_NE(GameUILogin::instance(), nullptr);
  EXPECT_EQ(GameUILogin::instance()->gameObject().Parent(), camera) << "made under the UI camera";
  EXPECT_TRUE(GameUILogin::instance()->IsShow()) << "the login state's panel list opened it";
  EXPECT_TRUE(GameUILogin::IsLogin());
  ASSERT_NE(SDKMaskManager::instance.Get(), nullptr);
  EXPECT_FALSE(SDKMaskManager::instance->gameObject().activeSelf());
  for (const std::string& error : log.Errors()) {
    // No language table in this world: only the missing texts may be reported.
    EXPECT_NE(error.find("language no id"), std::string::npos) << error;
  }
}

TEST_F(LoginSceneTest, ComingBackToTheLoginSceneKeepsOneLoginPanel)
{
  LoadLogin();
  GameUILogin* first = GameUILogin::instance();
  // Closed first, so that the panel being visible at the end proves the second load opened it.
  first->ButtonClose();
  LoadLogin();
  EXPECT_EQ(LoginPanels(), 1);
  // The same pointer shows that the existing panel was reused, not replaced by a new one.
  EXPECT_EQ(GameUILogin::instance(), first);
  EXPECT_TRUE(first->IsShow()) << "opened again for the login state";
}

}  // namespace
