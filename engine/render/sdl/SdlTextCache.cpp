/*
 * Renders UTF-8 text with SDL_ttf into textures and keeps them for reuse, keyed by text and style.
 * Get looks a picture up and, on a miss, opens the font, breaks the lines with Wrap and renders
 * them. Fonts stay open until the destructor, while EndFrame counts frames and destroys pictures
 * that have gone unused for too long. A picture returned by Get belongs to the cache, so it must
 * not be kept past EndFrame.
 */
#include "engine/render/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/core/EngineError.h"

namespace engine {

namespace {

// Pictures not drawn for this many frames are let go (a few seconds at the game's rate).
constexpr std::uint64_t kKeptFrames = 180;
// Beyond this many pictures, those not drawn in the last frames go too.
constexpr std::size_t kManyPictures = 1500;
constexpr std::uint64_t kBusyKeptFrames = 10;

// Written into `key`, whose room is kept from call to call: a text drawn every frame is then
// looked up without allocating.
void Key(std::string_view text, const SdlTextCache::Style& style, std::string& key)
{
  // Size 24, no outline and wrap width 300 begin the key with "24/0/300/", followed by the
  // alignment digit, a bar and the text. The text comes last, so slashes or bars in it cannot make
  // two styles collide.
  key.clear();
  key += std::to_string(style.pixelSize);
  key += '/';
  key += std::to_string(style.outline);
  key += '/';
  key += std::to_string(style.wrapWidth);
  key += '/';
  key += static_cast<char>('0' + static_cast<int>(style.align));
  key += '|';
  key += text;
}

// Places the lines within a picture of several lines; where the picture itself goes is up to
// whoever draws it.
int WrappedAlign(SdlTextCache::Align align)
{
  switch (align) {
  case SdlTextCache::Align::Left:
    return TTF_WRAPPED_ALIGN_LEFT;
  case SdlTextCache::Align::Right:
    return TTF_WRAPPED_ALIGN_RIGHT;
  case SdlTextCache::Align::Centre:
    break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, const std::filesystem::path& fontPath)
    : renderer_(renderer), fontPath_(fontPath)
{
  if (TTF_Init() != 0) {
    throw EngineError(std::string("the text library does not start: ") + TTF_GetError());
  }
  // Opening one size now makes a bad font path fail at construction instead of at the first text
  // drawn.
  if (Font(24, 0) == nullptr) {
    // The destructor does not run when a constructor throws, so the successful TTF_Init is undone
    // here.
    TTF_Quit();
    throw EngineError("the font " + fontPath.string() + " cannot be opened: " + TTF_GetError());
  }
}

SdlTextCache::~SdlTextCache()
{
  for (auto& [key, kept] : pictures_) {
    SDL_DestroyTexture(kept.picture.texture);
  }
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (auto& [size, font] : fonts_) {
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

TTF_Font* SdlTextCache::Font(int pixelSize, int outline)
{
  // The outline is a setting of the opened font, so each pair of size and outline gets a font of
  // its own. A failed opening is not remembered and is tried again on the next call.
  const auto key = std::make_pair(pixelSize, outline);
  if (auto found = fonts_.find(key); found != fonts_.end()) {
    return found->second;
  }
  TTF_Font* font = TTF_OpenFont(fontPath_.string().c_str(), pixelSize);
  if (font == nullptr) {
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outline > 0) {
    TTF_SetFontOutline(font, outline);
  }
  fonts_[key] = font;
  return font;
}

namespace {

// Chinese punctuation that ends a phrase or closes a bracket.
bool ClosesText(std::string_view text, std::size_t at)
{
  static constexpr std::uint32_t kClosing[] = {0x3001, 0x3002, 0xFF0C, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0xFF09,
                                               0x300D, 0x300F, 0x300B, 0x3011, 0x2026, 0xFF0E, 0x201D, 0x2019};
  // `at` is this function's own copy; decoding moves it on without touching the caller's index.
  const std::uint32_t point = base::NextCodePoint(text, at);
  return std::find(std::begin(kClosing), std::end(kClosing), point) != std::end(kClosing);
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the first byte of a character: from 6,
// past a three-byte character, to 3. `at` must be above 0, or the first decrement wraps round.
std::size_t PreviousCharacter(std::string_view text, std::size_t at)
{
  do {
    --at;
  } while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  return at;
}

}  // namespace

std::string SdlTextCache::Lines(std::string_view text, int pixelSize, int width)
{
  TTF_Font* font = Font(pixelSize, 0);
  return font != nullptr ? Wrap(text, font, width) : std::string(text);
}

std::string SdlTextCache::Wrap(std::string_view text, TTF_Font* font, int width) const
{
  std::string wrapped;
  std::size_t lineStart = 0;
  // The test includes the size itself, so a text ending in a newline keeps its empty last line.
  while (lineStart <= text.size()) {
    const std::size_t newline = text.find('\n', lineStart);
    std::string_view line = text.substr(lineStart, newline == std::string_view::npos ? std::string_view::npos
                                                                                      : newline - lineStart);
    while (!line.empty()) {
      const std::string piece(line);
      int extent = 0;
      int count = 0;
      // `count` is how many characters fit the width. When all of them do, or measuring fails, the
      // rest of the line is added uncut.
      if (TTF_MeasureUTF8(font, piece.c_str(), width, &extent, &count) != 0 ||
          static_cast<std::size_t>(count) >= base::CharacterCount(line)) {
        break;
      }
      // At least one character is taken even if none fits, or the loop would never end.
      std::size_t cut = base::BytesOfCharacters(line, static_cast<std::size_t>(std::max(count, 1)));
      std::size_t next = cut;
      // Latin text breaks at the last blank before a word that would be cut; Chinese anywhere.
      // A line that ends just before a blank breaks there and drops the blank.
      std::size_t after = cut;
      const std::uint32_t first = cut < line.size() ? base::NextCodePoint(line, after) : 0;
      const bool inWord = cut < line.size() && first != ' ' && !base::IsWideCodePoint(first);
      const std::size_t blank = line.substr(0, cut).rfind(' ');
      if (first == ' ') {
        next = cut + 1;
      } else if (inWord && blank != std::string_view::npos && blank > 0) {
        // With 8 characters fitting, "hello world" would be cut inside "world"; the break moves
        // back to the blank at 5 and "world" starts the next line. A word with no blank before it
        // is cut where it stands.
        cut = blank;
        next = blank + 1;
      }
      // A line never starts with closing punctuation: the character before it goes down too.
      if (next == cut && cut < line.size() && ClosesText(line, cut)) {
        const std::size_t back = PreviousCharacter(line, cut);
        // Moving the only character down would leave `next` at 0 and the loop would make no
        // progress, so it stays.
        if (back > 0) {
          cut = back;
          next = back;
        }
      }
      wrapped += line.substr(0, cut);
      wrapped += '\n';
      line.remove_prefix(next);
    }
    wrapped += line;
    if (newline == std::string_view::npos) {
      break;
    }
    wrapped += '\n';
    lineStart = newline + 1;
  }
  return wrapped;
}

void SdlTextCache::NoteMissingGlyphs(std::string_view text, TTF_Font* font)
{
  for (std::size_t at = 0; at < text.size();) {
    const std::uint32_t point = base::NextCodePoint(text, at);
    // Each missing character is reported once. One set serves every size, since all fonts come
    // from the same file.
    if (point < 0x20 || point == 0x3000 || point == 0xFEFF || missing_.contains(point)) {
      continue;
    }
    if (TTF_GlyphIsProvided32(font, point) == 0) {
      missing_.insert(point);
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point));
      base::Log::Warning("the font " + fontPath_.filename().string() + " has no glyph for " + code);
    }
  }
}

const SdlTextCache::Picture* SdlTextCache::Get(std::string_view text, const Style& style)
{
  if (text.empty() || style.pixelSize <= 0) {
    return nullptr;
  }
  Style used = style;
  // Limited before the key is built, so all sizes above the largest share one picture.
  used.pixelSize = std::min(style.pixelSize, kLargestPixelSize);
  Key(text, used, key_);
  if (auto found = pictures_.find(key_); found != pictures_.end()) {
    found->second.lastUsed = frame_;
    return &found->second.picture;
  }
  TTF_Font* font = Font(used.pixelSize, used.outline);
  if (font == nullptr) {
    return nullptr;
  }
  NoteMissingGlyphs(text, font);
  const std::string lines = used.wrapWidth > 0 ? Wrap(text, font, used.wrapWidth) : std::string(text);
  // Fonts are shared between alignments, so this is set again before each rendering.
  TTF_SetFontWrappedAlign(font, WrappedAlign(used.align));
  // White, so that a tint multiplied in when drawing gives exactly the wanted colour and one
  // picture serves all colours. The wrap width of 0 breaks only at newlines, which Wrap has
  // already put in.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (surface == nullptr) {
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  Kept kept{{texture, surface->w, surface->h}, frame_};
  SDL_FreeSurface(surface);
  if (texture == nullptr) {
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return &pictures_.emplace(key_, kept).first->second.picture;
}

int SdlTextCache::LineWidth(std::string_view text, int pixelSize)
{
  TTF_Font* font = Font(std::clamp(pixelSize, 1, kLargestPixelSize), 0);
  int width = 0;
  int height = 0;
  if (font == nullptr || text.empty() || TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) {
    return 0;
  }
  return width;
}

void SdlTextCache::EndFrame()
{
  ++frame_;
  // With 1600 pictures kept, one last drawn 11 frames ago goes; with 1500 or fewer it stays until
  // it is more than 180 frames old.
  const std::uint64_t kept = pictures_.size() > kManyPictures ? kBusyKeptFrames : kKeptFrames;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.lastUsed > kept) {
      SDL_DestroyTexture(it->second.picture.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
