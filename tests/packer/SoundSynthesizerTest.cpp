/*
 * Follows sound recipes from JSON text to samples, WAV bytes and a packed output folder. Parsing
 * is tested for its error messages and for the times and pitches it works out. A parsed recipe
 * then feeds the synthesizer, whose header fields are read back from the bytes and whose tone and
 * noise are measured in the float samples. The last test runs the whole assets packer over a small
 * data folder to see that a faulty recipe leaves no output.
 */
#include "tools/packer/SoundSynthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "tools/packer/AssetsPacker.h"
#include "tools/packer/PackError.h"
#include "tools/packer/SoundRecipe.h"

namespace packer {
namespace {

// Builds a number from count bytes, stored lowest byte first, by starting at the last one and
// shifting. The hex bytes 40 1F 00 00 give 0x1F40, which is 8000. The count may not exceed 4, and
// the range must lie inside the vector, as the indexing is unchecked.
std::uint32_t Little(const std::vector<std::byte>& bytes, std::size_t at, int count)
{
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = value << 8 | std::to_integer<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

TEST(SoundRecipeTest, RecipeFaultsNameTheFileAndTheMember)
{
  struct Case {
    const char* text;
    const char* fault;
  };
  // Each fault is a fragment of the expected message, not the whole of it. In the case that runs
  // too long, start 30 plus duration 100 ends at 130 seconds.
  const Case cases[] = {
      {"{ \"kind\": \"sound\",\n  \"voices\": [ }", "Beep.json, line 2: bad JSON"},
      {R"({ "kind": "music", "voices": [] })", "\"kind\": \"sound\""},
      {R"({ "kind": "sound", "voice": [] })", "voice: not a member of a sound"},
      {R"({ "kind": "sound", "voices": [] })", "voices: must be a list of at least one voice"},
      {R"({ "kind": "sound", "rate": 4000, "voices": [ { "wave": "sine", "frequency": 440, "duration": 1 } ] })",
       "rate: must lie between 8000 and 48000"},
      {R"({ "kind": "sound", "rate": 8000.5, "voices": [ { "wave": "sine", "frequency": 440, "duration": 1 } ] })",
       "rate: must be a whole number"},
      {R"({ "kind": "sound", "voices": [ { "wave": "sin", "frequency": 440, "duration": 1 } ] })",
       "voices[0].wave: no wave \"sin\""},
      {R"({ "kind": "sound", "voices": [ { "wave": "sine", "frequency": 440 } ] })",
       "voices[0].duration: a tone needs its length"},
      {R"({ "kind": "sound", "voices": [ { "wave": "sine", "frequency": 5, "duration": 1 } ] })",
       "voices[0].frequency: must lie between 20 and 20000"},
      {R"({ "kind": "sound", "voices": [ { "wave": "sine", "duration": 1 } ] })", "give either notes or a frequency"},
      {R"({ "kind": "sound", "voices": [ { "wave": "square", "notes": "C4", "frequency": 440 } ] })",
       "give either notes or a frequency"},
      {R"({ "kind": "sound", "voices": [ { "wave": "saw", "notes": "C4 H4" } ] })", "\"H4\" is not a note"},
      {R"({ "kind": "sound", "voices": [ { "wave": "saw", "notes": "C4:0" } ] })", "a length is 1 to 99 beats"},
      {R"({ "kind": "sound", "voices": [ { "wave": "saw", "notes": "- -" } ] })", "holds no note"},
      {R"({ "kind": "sound", "voices": [ { "wave": "saw", "notes": "C4", "to": 300 } ] })",
       "takes its lengths from its notes"},
      {R"({ "kind": "sound", "voices": [ { "wave": "sine", "frequency": 440, "duration": 100, "start": 30 } ] })",
       "runs past 120 seconds"},
      {R"({ "kind": "sound", "voices": [ { "wave": "sine", "frequency": 440, "duration": 1, "volume": 2 } ] })",
       "voices[0].volume: must lie between 0 and 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      SoundRecipe::Parse(c.text, "data/sounds/Beep.json");
      ADD_FAILURE() << "accepted";
    } catch (const PackError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Beep.json"), std::string::npos) << e.what();
    }
  }
}

TEST(SoundRecipeTest, MelodiesLayTheirNotesOutBeatByBeat)
{
  const SoundRecipe recipe = SoundRecipe::Parse(
      R"({ "kind": "sound", "voices": [ { "wave": "triangle", "notes": "A4 - C#5:2  Bb3", "beat": 0.5, "start": 1 },
                                        { "wave": "noise", "notes": "C4 C4", "frequency": 3000 } ] })",
      "tune.sound.json");
  EXPECT_EQ(recipe.name, "tune");
  ASSERT_EQ(recipe.voices[0].notes.size(), 3u);
  const auto& notes = recipe.voices[0].notes;
  EXPECT_DOUBLE_EQ(notes[0].start, 1);
  EXPECT_DOUBLE_EQ(notes[0].frequency, 440);
  // A beat is 0.5 s: A4 fills 1 to 1.5, the rest 1.5 to 2, C#5 with its two beats 2 to 3, and Bb3
  // ends at 3.5.
  EXPECT_DOUBLE_EQ(notes[1].start, 2) << "after a rest";
  EXPECT_DOUBLE_EQ(notes[1].duration, 1);
  // Equal temperament from A4 at 440: C#5 is four semitones up, 440 * 2^(4/12), and Bb3 eleven
  // down, 440 * 2^(-11/12).
  EXPECT_NEAR(notes[1].frequency, 554.37, 0.01);
  EXPECT_NEAR(notes[2].frequency, 233.08, 0.01);
  EXPECT_DOUBLE_EQ(recipe.length, 3.5) << "the end of the last note";
  EXPECT_EQ(recipe.voices[1].notes[1].frequency, 3000) << "a noise melody's filter";
}

