/*
 * Checks that TrimBlanks strips spaces, tabs, carriage returns and newlines from the ends, keeps
 * inner blanks, and turns all-blank text into empty text.
 */
#include <gtest/gtest.h>

#include "base/BlankText.h"

namespace {

TEST(BlankTextTest, SpacesTabsAndLineEndsGoFromBothEndsOnly)
{
  EXPECT_EQ(base::TrimBlanks(" \t\r\nab c\r\n"), "ab c");
  EXPECT_EQ(base::TrimBlanks("ab"), "ab");
  EXPECT_EQ(base::TrimBlanks(" \n\t"), "");
  EXPECT_EQ(base::TrimBlanks(""), "");
  // Other control characters are text, not blanks.
  EXPECT_EQ(base::TrimBlanks(std::string_view("\vab\0", 4)), std::string_view("\vab\0", 4));
}

}  // namespace
