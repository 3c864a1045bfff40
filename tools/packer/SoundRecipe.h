#pragma once
// The source of a synthesised sound clip (data/sounds/NAME.json), read and checked:
//
//   { "kind": "sound", "rate": 22050, "volume": 0.8, "length": 0.4,
//     "voices": [
//       { "wave": "sine", "frequency": 1200, "to": 600, "duration": 0.08,
//         "start": 0, "volume": 0.6, "attack": 0.003, "release": 0.05, "decay": 0.2 },
//       { "wave": "triangle", "notes": "C5 E5 G5:2 - C6", "beat": 0.12, "release": 0.04 } ] }
//
// A voice is one tone (`frequency` in Hz, swept to `to` over its `duration`) or a melody
// (`notes`: note names with octave, "#" or "b", a ":beats" length, "-" a rest; `beat` seconds
// a beat). Waves: sine, square, triangle, saw, noise (white noise, low-passed at `frequency`
// when given; a noise melody's notes give only the rhythm). Each note rises over `attack` seconds, fades over its last `release` seconds
// and, with `decay`, falls away by e every `decay` seconds. `length` defaults to the end of
// the last note. Every member is checked; Parse throws PackError naming the file (and the
// line for a JSON fault) and the member.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace packer {

class SoundRecipe {
public:
  enum class Wave { Sine, Square, Triangle, Saw, Noise };

  struct Note {
    double start = 0;     // seconds from the clip's start
    double duration = 0;  // seconds
    double frequency = 0;
    double to = 0;        // the frequency at the note's end
  };

  struct Voice {
    Wave wave = Wave::Sine;
    double volume = 1;
    double attack = 0;
    double release = 0;
    double decay = 0;  // 0: no decay
    std::vector<Note> notes;
  };

  static constexpr int kMinRate = 8000;
  static constexpr int kMaxRate = 48000;
  static constexpr double kMaxSeconds = 120;

  static SoundRecipe Parse(std::string_view text, const std::filesystem::path& file);
  static SoundRecipe Load(const std::filesystem::path& file);

  std::string name;  // the clip's name: the file name up to its first "."
  int rate = 22050;
  double volume = 1;
  double length = 0;  // seconds
  std::vector<Voice> voices;
};

}  // namespace packer
