/*
 * Turns the JSON text of a sound into a SoundRecipe with defaults filled in and ranges checked.
 * Parse handles the clip's own members and hands each voice to ReadVoice, which yields either one
 * swept note or the list Melody builds from its text. Reader is shared by these steps and carries
 * the file path, so that each complaint names the file and the member's place, such as
 * voices[0].beat. Times become absolute seconds from the clip's start, which lets Parse find the
 * end of the sound.
 */
#include "tools/packer/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"

namespace packer {

namespace {

using nlohmann::json;

constexpr double kMinFrequency = 20;
constexpr double kMaxFrequency = 20000;

// Keeps a reference, so the path must outlive the Reader; Parse makes one for the length of its
// own call.
struct Reader {
  const std::filesystem::path& file;

  [[noreturn]] void Fail(const std::string& where, const std::string& reason) const
  {
    throw PackError(file, where + ": " + reason);
  }

  // Refuses unknown members, so a misspelt optional one is reported instead of silently falling
  // back to its default.
  void OnlyMembers(const json& object, const std::string& where, std::initializer_list<std::string_view> known) const
  {
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) {
        Fail(where.empty() ? key : where + "." + key, "not a member of a sound");
      }
    }
  }

  // An absent member gives nullopt and leaves the default to the caller; a present one of the
  // wrong type or outside low..high (both allowed) throws.
  std::optional<double> Number(const json& object, const std::string& where, const char* key, double low,
                               double high) const
  {
    if (!object.contains(key)) {
      return std::nullopt;
    }
    const std::string at = where.empty() ? key : where + "." + key;
    const json& value = object[key];
    if (!value.is_number()) {
      Fail(at, "must be a number");
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < low || number > high) {
      Fail(at, "must lie between " + Text(low) + " and " + Text(high));
    }
    return number;
  }

  // std::to_string writes six decimals, so 0.01 arrives as "0.010000" and is cut to "0.01". The
  // point stops the trimming: "20000.000000" becomes "20000." and then "20000", keeping its own
  // zeros.
  static std::string Text(double value)
  {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
      text.pop_back();
    }
    return text;
  }
};

SoundRecipe::Wave WaveOf(const Reader& reader, const std::string& where, const json& voice)
{
  if (!voice.contains("wave") || !voice["wave"].is_string()) {
    reader.Fail(where + ".wave", "must name a wave (sine, square, triangle, saw, noise)");
  }
  const std::string name = voice["wave"].get<std::string>();
  if (name == "sine") return SoundRecipe::Wave::Sine;
  if (name == "square") return SoundRecipe::Wave::Square;
  if (name == "triangle") return SoundRecipe::Wave::Triangle;
  if (name == "saw") return SoundRecipe::Wave::Saw;
  if (name == "noise") return SoundRecipe::Wave::Noise;
  reader.Fail(where + ".wave", "no wave \"" + name + "\" (sine, square, triangle, saw, noise)");
}

// "C5", "F#3", "Bb4" as a frequency, or none.
std::optional<double> NoteFrequency(std::string_view name)
{
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
    return std::nullopt;
  }
  int semitone = kSemitones[name[0] - 'A'];
  std::size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') {
    semitone += name[at] == '#' ? 1 : -1;
    ++at;
  }
  // Exactly one octave digit, 0 to 8, must be left. "C#" fails on the length before name[at] is
  // read, and "C10" fails because a character remains.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
    return std::nullopt;
  }
  // Semitones are counted so that A4 is (4 + 1) * 12 + 9 = 69, which gives 440 Hz; C4 is 60, about
  // 261.6 Hz. "Cb4" goes one below C4 to 59, the same as B3.
  const int midi = (name[at] - '0' + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Walks the text with a running time `at`. "C5 E5 G5:2 - C6" at beat 0.12 from 0 starts its notes
// at 0, 0.12, 0.24 and 0.6: G5 lasts 0.24 and the rest adds 0.12 without a note. The caller must
// have seen that "notes" exists, since a const json may not be indexed with a missing key.
std::vector<SoundRecipe::Note> Melody(const Reader& reader, const std::string& where, const json& voice, double start)
{
  if (!voice["notes"].is_string()) {
    reader.Fail(where + ".notes", "must be a text of notes");
  }
  const double beat = reader.Number(voice, where, "beat", 0.01, 10).value_or(0.25);
  const std::string text = voice["notes"].get<std::string>();
  std::vector<SoundRecipe::Note> notes;
  double at = start;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    // For the last token find returns npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    const std::string token = text.substr(pos, end - pos);
    pos = end;
    const std::size_t colon = token.find(':');
    const std::string name = token.substr(0, colon);
    double beats = 1;
    if (colon != std::string::npos) {
      const std::string count = token.substr(colon + 1);
      // Two digits at most also keep std::stoi from overflowing.
      if (count.empty() || count.size() > 2 || !std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; }) || count == "0" ||
          count == "00") {
        reader.Fail(where + ".notes", "\"" + token + "\": a length is 1 to 99 beats");
      }
      beats = std::stoi(count);
    }
    const double duration = beats * beat;
    if (name != "-") {
      const auto frequency = NoteFrequency(name);
      if (!frequency) {
        reader.Fail(where + ".notes", "\"" + token + "\" is not a note (C4, F#5, Bb3) or a rest (-)");
      }
      // Start and end frequency are equal, so melody notes hold their pitch.
      notes.push_back({at, duration, *frequency, *frequency});
    }
    at += duration;
  }
  if (notes.empty()) {
    reader.Fail(where + ".notes", "holds no note");
  }
  return notes;
}

