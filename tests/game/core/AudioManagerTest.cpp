/*
 * Plays UI sounds and music through AudioManager and reads back from a NullAudioDevice what was
 * started, on which voice and how loud. The base fixture writes silent clips into a folder,
 * registers it and then creates GameControl, which brings the manager with it. UIAudioTest adds a
 * UI root, a camera and a panel, so that a simulated tap travels from touch input to a control's
 * UIAudio and on to the same device. The sound switch, the bundle hook and the screen size are
 * static: tests set the switch they depend on, and the destructors reset the other two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/device/Screen.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/core/AudioManager.h"
#include "game/core/GameControl.h"
#include "game/core/SaveManager.h"
#include "game/core/UIAudio.h"
#include "support/GameFixture.h"
#include "support/WavFile.h"

namespace {

using Kind = engine::NullAudioDevice::Event::Kind;

// The root object with its managers only (no start-up), and the sounds of a package:
// two UI sounds and the music, half a second each.
struct AudioManagerTest : ::testing::Test, lumo::test::GameFixture {
  AudioManagerTest()
  {
    // A clip goes by its file name without the extension. Dig, Swing and bgm99 have no file here,
    // and later tests rely on that.
    for (const char* name : {"Audio_UI_Click", "Audio_UI_GetGlass", "bgm01"}) {
      lumo::test::WriteSilentWav(dir / "res" / "AudioData" / (std::string(name) + ".wav"), 0.5);
    }
    // The folder has to be registered before GameControl is created, because the manager loads its
    // clips at its own creation.
    engine::Resources::AddFolder(dir / "res");
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>()->StopAllCoroutines();
  }
  // A test's hook can hold references to its local variables, so it must not outlive the test.
  ~AudioManagerTest() override { AudioManager::releaseBundle = nullptr; }

  // The cast is to a reference, so any other audio device throws std::bad_cast here instead of
  // yielding a null pointer.
  engine::NullAudioDevice& Device() { return dynamic_cast<engine::NullAudioDevice&>(engine.Audio()); }
  AudioManager& Audio() { return *AudioManager::instance(); }
  float MusicVolume() { return Audio().Music().volume(); }
};

TEST_F(AudioManagerTest, TheSwitchSetsTheMusicVolumeAndTogglingTwiceStoresTrueAgain)
{
  struct Case {
    bool open;
    bool small;
    float volume;
  };
  // The small setting counts only while the switch is on, where it lowers the music from 1 to 0.1.
  // With the switch off the volume is 0 in both cases.
  for (const Case& c : {Case{true, false, 1}, Case{true, true, 0.1f}, Case{false, false, 0}, Case{false, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.open) + " " + std::to_string(c.small));
    AudioManager::AudioOpen = c.open;
    Audio().SetMusic(c.small);
    EXPECT_FLOAT_EQ(MusicVolume(), c.volume);
  }

  AudioManager::AudioOpen = true;
  Audio().AudioToggle();
  EXPECT_FALSE(AudioManager::AudioOpen);
  EXPECT_EQ(SaveManager::LoadString("OpenAudio"), "False");
  EXPECT_EQ(MusicVolume(), 0) << "the toggle silences the music";
  Audio().AudioToggle();
  EXPECT_TRUE(AudioManager::AudioOpen);
  EXPECT_EQ(SaveManager::LoadString("OpenAudio"), "True");
  EXPECT_EQ(MusicVolume(), 1);
}

TEST_F(AudioManagerTest, InitReadsTheStoredSwitchOnlyWhenItReadsAsABoolean)
{
  struct Case {
    const char* stored;  // nullptr: no key
    bool before;
    bool after;
  };
  // Surrounding spaces and letter case are ignored, so " TRUE " reads as true. A missing key, an
  // empty text or a word like "maybe" leaves the switch as it was.
  const Case cases[] = {
      {nullptr, false, false}, {"False", true, false}, {"True", false, true},
      {" TRUE ", false, true},  {"maybe", false, false}, {"", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored != nullptr ? c.stored : "(none)");
    // Removes what the previous case stored, so that a null entry really means an absent key.
    SaveManager::DeleteKey("OpenAudio");
    if (c.stored != nullptr) {
      SaveManager::Save("OpenAudio", c.stored);
    }
    AudioManager::AudioOpen = c.before;
    Audio().Init();
    EXPECT_EQ(AudioManager::AudioOpen, c.after);
  }
}

TEST_F(AudioManagerTest, UISoundsAndMusicPlayFromTheClipsOfTheFolderAndMissingOnesPlayNothing)
{
  EXPECT_EQ(Audio().saveAudio.size(), 3u) << "loaded when the manager is created";
  // This volume applies to UI sounds: the click is journalled at 0.4, while the music keeps the 1
  // set by the switch.
  Audio().volume = 0.4f;
  Audio().PlayAudio(UIAudioType::Click);
  Audio().PlayAudio(UIAudioType::Dig);  // no clip in the package
  Audio().PlayNibMusic("bgm01");
  Audio().PlayNibMusic("bgm99");
  Audio().PlayAudio(UIAudioType::GetGlass);
  // Five calls leave three entries, since the two names without a clip start nothing. The journal
  // indices below follow this order: click, music, glass.
  EXPECT_EQ(Device().Played(), (std::vector<std::string>{"Audio_UI_Click", "bgm01", "Audio_UI_GetGlass"}));
  const auto& journal = Device().Journal();
  EXPECT_EQ(journal[0].volume, 0.4f);
  EXPECT_FALSE(journal[0].loop);
  EXPECT_TRUE(journal[1].loop);
  EXPECT_EQ(journal[1].volume, 1) << "the music's volume by the switch";
  EXPECT_EQ(journal[0].voice, journal[2].voice) << "one source for every UI sound";
  EXPECT_TRUE(Audio().music->isPlaying()) << "a music name without its clip leaves the music running";
  EXPECT_EQ(Audio().gameObject().Name(), "GameControl");
}

TEST_F(AudioManagerTest, ClearDropsTheSourcesAndClipsAndTheNextPlayMakesThemAfresh)
{
  Audio().PlayNibMusic("bgm01");
  Audio().PlayAudio(UIAudioType::Click);
  const auto oldMusic = Audio().music;
  // The voice is read now, because the source it belongs to is gone after Clear and the next
  // frame.
  const auto oldVoice = oldMusic->Voice();
  Audio().Clear();
  EXPECT_TRUE(Audio().saveAudio.empty());
  EXPECT_FALSE(Device().IsPlaying(oldVoice)) << "silent at once";
  // Clear silences the source immediately, but its destruction takes effect only once a frame has
  // run; after that the kept handle tests false.
  Frames(1);
  EXPECT_FALSE(oldMusic) << "the source is destroyed";

  Audio().PlayNibMusic("bgm01");
  EXPECT_NE(Audio().music->Voice(), oldVoice);
  EXPECT_TRUE(Audio().music->isPlaying()) << "the clip comes back from its folder";
  EXPECT_TRUE(Audio().saveAudio.contains("bgm01"));

  std::vector<std::string> released;
  AudioManager::releaseBundle = [&](const std::string& name) { released.push_back(name); };
  const auto fromBundle = engine::AudioClip::FromWav("Audio_UI_Swing", lumo::test::SilentWav(0.1));
  Audio().PlayUISound(fromBundle);
  // The first call entered the clip in the manager and released its bundle. The second finds it
  // already entered, so the hook is not called again.
  Audio().PlayUISound(fromBundle);
  EXPECT_EQ(released, (std::vector<std::string>{"Audio_UI_Swing"})) << "its bundle is released once, when entered";
  // No file exists for this sound, so hearing it shows that PlayAudio finds the clip entered from
  // the bundle by its name.
  Audio().PlayAudio(UIAudioType::Swing);
  EXPECT_EQ(Device().Played().back(), "Audio_UI_Swing");
}

// A control 100 x 100 in the middle of a 1280 x 720 screen, one unit a pixel.
struct UIAudioTest : AudioManagerTest {
  UIAudioTest()
  {
    engine::Screen::SetSize({1280, 720});
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->AddComponent<engine::UIRoot>()->manualHeight = 720;
    engine::GameObject* camera = engine::GameObject::Create("Camera", root);
    camera->AddComponent<engine::UICamera>();
    panel = engine::GameObject::Create("Panel", camera);
    panel->AddComponent<engine::UIPanel>();
  }
  ~UIAudioTest() override { engine::Screen::ResetSize(); }

  // Creates a 100 x 100 control under the panel. The props text is spliced into the template as it
  // stands, so it must be a complete JSON object.
  engine::GameObject* Control(const char* props)
  {
    return engine::Template::Parse(std::string(R"({"name": "Button", "components": [
      { "type": "UISprite", "props": { "width": 100, "height": 100 } },
      { "type": "UIAudio", "props": )") + props + "} ] }",
                                   "control")
        ->Instantiate(panel);
  }

  void Tap()
  {
    // The point (640, 360) is half of 1280 x 720, the centre of the screen, where the controls of
    // these tests sit. Press and release are both queued before the frame that handles them.
    engine.Touches().PointerDown(0, {640, 360});
    engine.Touches().PointerUp(0, {640, 360});
    Frames(1);
  }

  engine::GameObject* panel = nullptr;
};

TEST_F(UIAudioTest, ATapOnAControlPlaysItsClipAndAShownControlPlaysWhenItAppears)
{
  engine::GameObject* button = Control(R"({ "audioType": "Click" })");
  Frames(1);
  Tap();
  EXPECT_EQ(Device().Played(), (std::vector<std::string>{"Audio_UI_Click"}));

  // The first button must go, or the next tap would reach its click sound and spoil the count.
  engine::Destroy(button);
  engine::GameObject* shown = Control(R"({ "audioType": "GetGlass", "trigger": "OnShow" })");
  Frames(1);
  Tap();
  EXPECT_EQ(Device().Played().size(), 2u) << "played on showing, and a tap plays nothing more";
  EXPECT_EQ(Device().Played().back(), "Audio_UI_GetGlass");

  shown->SetActive(false);
  // The state is changed while the control is hidden, so the next activation is the one that meets
  // the logo screen.
  GameData::gameState = GameState::Logo;
  shown->SetActive(true);
  EXPECT_EQ(Device().Played().size(), 2u) << "not on the logo screen";
  GameData::gameState = GameState::Main;
  // Leaving the logo state does not replay the skipped sound; the control has to be hidden and
  // shown again, which brings the third play.
  shown->SetActive(false);
  shown->SetActive(true);
  EXPECT_EQ(Device().Played().size(), 3u);

  engine::Destroy(shown);
  // An unknown sound name does not stop the control from being built; it is reported in the log.
  Control(R"({ "audioType": "Thunder" })");
  EXPECT_TRUE(log.Contains("UIAudio: no sound type Thunder"));
}

// The two ways a sound sat badly on the touch path: a sound that plays when its panel shows
// took the taps meant for the panel's controls, and a click sound placed after the control
// that closes its own panel was never heard.
TEST_F(UIAudioTest, ASoundOnShowLetsTapsThroughAndAClickSoundIsHeardWhenItsControlClosesThePanel)
{
  panel->AddComponent<UIAudio>()->audioType = UIAudioType::GetGlass;
  // The panel is already showing when the component and its trigger are set, and it is not shown
  // again afterwards, so the final list holds the click alone.
  panel->GetComponent<UIAudio>()->trigger = UIAudio::Trigger::OnShow;
  // A wide backdrop that takes no touches, deeper than the control.
  engine::GameObject* backdrop = engine::GameObject::Create("Backdrop", panel);
  auto* sprite = backdrop->AddComponent<engine::UISprite>();
  sprite->width = 1280;
  sprite->height = 720;
  sprite->depth = 1;
  backdrop->transform().localPosition = {0, 0, 0};

  engine::GameObject* close = engine::GameObject::Create("Close", panel);
  close->transform().localPosition = {0, 0, 0};
  auto* closeSprite = close->AddComponent<engine::UISprite>();
  closeSprite->width = 100;
  closeSprite->height = 100;
  closeSprite->depth = 0;
  // Closes the panel, and the button with it, during the tap. The click sound is added to the same
  // object after this handler, so it has to play even though its object is already hidden.
  engine::UIEventListener::Get(*close)->onClick = [this](const engine::Touch&) { panel->SetActive(false); };
  close->AddComponent<UIAudio>()->audioType = UIAudioType::Click;
  Frames(1);

  // Were the panel's sound a touch target, the panel's box (as deep as the backdrop) would
  // take the tap.
  Tap();
  EXPECT_FALSE(panel->activeSelf()) << "the control got the tap";
  EXPECT_EQ(Device().Played(), (std::vector<std::string>{"Audio_UI_Click"})) << "heard though its panel closed";
}

}  // namespace
