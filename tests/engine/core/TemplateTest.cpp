/*
 * Checks that JSON templates turn into trees of objects with their components bound. Parse refuses
 * a template whose structure is wrong, while Instantiate logs faults in single components and
 * carries on. Component types are looked up by their registered names, so the fixture registers
 * them before a test builds anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Binder.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/UILabel.h"
#include "engine/core/EngineComponents.h"
#include "support/EngineFixture.h"

namespace {

// Keeps in seenInAwake what the label showed when Awake ran, which lets a test prove that binding
// came first.
class Counter : public engine::Component {
public:
  int start = 0;
  std::string title;
  engine::Ref<engine::UILabel> label;
  std::string seenInAwake;

  // The names given here are the keys used under "props" and "refs" in a template; renaming one
  // breaks templates that use it.
  void Bind(engine::Binder& binder) override
  {
    binder.Value("start", start);
    binder.Value("title", title);
    binder.Reference("label", label);
  }
  // The label is tested first because using an unbound Ref throws.
  void Awake() override { seenInAwake = label ? label->text : "(unbound)"; }
};

struct TemplateTest : ::testing::Test, lumo::test::EngineFixture {
  TemplateTest()
  {
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Instance().Register<Counter>("Counter");
  }
};

// The label sits two levels below the object that refers to it. For Awake to read "hello", the
// children must exist, with their own properties set, before the counter wakes up. The reference
// path starts below the counter's own object, so "Panel" is not part of it.
TEST_F(TemplateTest, InstantiateBindsPropertiesAndReferencesBeforeAwake)
{
  auto panel = engine::Template::Parse(R"({
    "name": "Panel", "position": [1, 2, 3], "rotation": [0, 0, 30],
    "components": [ { "type": "Counter", "props": { "start": 7, "title": "你好" }, "refs": { "label": "Top/Label" } } ],
    "children": [ { "name": "Top", "children": [
      { "name": "Label", "components": [ { "type": "UILabel", "props": { "text": "hello" } } ] } ] } ] })",
                                       "panel");
  engine::GameObject* first = panel->Instantiate();
  engine::GameObject* second = panel->Instantiate();
  auto* counter = first->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->start, 7);
  EXPECT_EQ(counter->title, "你好");
  EXPECT_EQ(counter->seenInAwake, "hello");
  EXPECT_EQ(first->transform().localPosition, (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(first->transform().localEulerAngles, (engine::Vector3{0, 0, 30}));
  // Paths are resolved for each copy. If the template kept a resolved pointer, both counters would
  // share the label of the first tree.
  EXPECT_NE(second->GetComponent<Counter>()->label.Get(), counter->label.Get()) << "each copy binds its own tree";
}

TEST_F(TemplateTest, BadTemplatesAreRefusedWithTheReason)
{
  struct Case {
    const char* text;
    const char* reason;
  };
  // The position row has too few elements, while the rotation row has three but one is a string,
  // hence the different reasons. The row with children shows that nested objects are checked as
  // well, and the last gives a number where a path belongs.
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {"[]", "must be a JSON object"},
      {R"({"active": true})", "needs a \"name\""},
      {R"({"name": "A", "position": [1, 2]})", "array of 3 numbers"},
      {R"({"name": "A", "rotation": [0, 0, "45"]})", "expected numbers"},
      {R"({"name": "A", "components": [ {"props": {}} ]})", "needs a \"type\""},
      {R"({"name": "A", "children": [ {"name": 3} ]})", "needs a \"name\""},
      {R"({"name": "A", "components": [ {"type": "UILabel", "refs": {"x": 1}} ]})", "must be a path"},
  };
  for (const Case& c : cases) {
    try {
      engine::Template::Parse(c.text, "bad");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::EngineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// Parse accepts all three faults here, as they show only when the names and types are matched
// against real classes and objects. Each costs its own part alone: the counter is still added
// after the unknown type, and start keeps its default of 0.
TEST_F(TemplateTest, UnknownComponentsAndBrokenReferencesAreLoggedNotFatal)
{
  auto panel = engine::Template::Parse(R"({"name": "P", "components": [ {"type": "Nope"},
      {"type": "Counter", "props": {"start": "seven"}, "refs": {"label": "Missing"}} ]})",
                                       "panel");
  engine::GameObject* object = panel->Instantiate();
  ASSERT_NE(object->GetComponent<Counter>(), nullptr);
  EXPECT_EQ(object->GetComponent<Counter>()->start, 0);
  EXPECT_TRUE(log.Contains("unknown component Nope"));
  EXPECT_TRUE(log.Contains("property start must be an integer"));
  EXPECT_TRUE(log.Contains("names no object"));
}

}  // namespace
