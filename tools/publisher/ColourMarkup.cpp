/*
 * Rewrites colour tags in a text as ANSI escape sequences, or strips them when colours are off.
 * ForTerminal scans from left to right and asks ColourCode for each opening tag, which tries the
 * hex form and then the names. A count of open tags decides whether a closing tag is consumed and
 * whether a final reset is needed.
 */
#include "tools/publisher/ColourMarkup.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <optional>

#include "base/AsciiCase.h"
#include "base/HexDigits.h"

namespace publisher {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
constexpr std::string_view kReset = "\x1b[0m";

struct NamedColour {
  std::string_view name;
  int code;  // ANSI foreground 30..37
};

// The terminal has eight basic colours, so some names share the code of a near one, as orange does
// with yellow.
constexpr std::array<NamedColour, 11> kNames = {{{"black", 30},
                                                 {"red", 31},
                                                 {"green", 32},
                                                 {"yellow", 33},
                                                 {"orange", 33},
                                                 {"blue", 34},
                                                 {"magenta", 35},
                                                 {"purple", 35},
                                                 {"cyan", 36},
                                                 {"white", 37},
                                                 {"grey", 37}}};

// "#RRGGBB" (or "#RRGGBBAA"): each channel at half strength or more counts as on.
std::optional<int> HexColour(std::string_view value)
{
  // Only the length and the "#" are tested here; the digits are tested in the loop. The alpha pair
  // of the longer form is accepted but not read.
  if ((value.size() != 7 && value.size() != 9) || value[0] != '#') {
    return std::nullopt;
  }
  int bits = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const int high = base::HexDigitValue(value[1 + 2 * static_cast<std::size_t>(channel)]);
    const int low = base::HexDigitValue(value[2 + 2 * static_cast<std::size_t>(channel)]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    // "#FF8000" has red 255 and green 128, both on, and blue 0, off: bits 1 + 2 give code 33,
    // yellow. "#7F7F7F" stays just below the limit in all three channels and gives 30, black.
    if (high * 16 + low >= 128) {
      bits |= 1 << channel;  // red 1, green 2, blue 4: the ANSI order
    }
  }
  return 30 + bits;
}

std::optional<int> ColourCode(std::string_view value)
{
  if (std::optional<int> hex = HexColour(value)) {
    return hex;
  }
  // Names match in any letter case because the table holds them in lower case.
  const std::string lower = base::ToLowerAscii(value);
  for (const NamedColour& named : kNames) {
    if (named.name == lower) {
      return named.code;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string ColourMarkup::ForTerminal(std::string_view text, bool colours)
{
  std::string out;
  out.reserve(text.size());
  int open = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at).starts_with(kOpen)) {
      const std::size_t end = text.find('>', at + kOpen.size());
      const std::optional<int> code =
          end == std::string_view::npos ? std::nullopt
                                        : ColourCode(text.substr(at + kOpen.size(), end - at - kOpen.size()));
      // A tag that has no ">" or names an unknown colour falls through to the copy below and stays
      // visible as text.
      if (code) {
        if (colours) {
          out += "\x1b[" + std::to_string(*code) + "m";
        }
        // Counted even when colours are off, so that the matching closing tag is removed as well.
        ++open;
        at = end + 1;
        continue;
      }
    } else if (open > 0 && text.substr(at).starts_with(kClose)) {
      if (colours) {
        out += kReset;
      }
      --open;
      at += kClose.size();
      continue;
    }
    // Copies one byte and moves on, so multibyte characters pass through unchanged.
    out += text[at++];
  }
  if (colours && open > 0) {
    out += kReset;  // an unclosed tag must not colour the rest of the terminal
  }
  return out;
}

// False when the output goes to a pipe or a file, where escape sequences would end up as stray
// characters.
bool ColourMarkup::StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace publisher
