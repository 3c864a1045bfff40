// The sound clips the packer synthesises for the sample, read by the client's sound service.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/GameControl.h"
#include "support/GameFixture.h"
#include "tools/packer/AssetsPacker.h"

namespace {

struct SampleSoundsTest : ::testing::Test, lumo::test::GameFixture {};

TEST_F(SampleSoundsTest, EveryUISoundTypeAndTheMainCitysMusicHaveAClipTheClientPlays)
{
  // Packing writes the clips below the test's own folder, which is then added to the resources.
  // Both steps come before the first AudioManager::instance() call, since saveAudio is read
  // straight after it.
  packer::AssetsPacker::Pack(lumo::test::SourceDir() / "data", dir / "packaged");
  engine::Resources::AddFolder(dir / "packaged" / "Resources");
  engine::GameObject::Create("GameControl")->AddComponent<GameControl>()->StopAllCoroutines();
  AudioManager* audio = AudioManager::instance();
  // The loop takes Close as the last UIAudioType. A value added behind it would not be checked
  // here by name, though its clip would change the total expected below.
  for (int i = 0; i <= static_cast<int>(UIAudioType::Close); ++i) {
    const std::string name = "Audio_UI_" + std::string(UIAudioTypeName(static_cast<UIAudioType>(i)));
    SCOPED_TRACE(name);
    ASSERT_TRUE(audio->saveAudio.contains(name));
    EXPECT_GT(audio->saveAudio.at(name)->Length(), 0);
    EXPECT_LT(audio->saveAudio.at(name)->Length(), 1) << "a UI sound is short";
  }
  ASSERT_TRUE(audio->saveAudio.contains("bgm01"));
  EXPECT_GE(audio->saveAudio.at("bgm01")->Length(), 10);
  EXPECT_EQ(audio->saveAudio.size(), 10u);
  EXPECT_TRUE(log.Errors().empty());

  audio->PlayNibMusic("bgm01");
  audio->volume = 1;
  audio->PlayAudio(UIAudioType::GetGlass);
  // The null device records the names of the clips in the order they were played. The cast to a
  // reference throws std::bad_cast if the engine runs with another device.
  EXPECT_EQ(dynamic_cast<engine::NullAudioDevice&>(engine.Audio()).Played(),
            (std::vector<std::string>{"bgm01", "Audio_UI_GetGlass"}));
}

}  // namespace
