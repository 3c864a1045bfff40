/*
 * Checks the boxed value that carries arguments and answers across the bridge. A value has one
 * kind, reads only through the accessor of that kind, and compares equal only to a value of the
 * same kind and content. The tests try each sample value with each accessor, then look at
 * construction from literals, null pointers and empty bytes, and last at the error text.
 */
#include "engine/bridge/Value.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/EngineError.h"

namespace engine::bridge {
namespace {

using Kind = Value::Kind;

// Only EngineError counts as a refusal; another exception type escapes and fails the test.
bool Throws(const std::function<void()>& read)
{
  try {
    read();
  } catch (const EngineError&) {
    return true;
  }
  return false;
}

TEST(ValueTest, EachKindReadsOnlyAsItself)
{
  const std::pair<Value, Kind> values[] = {{Value(), Kind::None},      {Value(true), Kind::Bool},
                                           {Value(7), Kind::Int},      {Value(1.5f), Kind::Float},
                                           {Value("x"), Kind::String}, {Value(Bytes{1, 2}), Kind::ByteArray}};
  // None has no reader of its own, so all five accessors must throw for it. Each of the other
  // values is accepted by exactly one.
  const std::pair<Kind, std::function<void(const Value&)>> readers[] = {
      {Kind::Bool, [](const Value& v) { v.AsBool(); }},
      {Kind::Int, [](const Value& v) { v.AsInt(); }},
      {Kind::Float, [](const Value& v) { v.AsFloat(); }},
      {Kind::String, [](const Value& v) { v.AsString(); }},
      {Kind::ByteArray, [](const Value& v) { v.AsBytes(); }},
  };
  for (const auto& [value, kind] : values) {
    SCOPED_TRACE(std::string(Value::KindName(kind)));
    EXPECT_EQ(value.GetKind(), kind);
    EXPECT_EQ(value.IsNone(), kind == Kind::None);
    // Only the matching accessor answers: nothing converts behind the caller's back.
    for (const auto& [readKind, read] : readers) {
      EXPECT_EQ(Throws([&] { read(value); }), readKind != kind) << "read as " << Value::KindName(readKind);
    }
  }
}

TEST(ValueTest, AccessorsAnswerTheBoxedValue)
{
  EXPECT_TRUE(Value(true).AsBool());
  EXPECT_EQ(Value(-3).AsInt(), -3);
  EXPECT_EQ(Value(0.25f).AsFloat(), 0.25f);
  // A literal must box as a string, not decay to a pointer and then to a bool.
  EXPECT_EQ(Value("QuorSdkChanel").AsString(), "QuorSdkChanel");
  EXPECT_EQ(Value(std::string_view("ab")).AsString(), "ab");
  // A null C string boxes as none and not as an empty string.
  EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).IsNone());
  EXPECT_EQ(Value(Bytes{0, 255}).AsBytes(), (Bytes{0, 255}));
  EXPECT_EQ(Value(Bytes{}), Value(Bytes{}));
  // Empty bytes are still an answer, which lets a caller tell an empty file from a missing one.
  EXPECT_NE(Value(Bytes{}), Value());
  // Equality looks at the kind too: int 1 and float 1.0 differ although the numbers match.
  EXPECT_NE(Value(1), Value(1.0f));
}

TEST(ValueTest, WrongKindNamesBothKinds)
{
  try {
    // Throws before FAIL is reached. The text names the kind held first and the kind asked for
    // second.
    Value().AsString();
    FAIL() << "none read as a string";
  } catch (const EngineError& error) {
    EXPECT_STREQ(error.what(), "a native value of kind none read as string");
  }
}

}  // namespace
}  // namespace engine::bridge
