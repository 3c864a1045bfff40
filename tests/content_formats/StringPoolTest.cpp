/*
 * Checks that StringPool keeps one copy of each text and that the views it returns stay valid
 * while it grows. Because equal texts would compare equal even if stored twice, the tests compare
 * data() pointers to prove sharing.
 */
#include "content_formats/StringPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content {
namespace {

TEST(StringPoolTest, EqualTextsShareOneCopyThatNeverMoves)
{
  StringPool pool;
  const std::string_view first = pool.Intern("price");
  const std::string_view empty = pool.Intern("");
  const std::string longText(100000, 'y');  // beyond a block: stored on its own
  const std::string_view stored = pool.Intern(longText);
  std::vector<std::string_view> views;
  for (int i = 0; i < 50000; ++i) {  // many blocks and several index growths
    views.push_back(pool.Intern("cell " + std::to_string(i)));
  }
  // 50000 cells plus "price", the empty text and the long one.
  EXPECT_EQ(pool.Size(), 50003u);
  EXPECT_EQ(pool.Intern(std::string("price")).data(), first.data());
  EXPECT_EQ(pool.Intern("").data(), empty.data());
  EXPECT_EQ(pool.Intern(longText).data(), stored.data());
  EXPECT_EQ(stored, longText);
  // Samples every 997th view, first its text, then that interning it again gives the old address.
  for (int i = 0; i < 50000; i += 997) {
    EXPECT_EQ(views[static_cast<std::size_t>(i)], "cell " + std::to_string(i));
    EXPECT_EQ(pool.Intern("cell " + std::to_string(i)).data(), views[static_cast<std::size_t>(i)].data());
  }
  EXPECT_EQ(pool.Size(), 50003u);
}

TEST(StringPoolTest, TextsThatDifferOnlyInLengthOrEmbeddedZerosStayApart)
{
  StringPool pool;
  // The length 3 is needed: a view made from the bare literal would stop at the zero and hold only
  // "a".
  const std::string_view a = pool.Intern(std::string_view("a\0b", 3));
  const std::string_view b = pool.Intern(std::string_view("a\0c", 3));
  const std::string_view c = pool.Intern("a");
  EXPECT_EQ(a, std::string_view("a\0b", 3));
  EXPECT_EQ(b, std::string_view("a\0c", 3));
  EXPECT_EQ(c, "a");
  EXPECT_EQ(pool.Size(), 3u);
}

}  // namespace
}  // namespace content
