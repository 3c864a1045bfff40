/*
 * Checks WAV bytes and wraps them in a clip that keeps the whole file and notes where its samples
 * lie, without converting them. FromWav walks the RIFF chunks and throws EngineError on what it
 * does not accept. Load and LoadFolder reach it through LoadFile, which turns that error into a
 * log line and a null pointer, so one bad sound does not stop its caller.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "base/Log.h"
#include "engine/core/EngineError.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxFrequency = 384000;

// Builds the value from the highest byte down, whatever the byte order of the machine: 44 AC 00 00
// gives 0xAC44, which is 44100. Nothing here checks bounds, so the caller must know that all count
// bytes are there.
std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, int count)
{
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  }
  return value;
}

bool Tag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag)
{
  return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

[[noreturn]] void Fail(const std::string& name, const std::string& fault)
{
  throw EngineError("sound " + name + " is not a WAV file we play: " + fault);
}

// No value means the file could not be opened; an empty file gives an empty vector, which FromWav
// refuses as having no header.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& file, std::string name)
{
  auto bytes = ReadFile(file);
  if (!bytes) {
    base::Log::Error("sound " + name + ": cannot read " + file.string());
    return nullptr;
  }
  try {
    return AudioClip::FromWav(std::move(name), std::move(*bytes));
  } catch (const EngineError& e) {
    base::Log::Error(e.what());
    return nullptr;
  }
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string name, std::vector<std::uint8_t> bytes)
{
  const std::span<const std::uint8_t> file(bytes);
  if (file.size() < 12 || !Tag(file, 0, "RIFF") || !Tag(file, 8, "WAVE")) {
    Fail(name, "no RIFF WAVE header");
  }
  // The RIFF size may overstate what a cut file holds; only the bytes that are there count.
  const std::size_t end = std::min<std::size_t>(file.size(), std::size_t{Little(file, 4, 4)} + 8);
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  bool haveFormat = false;
  bool haveData = false;
  std::uint32_t blockAlign = 0;
  // Chunks other than "fmt " and "data" are stepped over, and the walk ends at the first data
  // chunk, so whatever follows it is not looked at.
  for (std::size_t at = 12; at + 8 <= end && !haveData;) {
    const std::uint32_t size = Little(file, at + 4, 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body at or below end, so this subtraction cannot wrap, whatever
    // size the chunk claims.
    if (size > end - body) {
      Fail(name, "a chunk runs past the end of the file");
    }
    if (Tag(file, at, "fmt ")) {
      if (size < 16) {
        Fail(name, "the format chunk is too short");
      }
      std::uint16_t format = static_cast<std::uint16_t>(Little(file, body, 2));
      // The extensible form holds the real format in the first two bytes of its subformat, at
      // offset 24, hence the 26 bytes. A shorter chunk keeps 0xFFFE and is refused below.
      if (format == kFormatExtensible && size >= 26) {
        format = static_cast<std::uint16_t>(Little(file, body + 24, 2));
      }
      const auto channels = Little(file, body + 2, 2);
      const auto frequency = Little(file, body + 4, 4);
      blockAlign = Little(file, body + 12, 2);
      const auto bits = Little(file, body + 14, 2);
      if (format != kFormatPcm && format != kFormatFloat) {
        Fail(name, "format " + std::to_string(format) + " is not PCM");
      }
      if (channels < 1 || channels > kMaxChannels) {
        Fail(name, std::to_string(channels) + " channels");
      }
      if (frequency < 1 || frequency > kMaxFrequency) {
        Fail(name, "a sample rate of " + std::to_string(frequency));
      }
      const bool pcmBits = bits == 8 || bits == 16 || bits == 24 || bits == 32;
      if (format == kFormatPcm ? !pcmBits : bits != 32) {
        Fail(name, std::to_string(bits) + " bits a sample");
      }
      // Stereo at 16 bits must give 2 * 16 / 8 = 4. With the checks above this also proves
      // blockAlign is not zero, which the divisions for the data chunk rely on.
      if (blockAlign != channels * bits / 8) {
        Fail(name, "a block of " + std::to_string(blockAlign) + " bytes");
      }
      clip->encoding_ = format == kFormatFloat ? Encoding::Float : Encoding::Pcm;
      clip->channels_ = static_cast<int>(channels);
      clip->frequency_ = static_cast<int>(frequency);
      clip->bits_ = static_cast<int>(bits);
      haveFormat = true;
    } else if (Tag(file, at, "data")) {
      if (!haveFormat) {
        Fail(name, "the samples come before their format");
      }
      clip->dataOffset_ = body;
      // An incomplete last block is dropped: 1003 bytes in blocks of 4 give a data size of 1000
      // and 250 samples, a sample here being one block for all channels.
      clip->dataSize_ = size - size % blockAlign;
      clip->samples_ = size / blockAlign;
      haveData = true;
    }
    // Chunks are padded to an even size.
    at = body + size + (size % 2);
  }
  if (!haveFormat) {
    Fail(name, "no format chunk");
  }
  if (!haveData) {
    Fail(name, "no data chunk");
  }
  // Moved only now, because Fail needs the name and the span reads from bytes up to this point.
  // The data offset stays right, as the whole file is kept.
  clip->name_ = std::move(name);
  clip->bytes_ = std::move(bytes);
  return clip;
}

double AudioClip::Length() const
{
  // Channels do not enter, since samples_ counts blocks: 88200 at 44100 Hz last 2.0 seconds.
  return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0;
}

std::span<const std::uint8_t> AudioClip::Data() const
{
  // A view into the clip's own bytes, valid only while the clip lives.
  return std::span<const std::uint8_t>(bytes_).subspan(dataOffset_, dataSize_);
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path)
{
  const auto file = Resources::Locate(path, {".wav"});
  if (!file) {
    base::Log::Error("sound not found: " + std::string(path));
    return nullptr;
  }
  return LoadFile(*file, file->stem().string());
}

std::vector<std::shared_ptr<const AudioClip>> AudioClip::LoadFolder(std::string_view folder)
{
  const std::filesystem::path relative(folder);
  // An absolute path would replace the root when joined to it below, and ".." could climb out of
  // it.
  if (relative.empty() || relative.is_absolute() ||
      std::find(relative.begin(), relative.end(), std::filesystem::path("..")) != relative.end()) {
    base::Log::Error("sound folder refused: " + std::string(folder));
    return {};
  }
  // Keyed by file name without extension: the clips come out in name order, and emplace keeps the
  // first entry, so an earlier folder wins over a later one with the same name.
  std::map<std::string, std::filesystem::path> files;
  for (const auto& root : Resources::Folders()) {
    std::error_code ec;
    // With the error code, a root that lacks this folder gives an empty range instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(root / relative, ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".wav") {
        files.emplace(entry.path().stem().string(), entry.path());
      }
    }
  }
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (const auto& [name, file] : files) {
    if (auto clip = LoadFile(file, name)) {
      clips.push_back(std::move(clip));
    }
  }
  return clips;
}

}  // namespace engine
