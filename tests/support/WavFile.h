#pragma once
// A WAV file of silence for sound tests: 8-bit mono PCM at 8000 frames a second.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace lumo::test {

inline std::vector<std::uint8_t> SilentWav(double seconds)
{
  const auto frames = static_cast<std::uint32_t>(seconds * 8000);
  std::vector<std::uint8_t> file;
  const auto put = [&](std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
  };
  const auto tag = [&](const char* text) {
    for (int i = 0; i < 4; ++i) {
      file.push_back(static_cast<std::uint8_t>(text[i]));
    }
  };
  tag("RIFF");
  put(36 + frames + frames % 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);     // PCM
  put(1, 2);     // mono
  put(8000, 4);  // frames a second
  put(8000, 4);  // bytes a second
  put(1, 2);     // bytes a frame
  put(8, 2);     // bits a sample
  tag("data");
  put(frames, 4);
  file.reserve(file.size() + frames + 1);
  for (std::uint32_t i = 0; i < frames + frames % 2; ++i) {
    file.push_back(0x80);
  }
  return file;
}

inline void WriteSilentWav(const std::filesystem::path& file, double seconds)
{
  std::filesystem::create_directories(file.parent_path());
  const auto bytes = SilentWav(seconds);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lumo::test
