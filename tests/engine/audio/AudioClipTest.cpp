/*
 * Builds WAV files byte by byte and checks how AudioClip reads them, refuses them and finds them
 * in resource folders. Put writes integers, Chunk and Format build the parts, and Riff wraps them
 * in a header, so each case can bend exactly one field. FromWav throws an EngineError for bad
 * data, while loading by folder or by path logs the problem and goes on. The folder tests rely on
 * the global Resources list, which their fixture fills and clears again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineError.h"
#include "engine/io/Resources.h"
#include "support/EngineFixture.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the lowest byte first, as RIFF requires, on any host: 22050 is 0x5622, so with a count of
// 2 it becomes 22 56.
void Put(Bytes& out, std::uint32_t value, int count)
{
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

void Chunk(Bytes& out, const std::string& tag, const Bytes& body)
{
  out.insert(out.end(), tag.begin(), tag.end());
  // The size field holds the real length without the pad byte: a body of 5 bytes is recorded as 5
  // but takes up 6. A reader must skip the pad byte as well, or it looks for the next tag one byte
  // too early.
  Put(out, static_cast<std::uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) {
    out.push_back(0);
  }
}

// Builds the 16-byte body of a "fmt " chunk. A blockAlign of 0 means that it is computed, for
// instance 2 channels of 16 bits give 2 * 16 / 8 = 4. Another value is written as given, to make a
// header that contradicts itself.
Bytes Format(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
             std::uint16_t blockAlign = 0)
{
  Bytes body;
  Put(body, format, 2);
  Put(body, channels, 2);
  Put(body, rate, 4);
  Put(body, rate * channels * bits / 8, 4);
  Put(body, blockAlign != 0 ? blockAlign : channels * bits / 8, 2);
  Put(body, bits, 2);
  return body;
}

// A RIFF file of the given chunks; `riffSize` overrides the size in its header.
Bytes Riff(const std::vector<std::pair<std::string, Bytes>>& chunks, std::int64_t riffSize = -1)
{
  Bytes inner = {'W', 'A', 'V', 'E'};
  for (const auto& [tag, body] : chunks) {
    Chunk(inner, tag, body);
  }
  Bytes out = {'R', 'I', 'F', 'F'};
  // The RIFF size counts "WAVE" and the chunks after it, but not the 8 bytes of the "RIFF" tag and
  // the size field.
  Put(out, riffSize >= 0 ? static_cast<std::uint32_t>(riffSize) : static_cast<std::uint32_t>(inner.size()), 4);
  out.insert(out.end(), inner.begin(), inner.end());
  return out;
}

TEST(AudioClipTest, ReadsTheFormatsWePlayAndSkipsChunksItDoesNotKnow)
{
  Bytes extensible = Format(0xFFFE, 2, 48000, 16);
  Put(extensible, 22, 2);      // extra bytes
  Put(extensible, 16, 2);      // valid bits
  Put(extensible, 3, 4);       // channel mask
  Put(extensible, 1, 2);       // sub-format: PCM
  // The fields so far make 26 bytes: 16 + 2 + 2 + 4 + 2. Padding to 40 completes the 22 extra
  // bytes announced above, with zeros for the rest of the sub-format identifier.
  extensible.resize(40, 0);
  struct Case {
    const char* name;
    Bytes file;
    engine::AudioClip::Encoding encoding;
    int channels, frequency, bits;
    // Counts frames, one value for each channel, not single values: 80 bytes of 32-bit stereo are
    // 80 / 8 = 10.
    std::uint64_t samples;
  };
  const Case cases[] = {
      {"16-bit mono", Riff({{"fmt ", Format(1, 1, 22050, 16)}, {"data", Bytes(22050 * 2, 0)}}),
       engine::AudioClip::Encoding::Pcm, 1, 22050, 16, 22050},
      {"float stereo", Riff({{"fmt ", Format(3, 2, 44100, 32)}, {"data", Bytes(8 * 10, 0)}}),
       engine::AudioClip::Encoding::Float, 2, 44100, 32, 10},
      {"extensible PCM", Riff({{"fmt ", extensible}, {"data", Bytes(4 * 3, 0)}}), engine::AudioClip::Encoding::Pcm,
       2, 48000, 16, 3},
      // An odd-sized chunk before the samples is padded to an even size.
      {"a list chunk first", Riff({{"LIST", Bytes(5, 'x')}, {"fmt ", Format(1, 1, 8000, 8)}, {"data", Bytes(7, 0x80)}}),
       engine::AudioClip::Encoding::Pcm, 1, 8000, 8, 7},
      // A half frame at the end does not count.
      {"a cut last frame", Riff({{"fmt ", Format(1, 2, 8000, 16)}, {"data", Bytes(9, 0)}}),
       engine::AudioClip::Encoding::Pcm, 2, 8000, 16, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = engine::AudioClip::FromWav("tone", c.file);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Format(), c.encoding);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), c.frequency);
    EXPECT_EQ(clip->BitsPerSample(), c.bits);
    EXPECT_EQ(clip->Samples(), c.samples);
    // Data must hold whole frames only. In the cut case 9 bytes with a frame of 4 give 2 samples,
    // so 8 bytes remain and the ninth is dropped.
    EXPECT_EQ(clip->Data().size(), c.samples * static_cast<std::uint64_t>(c.channels * c.bits / 8));
  }
  // 22050 samples at 22050 per second last exactly one second.
  EXPECT_DOUBLE_EQ(engine::AudioClip::FromWav("s", cases[0].file)->Length(), 1.0);
}

TEST(AudioClipTest, RefusesWhatItCannotPlayWithTheReason)
{
  const Bytes data(16, 0);
  Bytes cut = Riff({{"fmt ", Format(1, 1, 8000, 16)}, {"data", data}});
  // The data chunk still claims 16 bytes but only 12 are left, so the reader must compare the
  // claimed size with the bytes it has before using them.
  cut.resize(cut.size() - 4);
  struct Case {
    const char* name;
    Bytes file;
    const char* fault;
  };
  // The cases separate faults that look alike: samples without a preceding format, a format
  // without samples, and neither of the two. 16 bits is refused only for float, and the wrong
  // block claims 3 bytes where 2 channels of 16 bits need 4.
  const Case cases[] = {
      {"empty", {}, "no RIFF WAVE header"},
      {"not a wave", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "no RIFF WAVE header"},
      {"no format", Riff({{"data", data}}), "before their format"},
      {"no data", Riff({{"fmt ", Format(1, 1, 8000, 16)}}), "no data chunk"},
      {"nothing", Riff({}), "no format chunk"},
      {"short format", Riff({{"fmt ", Bytes(10, 1)}, {"data", data}}), "too short"},
      {"compressed", Riff({{"fmt ", Format(2, 1, 8000, 4)}, {"data", data}}), "format 2 is not PCM"},
      {"no channels", Riff({{"fmt ", Format(1, 0, 8000, 16)}, {"data", data}}), "0 channels"},
      {"too many channels", Riff({{"fmt ", Format(1, 9, 8000, 16)}, {"data", data}}), "9 channels"},
      {"no rate", Riff({{"fmt ", Format(1, 1, 0, 16)}, {"data", data}}), "sample rate of 0"},
      {"odd bits", Riff({{"fmt ", Format(1, 1, 8000, 12)}, {"data", data}}), "12 bits"},
      {"float of 16 bits", Riff({{"fmt ", Format(3, 1, 8000, 16)}, {"data", data}}), "16 bits"},
      {"a wrong block", Riff({{"fmt ", Format(1, 2, 8000, 16, 3)}, {"data", data}}), "a block of 3 bytes"},
      {"cut in the samples", cut, "past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      engine::AudioClip::FromWav("bad", c.file);
      // Reached only when FromWav did not throw. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const engine::EngineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("sound bad"), std::string::npos) << e.what();
    }
  }
  // A RIFF size that overstates the file is read as far as the bytes go.
  EXPECT_EQ(engine::AudioClip::FromWav("long", Riff({{"fmt ", Format(1, 1, 8000, 8)}, {"data", Bytes(4, 0)}}, 1 << 30))
                ->Samples(),
            4u);
}

struct AudioFolderTest : ::testing::Test, lumo::test::EngineFixture {
  AudioFolderTest()
  {
    // 800 samples at 8000 per second last 0.1 s. The second folder's bgm01 has 80 samples and
    // lasts 0.01 s, so the length tells which file was loaded.
    const Bytes tone = Riff({{"fmt ", Format(1, 1, 8000, 8)}, {"data", Bytes(800, 0x80)}});
    for (const auto* root : {&first, &second}) {
      std::filesystem::create_directories(root->Path() / "AudioData");
    }
    Write(first / "AudioData/Audio_UI_Click.wav", tone);
    Write(first / "AudioData/bgm01.wav", tone);
    Write(first / "AudioData/broken.wav", Bytes{'R', 'I', 'F', 'F'});
    Write(first / "AudioData/notes.txt", Bytes{'h', 'i'});
    Write(second / "AudioData/bgm01.wav", Riff({{"fmt ", Format(1, 1, 8000, 8)}, {"data", Bytes(80, 0x80)}}));
    Write(second / "AudioData/Audio_UI_Close.wav", tone);
    engine::Resources::ClearFolders();
    // The order of these calls matters: for equal names the folder added first wins.
    engine::Resources::AddFolder(first.Path());
    engine::Resources::AddFolder(second.Path());
  }
  // This body runs before the TempDir members are destroyed, so Resources does not keep paths to
  // folders that are already deleted.
  ~AudioFolderTest() override { engine::Resources::ClearFolders(); }

  static void Write(const std::filesystem::path& file, const Bytes& bytes)
  {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // anything loads it. Binary mode keeps the bytes unchanged.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  lumo::test::TempDir first;
  lumo::test::TempDir second;
};

TEST_F(AudioFolderTest, AFolderGivesEveryGoodClipByNameTheFirstFolderWinning)
{
  std::vector<std::string> names;
  double bgmLength = 0;
  for (const auto& clip : engine::AudioClip::LoadFolder("AudioData")) {
    names.push_back(clip->Name());
    if (clip->Name() == "bgm01") {
      bgmLength = clip->Length();
    }
  }
  // The clips come sorted by name across both folders: Audio_UI_Close from the second folder
  // stands before bgm01 from the first. The text file is passed over, and the broken one costs a
  // log line, not the whole folder.
  EXPECT_EQ(names, (std::vector<std::string>{"Audio_UI_Click", "Audio_UI_Close", "bgm01"}));
  EXPECT_DOUBLE_EQ(bgmLength, 0.1) << "the first resource folder's";
  EXPECT_TRUE(log.Contains("sound broken is not a WAV file"));
  EXPECT_TRUE(engine::AudioClip::LoadFolder("../AudioData").empty());
  EXPECT_TRUE(engine::AudioClip::LoadFolder("Nothing").empty());
  ASSERT_NE(engine::AudioClip::Load("AudioData/Audio_UI_Close"), nullptr);
  // A missing sound gives null and a log line instead of an exception, so callers have to check
  // the result.
  EXPECT_EQ(engine::AudioClip::Load("AudioData/none"), nullptr);
  EXPECT_TRUE(log.Contains("sound not found: AudioData/none"));
}

}  // namespace
