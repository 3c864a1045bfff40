/*
 * Plays silent clips through AudioSource components on a NullAudioDevice, which makes no sound but
 * keeps a journal of what it was told. Time moves only through the fixture's Frames, so a clip's
 * end can be reached without waiting. The tests check both sides: the state the source reports and
 * the voice and events the device recorded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/WavFile.h"

namespace {

using Kind = engine::NullAudioDevice::Event::Kind;

std::shared_ptr<const engine::AudioClip> Tone(const std::string& name)
{
  // The half-second length is what the frame counts in the first test are based on.
  return engine::AudioClip::FromWav(name, lumo::test::SilentWav(0.5));
}

struct AudioSourceTest : ::testing::Test, lumo::test::EngineFixture {
  // The cast to a reference throws std::bad_cast if the engine runs with another device, so a
  // wrong setup shows at once.
  engine::NullAudioDevice& Device() { return dynamic_cast<engine::NullAudioDevice&>(engine.Audio()); }

  // The component belongs to its game object, so the returned pointer is good only until that
  // object is destroyed.
  engine::AudioSource* Source(bool loop)
  {
    auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    source->clip = Tone("tone");
    source->loop = loop;
    return source;
  }
};

TEST_F(AudioSourceTest, TheNullDeviceHearsPlaysVolumesAndStopsAndAClipWithoutLoopEndsAfterItsLength)
{
  std::vector<std::string> told;
  Device().SetListener([&](const engine::NullAudioDevice::Event& event) { told.push_back(event.clip); });
  engine::AudioSource* once = Source(false);
  // Set before there is a voice, so the source has to keep the value and hand it over when Play
  // starts one.
  once->SetVolume(0.5f);
  once->Play();
  EXPECT_TRUE(once->isPlaying());
  EXPECT_EQ(Device().VolumeOf(once->Voice()), 0.5f);
  Frames(20);  // 0.44 s
  EXPECT_TRUE(once->isPlaying());
  // At the rate noted above, 25 frames make about 0.55 s, which is past the clip's 0.5 s.
  Frames(5);
  EXPECT_FALSE(once->isPlaying()) << "half a second has passed";

  engine::AudioSource* music = Source(true);
  music->Play();
  // Clamped to 1, which the volume already was, so the journal gets no entry for this call.
  music->SetVolume(2);
  EXPECT_EQ(music->volume(), 1) << "kept within 0..1";
  music->SetVolume(0.25f);
  Frames(100);
  EXPECT_TRUE(music->isPlaying()) << "a loop goes on";
  music->Stop();
  EXPECT_FALSE(music->isPlaying());

  std::vector<Kind> kinds;
  for (const auto& event : Device().Journal()) {
    kinds.push_back(event.kind);
  }
  // The first clip running out by itself adds no Stop entry; the single Stop comes from the
  // explicit call on the looping source.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Play, Kind::Volume, Kind::Stop}))
      << "a volume set before Play is not an event; one that changes nothing neither";
  EXPECT_EQ(Device().Journal()[1].loop, true);
  EXPECT_EQ(Device().Journal()[2].volume, 0.25f);
  EXPECT_EQ(Device().Played(), (std::vector<std::string>{"tone", "tone"}));
  EXPECT_EQ(told.size(), 4u) << "the listener hears every entry";
  Device().SetListener(nullptr);  // `told` goes before the world's sources stop
}

TEST_F(AudioSourceTest, SwitchingOffOrDestroyingASourceStopsItsVoice)
{
  engine::AudioSource* switched = Source(true);
  switched->Play();
  switched->SetEnabled(false);
  EXPECT_FALSE(switched->isPlaying());

  engine::AudioSource* destroyed = Source(true);
  destroyed->Play();
  // Saved beforehand because the component may not be touched once the frame has removed its
  // object; the device can still be asked by number.
  const std::uint64_t voice = destroyed->Voice();
  engine::Destroy(&destroyed->gameObject());
  Frames(1);
  EXPECT_FALSE(Device().IsPlaying(voice));

  // A source without a clip must not reach the device: it logs a message, and the count of played
  // clips stays at the two from above.
  engine::AudioSource* silent = Source(true);
  silent->clip = nullptr;
  silent->Play();
  EXPECT_TRUE(log.Contains("has no clip to play"));
  EXPECT_EQ(Device().Played().size(), 2u);
}

}  // namespace
