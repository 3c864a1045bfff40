/*
 * Covers how a plugin finds and checks a native call: by class, by static or instance method name,
 * then by the exact kinds of the arguments, and for typed calls by the kind of the answer. The
 * fixture registers one small class whose bodies are lambdas and makes the plugin current, and the
 * tests then call it through NativeClass and NativeObject. Failures of lookup or signature must be
 * NativeErrors with a precise text, while an exception thrown by a body must pass through as it
 * is. The last test runs without the fixture, to cover having no plugin at all.
 */
#include "engine/bridge/Plugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeError.h"
#include "engine/bridge/NativeObject.h"

namespace engine::bridge {
namespace {

using Kind = Value::Kind;

// A plugin of one small class, installed for each case.
class PluginTest : public ::testing::Test {
protected:
  // One class plays every part: it has static methods, hands out an object of itself through
  // getInstance, and is the activity class. Scale can therefore be reached both through
  // getInstance and through CurrentActivity.
  void SetUp() override
  {
    auto plugin = std::make_unique<Plugin>();
    plugin->AddStatic("test.Tools", "Join", {Kind::String, Kind::Int}, [](const std::vector<Value>& args) {
      return Value(args[0].AsString() + std::to_string(args[1].AsInt()));
    });
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // plain runtime_error lets a test tell the body's own failure from a NativeError.
    plugin->AddStatic("test.Tools", "Fail", {},
                      [](const std::vector<Value>&) -> Value { throw std::runtime_error("disk on fire"); });
    plugin->AddStatic("test.Tools", "Nothing", {}, [](const std::vector<Value>&) { return Value(); });
    plugin->AddStaticObject("test.Tools", "getInstance", "test.Tools");
    plugin->AddInstance("test.Tools", "Scale", {Kind::Float},
                        [](const std::vector<Value>& args) { return Value(args[0].AsFloat() * 2); });
    plugin->SetActivityClass("test.Tools");
    // Ownership moves to the bridge, so later changes to the plugin go through Plugin::Current().
    Plugin::SetCurrent(std::move(plugin));
  }
  void TearDown() override { Plugin::SetCurrent(nullptr); }
};

// Catches NativeError only; another exception escapes and fails the test. When nothing is thrown,
// the fallback text matches no expected message, so the comparison fails and shows why.
std::string NativeErrorText(const std::function<void()>& call)
{
  try {
    call();
  } catch (const NativeError& error) {
    return error.what();
  }
  return "no NativeError";
}

TEST_F(PluginTest, CallsReachTheirBodiesByClassAndName)
{
  EXPECT_EQ(Class("test.Tools").CallStatic("Join", {"v", 3}), Value("v3"));
  // The typed form unboxes the same answer, so it compares with a plain string and not with a
  // Value.
  EXPECT_EQ(Class("test.Tools").CallStatic<std::string>("Join", {"v", 3}), "v3");
  EXPECT_EQ(Class("test.Tools").GetStaticObject("getInstance").Call<float>("Scale", {1.5f}), 3.0f);
  EXPECT_EQ(CurrentActivity().ClassName(), "test.Tools");
}

TEST_F(PluginTest, LookupFailuresAreNativeErrorsThatSayWhatIsThere)
{
  const NativeClass tools = Class("test.Tools");
  // The messages list the names in alphabetical order, Fail before Join, although Join was
  // registered first.
  const struct {
    std::function<void()> call;
    std::string text;
  } cases[] = {
      {[] { Class("test.Missing"); }, "native class not found: test.Missing"},
      {[&] {
         // Differs from Join only in the case of its first letter, so method names are
         // case-sensitive.
         tools.CallStatic("join", {"v", 3});
       },
       "test.Tools has no static method join (its static methods: Fail, Join, Nothing)"},
      // Instance and static methods live apart, as on the platform.
      {[&] { tools.CallStatic("Scale", {1.0f}); },
       "test.Tools has no static method Scale (its static methods: Fail, Join, Nothing)"},
      {[] {
         CurrentActivity().Call("Join", {"v", 3});
       },
       "test.Tools has no instance method Join (its instance methods: Scale)"},
      {[&] { tools.GetStaticObject("instance"); },
       "test.Tools has no static object instance (its static objects: getInstance)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NativeErrorText(c.call), c.text);
  }
}

TEST_F(PluginTest, ArgumentsMustMatchTheSignatureExactly)
{
  const NativeClass tools = Class("test.Tools");
  // Covers too few, too many and swapped arguments, then a single wrong kind. Neither 3.0f nor
  // true passes for an int, and none does not pass for a string.
  const std::vector<Value> wrong[] = {{},          {"v"},        {"v", 3, 4}, {3, "v"},
                                      {"v", 3.0f}, {Value(), 3}, {"v", true}};
  for (const std::vector<Value>& args : wrong) {
    EXPECT_THROW(tools.CallStatic("Join", args), NativeError) << args.size() << " arguments";
  }
  EXPECT_EQ(NativeErrorText([&] {
              tools.CallStatic("Join", {"v", 3.0f});
            }),
            "test.Tools.Join takes (string, int), not (string, float)");
  EXPECT_EQ(NativeErrorText([&] { tools.CallStatic("Nothing", {"extra"}); }),
            "test.Tools.Nothing takes (), not (string)");
}

TEST_F(PluginTest, TypedCallsRefuseAnAnswerOfAnotherKind)
{
  EXPECT_EQ(NativeErrorText([] { Class("test.Tools").CallStatic<std::string>("Nothing"); }),
            "test.Tools.Nothing answered none, not string");
  // The arguments are right, so the body runs and answers 2.0 as a float. It is refused and not
  // converted to the int 2.
  EXPECT_EQ(NativeErrorText([] { CurrentActivity().Call<int>("Scale", {1.0f}); }),
            "test.Tools.Scale answered float, not int");
}

TEST_F(PluginTest, BodyFailuresReachTheCallerUnchanged)
{
  try {
    Class("test.Tools").CallStatic("Fail");
    ADD_FAILURE() << "the failure was swallowed";
  } catch (const NativeError&) {
    ADD_FAILURE() << "the failure was rewrapped";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "disk on fire");
  }
}

TEST_F(PluginTest, RegisteringAgainReplacesAMethod)
{
  // Changes the plugin that is already installed. The new signature replaces the old one and does
  // not stand beside it as an overload, so the earlier (string, int) call is refused afterwards.
  Plugin::Current().AddStatic("test.Tools", "Join", {Kind::String},
                              [](const std::vector<Value>& args) { return Value(args[0].AsString() + "!"); });
  EXPECT_EQ(Class("test.Tools").CallStatic<std::string>("Join", {"v"}), "v!");
  EXPECT_THROW(Class("test.Tools").CallStatic("Join", {"v", 3}), NativeError);
}

TEST(PluginWithoutInstallTest, EveryCallIsANativeError)
{
  // With no current plugin even the class lookup throws, so callers get a NativeError and not a
  // null object.
  Plugin::SetCurrent(nullptr);
  EXPECT_THROW(Class("com.marlow.tools.ReadAsset"), NativeError);
  EXPECT_THROW(CurrentActivity(), NativeError);

  Plugin::SetCurrent(std::make_unique<Plugin>());
  EXPECT_THROW(CurrentActivity(), NativeError) << "a plugin without an activity class";
  Plugin::SetCurrent(nullptr);
}

}  // namespace
}  // namespace engine::bridge
