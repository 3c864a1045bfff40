#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UIInput.h"
#include "support/EngineFixture.h"

namespace {

struct UIInputTest : ::testing::Test, lumo::test::EngineFixture {};

// The limit counts characters: a name in Chinese (three bytes a character) is never cut
// inside a character, which would leave text that is not UTF-8.
TEST_F(UIInputTest, TheCharacterLimitCutsBetweenCharacters)
{
  struct Case {
    int limit;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {0, "no limit at all", "no limit at all"},
      {3, "abcdef", "abc"},
      {4, "a小小小小", "a小小小"},
      {2, "小🍀小", "小🍀"},
      {12, "十二个字的名字正好够长了", "十二个字的名字正好够长了"},
      {5, "abc", "abc"},
  };
  auto* input = engine::GameObject::Create("Input")->AddComponent<engine::UIInput>();
  std::vector<std::string> submitted;
  input->AddSubmitListener([&](const std::string& text) { submitted.push_back(text); });
  for (const Case& c : cases) {
    input->characterLimit = c.limit;
    input->Type(c.typed);
    EXPECT_EQ(input->value, c.kept) << c.typed << " with limit " << c.limit;
    EXPECT_EQ(submitted.back(), c.kept) << "the listeners hear what was kept";
  }
}

}  // namespace
