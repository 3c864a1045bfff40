// The readers of the game's own form values, at their edges.
#include <gtest/gtest.h>

#include "server/RequestError.h"
#include "server/game/GameFields.h"

namespace lumo::test {
namespace {

using server::GameFields;

TEST(GameFieldsTest, FarmIds)
{
  EXPECT_EQ(GameFields::FarmIds(""), std::vector<int>{});
  EXPECT_EQ(GameFields::FarmIds("3,1,3"), (std::vector<int>{3, 1}));
  EXPECT_EQ(GameFields::FarmIds("1048576"), std::vector<int>{1 << 20});
  for (const char* bad : {",", "1,", ",1", "1,,2", "0", "-1", "1048577", "1 ", "x", "99999999999999999999"}) {
    EXPECT_THROW(GameFields::FarmIds(bad), server::RequestError) << bad;
  }
  std::string many;
  for (int id = 1; id <= 65; ++id) {
    many += (many.empty() ? "" : ",") + std::to_string(id);
  }
  EXPECT_THROW(GameFields::FarmIds(many), server::RequestError);
}

TEST(GameFieldsTest, AccessToken)
{
  const auto token = GameFields::AccessToken("12:abc:d");
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(token->first, 12);
  EXPECT_EQ(token->second, "abc:d");
  for (const char* bad : {"", "12", "12:", ":abc", "0:abc", "x:abc", "-3:abc"}) {
    EXPECT_FALSE(GameFields::AccessToken(bad).has_value()) << bad;
  }
}

TEST(GameFieldsTest, NamesAndPasswords)
{
  EXPECT_TRUE(GameFields::IsPetName("Pip"));
  EXPECT_TRUE(GameFields::IsPetName("\xE5\xB0\x8F\xE7\x8B\x97"));  // two characters
  EXPECT_TRUE(GameFields::IsPetName("abcdefghijkl"));
  for (const char* bad : {"", "  ", "abcdefghijklm", "a\tb", "\x7F", "\xC3", "\xC0\x80", "\xED", "\xF5\x80\x80\x80"}) {
    EXPECT_FALSE(GameFields::IsPetName(bad)) << bad;
  }
  EXPECT_TRUE(GameFields::IsMailName("a@b.cd"));
  for (const char* bad : {"ab.cde", "@b.cde", "a@b@c.de", "a@bcde.", "a b@c.de", "a@bcde"}) {
    EXPECT_FALSE(GameFields::IsMailName(bad)) << bad;
  }
  EXPECT_TRUE(GameFields::IsAccountPassword("abc123"));
  EXPECT_TRUE(GameFields::IsAccountPassword("abcdef123456"));
  for (const char* bad : {"abc12", "abcdef1234567", "abc 12", "abc-12"}) {
    EXPECT_FALSE(GameFields::IsAccountPassword(bad)) << bad;
  }
}

}  // namespace
}  // namespace lumo::test
