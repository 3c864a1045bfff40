// The readers of the game's own form values, at their edges.
#include <gtest/gtest.h>

#include "server/RequestError.h"
#include "server/game/GameFields.h"

namespace lumo::test {
namespace {

using server::GameFields;

// The reader splits at commas, keeps the order of first appearance and drops repeats, so "3,1,3"
// becomes 3, 1. An empty text is an empty list and no error.
TEST(GameFieldsTest, FarmIds)
{
  EXPECT_EQ(GameFields::FarmIds(""), std::vector<int>{});
  EXPECT_EQ(GameFields::FarmIds("3,1,3"), (std::vector<int>{3, 1}));
  // 1 << 20 is 1048576, the largest id accepted; 1048577 is among the refused texts below.
  EXPECT_EQ(GameFields::FarmIds("1048576"), std::vector<int>{1 << 20});
  for (const char* bad : {",", "1,", ",1", "1,,2", "0", "-1", "1048577", "1 ", "x", "99999999999999999999"}) {
    EXPECT_THROW(GameFields::FarmIds(bad), server::RequestError) << bad;
  }
  std::string many;
  // The 65 ids are all different and in range, so dropping repeats cannot shorten the list and its
  // length is what gets it refused.
  for (int id = 1; id <= 65; ++id) {
    many += (many.empty() ? "" : ",") + std::to_string(id);
  }
  EXPECT_THROW(GameFields::FarmIds(many), server::RequestError);
}

TEST(GameFieldsTest, AccessToken)
{
  // The split is at the first colon; later ones belong to the second part.
  const auto token = GameFields::AccessToken("12:abc:d");
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(token->first, 12);
  EXPECT_EQ(token->second, "abc:d");
  // Unlike FarmIds, this reader reports bad input with an empty optional and does not throw. Both
  // parts must be there, and the number must be positive.
  for (const char* bad : {"", "12", "12:", ":abc", "0:abc", "x:abc", "-3:abc"}) {
    EXPECT_FALSE(GameFields::AccessToken(bad).has_value()) << bad;
  }
}

TEST(GameFieldsTest, NamesAndPasswords)
{
  EXPECT_TRUE(GameFields::IsPetName("Pip"));
  EXPECT_TRUE(GameFields::IsPetName("\xE5\xB0\x8F\xE7\x8B\x97"));  // two characters
  // The limit is twelve, counted in characters and not in bytes: the name above has two characters
  // in six bytes.
  EXPECT_TRUE(GameFields::IsPetName("abcdefghijkl"));
  // The last character of each range is still a name.
  EXPECT_TRUE(GameFields::IsPetName("\xC2\xA0x"));          // U+00A0, just above C1
  EXPECT_TRUE(GameFields::IsPetName("\xED\x9F\xBF"));      // U+D7FF, just below the surrogates
  EXPECT_TRUE(GameFields::IsPetName("\xF4\x8F\xBF\xBF"));  // U+10FFFF
  struct Bad {
    const char* name;
    const char* why;
  };
  // Some literals are split because a hex escape takes in every hex digit that follows: "\x85b"
  // would be one escape, not a byte and a letter. The overlong entries spell a value in more bytes
  // than it needs, as E0 80 AF does for U+002F; F4 90 80 80 would decode to U+110000, one above
  // the last code point.
  const Bad bads[] = {
      {"", "empty"},
      {"  ", "only blanks"},
      {"abcdefghijklm", "13 characters"},
      {"a\tb", "C0 control"},
      {"\x7F", "DEL"},
      {"a\xC2\x85" "b", "C1 control U+0085"},
      {"\xC2\x9F", "C1 control U+009F"},
      {"\xC3", "cut sequence"},
      {"\xC0\x80", "overlong NUL"},
      {"\xC1\xBF", "overlong two bytes"},
      {"\xE0\x80\xAF", "overlong three bytes"},
      {"\xF0\x8F\xBF\xBF", "overlong four bytes"},
      {"\xED", "cut surrogate"},
      {"\xED\xA0\x80", "high surrogate U+D800"},
      {"\xED\xBF\xBF", "low surrogate U+DFFF"},
      {"\xF4\x90\x80\x80", "above U+10FFFF"},
      {"\xF5\x80\x80\x80", "lead byte past F4"},
      {"\x80" "a", "stray continuation"},
  };
  for (const Bad& bad : bads) {
    EXPECT_FALSE(GameFields::IsPetName(bad.name)) << bad.why;
  }
  EXPECT_TRUE(GameFields::IsMailName("a@b.cd"));
  // Each refused address has at least six characters, as the accepted one has, so its form is the
  // reason and not its length.
  for (const char* bad : {"ab.cde", "@b.cde", "a@b@c.de", "a@bcde.", "a b@c.de", "a@bcde"}) {
    EXPECT_FALSE(GameFields::IsMailName(bad)) << bad;
  }
  // Six and twelve characters are the accepted ends; five and thirteen are refused, and so are a
  // blank or a hyphen within a password of valid length.
  EXPECT_TRUE(GameFields::IsAccountPassword("abc123"));
  EXPECT_TRUE(GameFields::IsAccountPassword("abcdef123456"));
  for (const char* bad : {"abc12", "abcdef1234567", "abc 12", "abc-12"}) {
    EXPECT_FALSE(GameFields::IsAccountPassword(bad)) << bad;
  }
}

}  // namespace
}  // namespace lumo::test
