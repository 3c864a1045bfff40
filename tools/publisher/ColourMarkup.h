#pragma once
// The screens' rich-text colour tags ("<color=green>...</color>") as a terminal shows them:
// ANSI colours when the output is a terminal, the bare text otherwise (a file or a pipe must
// not fill up with tags or escape codes). Named colours and "#RRGGBB" map to the nearest of
// the eight basic terminal colours. Text that is not a well-formed tag stays as written.
#include <string>
#include <string_view>

namespace publisher {

class ColourMarkup {
public:
  static std::string ForTerminal(std::string_view text, bool colours);
  // Whether standard output is a terminal.
  static bool StandardOutputIsTerminal();
};

}  // namespace publisher
