#include "tools/publisher/ColourMarkup.h"

#include <gtest/gtest.h>

namespace publisher::test {

namespace {

TEST(ColourMarkupTest, TagsBecomeTerminalColoursOrGo)
{
  struct Case {
    const char* text;
    const char* coloured;
    const char* plain;
  };
  const Case cases[] = {
      {"<color=green>new</color> files", "\x1b[32mnew\x1b[0m files", "new files"},
      {"<color=#ff0000>x</color>", "\x1b[31mx\x1b[0m", "x"},
      {"<color=#00ff00ff>x</color>", "\x1b[32mx\x1b[0m", "x"},
      // An unclosed tag must not colour the rest of the terminal.
      {"<color=Yellow>open", "\x1b[33mopen\x1b[0m", "open"},
      // What is not a tag of a colour it knows stays as written.
      {"a <color=plaid>b</color> c", "a <color=plaid>b</color> c", "a <color=plaid>b</color> c"},
      {"1 < 2 </color>", "1 < 2 </color>", "1 < 2 </color>"},
      {"<color=green", "<color=green", "<color=green"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColourMarkup::ForTerminal(c.text, true), c.coloured);
    EXPECT_EQ(ColourMarkup::ForTerminal(c.text, false), c.plain);
  }
}

}  // namespace

}  // namespace publisher::test