SoundRecipe::Voice ReadVoice(const Reader& reader, const std::string& where, const json& voice)
{
  if (!voice.is_object()) {
    reader.Fail(where, "must be an object");
  }
  reader.OnlyMembers(voice, where,
                     {"wave", "frequency", "to", "duration", "notes", "beat", "start", "volume", "attack", "release",
                      "decay"});
  SoundRecipe::Voice read;
  read.wave = WaveOf(reader, where, voice);
  read.volume = reader.Number(voice, where, "volume", 0, 1).value_or(1);
  read.attack = reader.Number(voice, where, "attack", 0, 10).value_or(0.002);
  read.release = reader.Number(voice, where, "release", 0, 10).value_or(0.01);
  read.decay = reader.Number(voice, where, "decay", 0, 60).value_or(0);
  const double start = reader.Number(voice, where, "start", 0, SoundRecipe::kMaxSeconds).value_or(0);
  const bool melody = voice.contains("notes");
  const bool noise = read.wave == SoundRecipe::Wave::Noise;
  // The two flags are equal when both members are given or neither is. Noise is exempt, since its
  // frequency is a filter setting that may stand beside notes or be left out.
  if (!noise && melody == voice.contains("frequency")) {
    reader.Fail(where, "give either notes or a frequency");
  }
  if (melody) {
    if (voice.contains("to") || voice.contains("duration")) {
      reader.Fail(where, "a melody takes its lengths from its notes (no \"to\" or \"duration\")");
    }
    read.notes = Melody(reader, where, voice, start);
    // Noise has no pitch: its notes give the rhythm, and a frequency its filter.
    if (const auto cutoff = reader.Number(voice, where, "frequency", kMinFrequency, kMaxFrequency); noise) {
      // Overwrites the pitches Melody worked out; 0 stands for no filter, and the synthesizer then
      // passes the white noise through.
      for (SoundRecipe::Note& note : read.notes) {
        note.frequency = note.to = cutoff.value_or(0);
      }
    }
    return read;
  }
  // Noise without a frequency is unfiltered.
  const double frequency = reader.Number(voice, where, "frequency", kMinFrequency, kMaxFrequency).value_or(0);
  // Without "to" the end equals the start and the tone does not sweep.
  const double to = reader.Number(voice, where, "to", kMinFrequency, kMaxFrequency).value_or(frequency);
  const auto duration = reader.Number(voice, where, "duration", 0.001, SoundRecipe::kMaxSeconds);
  if (!duration) {
    reader.Fail(where + ".duration", "a tone needs its length in seconds");
  }
  read.notes.push_back({start, *duration, frequency, to});
  return read;
}

}  // namespace

SoundRecipe SoundRecipe::Parse(std::string_view text, const std::filesystem::path& file)
{
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    // e.byte counts from 1, so one is taken off to get an offset; the limit covers an error
    // reported past the end. Newlines before that offset, plus one, give the line.
    const std::size_t offset = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    const long line = 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    throw PackError(file, line, std::string("bad JSON: ") + e.what());
  }
  const Reader reader{file};
  if (!root.is_object() || !root.contains("kind") || root["kind"] != "sound") {
    throw PackError(file, 1, "a sound source is an object of \"kind\": \"sound\"");
  }
  reader.OnlyMembers(root, "", {"kind", "rate", "volume", "length", "voices"});
  SoundRecipe recipe;
  const std::string fileName = file.filename().string();
  recipe.name = fileName.substr(0, fileName.find('.'));
  recipe.rate = static_cast<int>(reader.Number(root, "", "rate", kMinRate, kMaxRate).value_or(22050));
  // The cast above would cut 22050.5 to 22050. This refuses it, and 22050.0 too, which the JSON
  // library holds as a floating-point number.
  if (root.contains("rate") && !root["rate"].is_number_integer()) {
    reader.Fail("rate", "must be a whole number of frames a second");
  }
  recipe.volume = reader.Number(root, "", "volume", 0, 1).value_or(1);
  if (!root.contains("voices") || !root["voices"].is_array() || root["voices"].empty()) {
    reader.Fail("voices", "must be a list of at least one voice");
  }
  // Collects the latest note end over all voices, as a later voice may finish earlier.
  double end = 0;
  for (std::size_t i = 0; i < root["voices"].size(); ++i) {
    Voice voice = ReadVoice(reader, "voices[" + std::to_string(i) + "]", root["voices"][i]);
    for (const Note& note : voice.notes) {
      end = std::max(end, note.start + note.duration);
    }
    recipe.voices.push_back(std::move(voice));
  }
  // Start and duration are each limited to kMaxSeconds, but their sum, or a long melody, can still
  // exceed it.
  if (end > kMaxSeconds) {
    reader.Fail("voices", "the sound runs past " + Reader::Text(kMaxSeconds) + " seconds");
  }
  // A given length may differ from the end: a shorter one cuts notes off when rendering, a longer
  // one leaves silence.
  recipe.length = reader.Number(root, "", "length", 0.001, kMaxSeconds).value_or(end);
  return recipe;
}

SoundRecipe SoundRecipe::Load(const std::filesystem::path& file) { return Parse(PackFiles::ReadText(file), file); }

}  // namespace packer
