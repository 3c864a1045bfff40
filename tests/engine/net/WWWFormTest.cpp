/*
 * Checks how form fields become a URL-encoded body: the escaping of single strings first, then the
 * joining of fields.
 */
#include "engine/net/WWWForm.h"

#include <gtest/gtest.h>

namespace {

using engine::WWWForm;

TEST(WWWFormTest, EscapesEveryByteOutsideTheKeptSet)
{
  struct Case {
    const char* text;
    const char* escaped;
  };
  // Escaping works on UTF-8 bytes, so each of the two Chinese characters becomes three %XX groups.
  // A space becomes "+", which is why a real "+" has to be written as %2B.
  const Case cases[] = {
    {"abcXYZ019", "abcXYZ019"},
    {"*-._", "*-._"},
    {"a b", "a+b"},
    {"&=+", "%26%3D%2B"},
    {"~/?%#", "%7E%2F%3F%25%23"},
    {"\r\n", "%0D%0A"},
    {"中文", "%E4%B8%AD%E6%96%87"},
    {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WWWForm::Escape(c.text), c.escaped) << "for \"" << c.text << '"';
  }
}

TEST(WWWFormTest, BodyKeepsTheOrderOfAddingAndDuplicates)
{
  WWWForm form;
  form.AddField("accountId", "42");
  form.AddField("session", "s e");
  form.AddField("tLanguageEnum", "1");
  form.AddField("id", "2");
  form.AddField("id", "1");
  EXPECT_EQ(form.EncodedBody(), "accountId=42&session=s+e&tLanguageEnum=1&id=2&id=1");
  ASSERT_EQ(form.Fields().size(), 5u);
  EXPECT_EQ(form.Fields()[3], WWWForm::Field("id", "2"));
}

TEST(WWWFormTest, EmptyFormAndEmptyValues)
{
  WWWForm form;
  EXPECT_TRUE(form.Empty());
  EXPECT_EQ(form.EncodedBody(), "");
  form.AddField("a", "");
  form.AddField("", "b");
  // Empty names and values keep their "=", so no field disappears.
  EXPECT_EQ(form.EncodedBody(), "a=&=b");
}

}  // namespace
