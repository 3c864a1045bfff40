/*
 * Turns language ids into text and passes head tips on, through two functions that are plugged in
 * at start. Both Get overloads go through Find, which asks the lookup, logs a missing row and
 * converts line feeds; the overload with arguments then runs Format, which writes each value with
 * ArgText. A missing row ends as the id in decimal, so the caller still has something to show.
 */
#include "game/core/GameText.h"

#include <cstdint>

#include "base/DecimalText.h"
#include "game/core/Debuger.h"

namespace {

// A static inside the function is built on first use, so plugging in works even during the start
// of other static objects.
GameText::Lookup& InstalledLookup()
{
  static GameText::Lookup lookup;
  return lookup;
}

GameText::HeadSink& InstalledHeadSink()
{
  static GameText::HeadSink sink;
  return sink;
}

}  // namespace

void GameText::SetLookup(Lookup lookup) { InstalledLookup() = std::move(lookup); }

void GameText::SetHeadSink(HeadSink sink) { InstalledHeadSink() = std::move(sink); }

std::optional<std::string> GameText::Find(int n)
{
  const Lookup& lookup = InstalledLookup();
  if (!lookup) {
    Debuger::LogError("language no id:" + std::to_string(n) + " (no language table plugged in)");
    return std::nullopt;
  }
  const std::optional<std::string> text = lookup(n);
  if (!text) {
    Debuger::LogError("language no id:" + std::to_string(n));
    return std::nullopt;
  }
  std::string out;
  out.reserve(text->size());
  for (std::size_t i = 0; i < text->size(); ++i) {
    // A backslash at the very end has no partner and is copied as it is.
    if ((*text)[i] == '\\' && i + 1 < text->size() && (*text)[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += (*text)[i];
    }
  }
  return out;
}

std::string GameText::Get(int n) { return Find(n).value_or(std::to_string(n)); }

std::string GameText::Get(int n, const Args& args)
{
  // Find has already converted the line feeds, so a backslash-n inside an argument stays as
  // written.
  const std::optional<std::string> text = Find(n);
  return text ? Format(*text, args) : std::to_string(n);
}

void GameText::ShowHead(const std::string& text, bool same)
{
  const HeadSink& sink = InstalledHeadSink();
  if (!sink) {
    Debuger::LogError("head tip dropped (no tip panel plugged in): " + text);
    return;
  }
  sink(text, same);
}

// any_cast matches the exact stored type, so a value of a type not tried here, such as an unsigned
// int, gives an empty text.
std::string GameText::ArgText(const std::any& value)
{
  if (const auto* s = std::any_cast<std::string>(&value)) {
    return *s;
  }
  if (const auto* c = std::any_cast<const char*>(&value)) {
    return *c;
  }
  if (const auto* i = std::any_cast<int>(&value)) {
    return std::to_string(*i);
  }
  if (const auto* l = std::any_cast<std::int64_t>(&value)) {
    return std::to_string(*l);
  }
  if (const auto* d = std::any_cast<double>(&value)) {
    // to_string writes six decimals: 2.5 becomes 2.500000 and is trimmed to 2.5, while 100.0 is
    // trimmed to "100." and then loses the point. The point stops the trim, so the zeros of 100
    // survive.
    std::string text = std::to_string(*d);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
      text.pop_back();
    }
    return text;
  }
  if (const auto* f = std::any_cast<float>(&value)) {
    return ArgText(std::any(static_cast<double>(*f)));
  }
  if (const auto* b = std::any_cast<bool>(&value)) {
    return *b ? "True" : "False";
  }
  return {};
}

std::string GameText::Format(const std::string& text, const Args& args)
{
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out += c;  // "{{" and "}}" stand for the braces themselves
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    const std::size_t close = text.find('}', i);
    const std::string inside = close == std::string::npos ? std::string() : text.substr(i + 1, close - i - 1);
    // "{0,5}" and "{0:0.##}" name their argument before the alignment or format part;
    // the argument is written as ArgText gives it, the extra part is not applied.
    const std::string indexText = inside.substr(0, inside.find_first_of(",:"));
    const std::optional<std::uint32_t> index = base::ParseDecimal<std::uint32_t>(indexText);
    // Only the opening brace is copied here and the scan goes on behind it, so with two arguments
    // {7} comes out as {7}.
    if (!index || *index >= args.size()) {
      Debuger::LogError("language text placeholder without its argument: " + text);
      out += c;
      continue;
    }
    out += ArgText(args[*index]);
    // The loop's increment then steps past the closing brace. Inserted text is not scanned again,
    // so braces in an argument are harmless.
    i = close;
  }
  return out;
}