TEST(SoundSynthesizerTest, WritesSixteenBitMonoPcmOfTheToneAndTheSameBytesEveryTime)
{
  const SoundRecipe recipe = SoundRecipe::Parse(
      R"({ "kind": "sound", "rate": 8000, "length": 0.5,
           "voices": [ { "wave": "sine", "frequency": 1000, "duration": 0.25, "attack": 0, "release": 0 },
                       { "wave": "noise", "start": 0.25, "duration": 0.25, "volume": 0.5 } ] })",
      "beep.json");
  const std::vector<std::byte> wav = SoundSynthesizer::Wav(recipe);
  // Half a second at 8000 Hz is 4000 samples of two bytes each, after a 44 byte header.
  ASSERT_EQ(wav.size(), 44u + 4000 * 2);
  EXPECT_EQ(Little(wav, 0, 4), 0x46464952u) << "RIFF";
  EXPECT_EQ(Little(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(Little(wav, 20, 2), 1u) << "PCM";
  EXPECT_EQ(Little(wav, 22, 2), 1u) << "mono";
  EXPECT_EQ(Little(wav, 24, 4), 8000u);
  EXPECT_EQ(Little(wav, 34, 2), 16u);
  EXPECT_EQ(Little(wav, 40, 4), 8000u);
  // Equal bytes also require the noise voice to repeat itself exactly, not just the sine.
  EXPECT_EQ(SoundSynthesizer::Wav(recipe), wav);

  const std::vector<float> samples = SoundSynthesizer::Render(recipe);
  int crossings = 0;
  float loudest = 0;
  for (std::size_t i = 1; i < 2000; ++i) {
    // Zero counts as positive, so a sample that lands on it cannot make one crossing count twice.
    // At 8 samples a period, 2000 samples hold 250 periods.
    crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    loudest = std::max(loudest, std::fabs(samples[i]));
  }
  EXPECT_NEAR(crossings, 500, 4) << "1000 Hz for a quarter second crosses zero twice a period";
  EXPECT_NEAR(loudest, 1, 0.01);
  float noise = 0;
  // The second half holds the noise voice alone. Its peak may not pass the volume of 0.5, and the
  // lower bound rules out near silence.
  for (std::size_t i = 2000; i < 4000; ++i) {
    noise = std::max(noise, std::fabs(samples[i]));
  }
  EXPECT_GT(noise, 0.3f);
  EXPECT_LE(noise, 0.5f);
}

TEST(SoundSynthesizerTest, ABadRecipeStopsTheAssetsBeforeAnythingIsWritten)
{
  lumo::test::TempDir dir;
  const auto data = dir / "data";
  lumo::test::WriteFile(data / "settings.json", "{}");
  lumo::test::WriteFile(data / "Config.txt", "{}");
  lumo::test::WriteFile(data / "bundles" / "Texts" / "a.txt", "a");
  lumo::test::WriteFile(data / "tables" / "language_en-ww.xml", "<r>\n<language id=\"-1\" name=\"a\"/>\n</r>\n");
  lumo::test::WriteFile(data / "sounds" / "Beep.json",
                        R"({ "kind": "sound", "voices": [ { "wave": "sine", "frequency": 880, "duration": 0.1 } ] })");
  const auto result = AssetsPacker::Pack(data, dir / "ok");
  EXPECT_EQ(result.soundClips, 1u);
  // The recipe gives no rate, so 2205 samples for 0.1 s show a default of 22050 Hz.
  EXPECT_EQ(std::filesystem::file_size(dir / "ok/Resources/AudioData/Beep.wav"), 44u + 2205 * 2);

  lumo::test::WriteFile(data / "sounds" / "Bad.json", R"({ "kind": "sound", "voices": [ { "wave": "bell" } ] })");
  EXPECT_THROW(AssetsPacker::Pack(data, dir / "bad"), PackError);
  EXPECT_FALSE(std::filesystem::exists(dir / "bad"));
  // The bad recipe has to go first, or it would cause the next throw and notes.txt would prove
  // nothing.
  std::filesystem::remove(data / "sounds" / "Bad.json");
  lumo::test::WriteFile(data / "sounds" / "notes.txt", "ideas");
  EXPECT_THROW(AssetsPacker::Pack(data, dir / "bad"), PackError) << "only recipes in the sounds folder";
}

}  // namespace
}  // namespace packer
