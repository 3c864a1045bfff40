#pragma once
// Texts drawn by the window back end: one TrueType font (a file that covers the Chinese and
// the Latin texts) opened at each pixel size asked for, and the pictures of the texts made with
// it, white on transparent so that one picture serves every colour. A picture stays valid until
// the next EndFrame; pictures not drawn for a while are let go there. Lines break at '\n' and,
// given a width, before the word (or the East Asian character) that would pass it. Every
// character the font has no glyph for is logged once and kept in MissingGlyphs. Main thread
// only. The constructor throws EngineError when the font cannot be opened.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTextCache {
public:
  enum class Align { Left, Centre, Right };

  struct Style {
    int pixelSize = 24;
    int outline = 0;    // pixels of a dark rim around each glyph; 0: none
    int wrapWidth = 0;  // pixels; 0: lines break only at '\n'
    Align align = Align::Centre;
  };

  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  static constexpr int kLargestPixelSize = 240;

  SdlTextCache(SDL_Renderer* renderer, const std::filesystem::path& fontPath);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // The picture of `text` in `style`; nullptr for an empty text or one SDL cannot draw.
  const Picture* Get(std::string_view text, const Style& style);
  // `text` broken into the lines a picture of that size and wrap width shows, one per line
  // feed.
  std::string Lines(std::string_view text, int pixelSize, int width);
  // The pixel width of one line of text at that size.
  int LineWidth(std::string_view text, int pixelSize);
  void EndFrame();

  const std::set<std::uint32_t>& MissingGlyphs() const { return missing_; }
  std::size_t Pictures() const { return pictures_.size(); }

private:
  struct Kept {
    Picture picture;
    std::uint64_t lastUsed = 0;
  };

  TTF_Font* Font(int pixelSize, int outline);
  std::string Wrap(std::string_view text, TTF_Font* font, int width) const;
  void NoteMissingGlyphs(std::string_view text, TTF_Font* font);

  SDL_Renderer* renderer_;
  std::filesystem::path fontPath_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Kept> pictures_;
  std::string key_;  // the last looked-up key, its room reused
  std::set<std::uint32_t> missing_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
