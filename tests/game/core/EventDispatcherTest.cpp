/*
 * Pins down how EventDispatcher stores and calls handlers, even while a handler changes the list
 * being walked. A handler is a target object plus a method, registered under an integer id, and
 * DoEvent calls those of one id in order. Listener methods write to one vector owned by the
 * fixture, so the order of its entries is the order of the calls. Further tests cover saved
 * handlers that ClearEvent brings back, destroyed targets, and exceptions thrown from inside a
 * handler.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "game/core/EventDispatcher.h"
#include "support/GameFixture.h"

namespace {

// The failure test searches the analytics file for this id as literal text, so the two must change
// together.
constexpr int kId = -10004;

// Handlers that record their calls and do to the dispatcher what a test asks.
class Listener : public engine::Component {
public:
  // Make sets both pointers right after creating the listener. The handlers use them without a
  // check, so a Listener made any other way must be given them before its first event.
  EventDispatcher* dispatcher = nullptr;
  std::vector<std::string>* calls = nullptr;
  std::string name;

  void First(const EventArgs&) { calls->push_back(name + ".First"); }
  void Second(const EventArgs&) { calls->push_back(name + ".Second"); }
  void Third(const EventArgs&) { calls->push_back(name + ".Third"); }
  // Binds a fresh handler instead of keeping the registered one. The removal still works because
  // handlers are compared by target and method.
  void RemoveSelf(const EventArgs&)
  {
    calls->push_back(name + ".RemoveSelf");
    dispatcher->RemoveEvent(kId, eventHandler::Bind(this, &Listener::RemoveSelf));
  }
  void RemoveId(const EventArgs&)
  {
    calls->push_back(name + ".RemoveId");
    dispatcher->RemoveEvent(kId);
  }
  // Can run twice in one dispatch: the second AddEvent finds Third already registered for this
  // target and leaves the list as it is.
  void AddAnother(const EventArgs&)
  {
    calls->push_back(name + ".AddAnother");
    dispatcher->AddEvent(kId, eventHandler::Bind(this, &Listener::Third));
  }
  void Clear(const EventArgs&)
  {
    calls->push_back(name + ".Clear");
    dispatcher->ClearEvent();
  }
  void FailPlain(const EventArgs&) { throw std::runtime_error("plain failure"); }
  void FailEngine(const EventArgs&) { throw engine::DestroyedObjectError("gone"); }
  // Tells a missing array from an empty one: nullopt gives args:none, an empty vector gives
  // args:0.
  void CountArgs(const EventArgs& args)
  {
    calls->push_back(args ? "args:" + std::to_string(args->size()) : std::string("args:none"));
  }
};

struct EventDispatcherTest : ::testing::Test, lumo::test::GameFixture {
  Listener* Make(const std::string& name)
  {
    auto* listener = engine::GameObject::Create(name)->AddComponent<Listener>();
    listener->dispatcher = &dispatcher;
    listener->calls = &calls;
    listener->name = name;
    return listener;
  }
  template <class M>
  eventHandler H(Listener* l, M method)
  {
    return eventHandler::Bind(l, method);
  }

  EventDispatcher dispatcher;
  std::vector<std::string> calls;
};

TEST_F(EventDispatcherTest, SameTargetAndMethodIsOneHandler)
{
  Listener* a = Make("a");
  dispatcher.AddEvent(kId, H(a, &Listener::First));
  dispatcher.AddEvent(kId, H(a, &Listener::First));
  dispatcher.AddEvent(kId, H(a, &Listener::Second));
  EXPECT_EQ(dispatcher.HandlerCount(kId), 2u);
  dispatcher.RemoveEvent(kId, H(a, &Listener::First));
  dispatcher.RemoveEvent(kId, H(a, &Listener::Second));
  EXPECT_EQ(dispatcher.HandlerCount(kId), 0u);
  dispatcher.RemoveEvent(kId, H(a, &Listener::Second));  // not registered: nothing happens
  dispatcher.DoEvent(12345, EventArgs{});                  // no handlers: nothing happens
}

TEST_F(EventDispatcherTest, DispatchFollowsChangesToTheList)
{
  struct Case {
    const char* title;
    void (Listener::*first)(const EventArgs&);
    std::vector<std::string> expected;
  };
  // The expected calls follow from a walk that stays at its position when a handler changed the
  // list's length. RemoveSelf shrinks [a, b] to [b], so position 0 is visited again and holds b.
  // AddAnother grows the list to three, so position 0 runs a second time; that add is a duplicate,
  // the length holds, and the walk moves on to b.Second and a.Third.
  const Case cases[] = {
      {"a handler removing itself does not skip the next", &Listener::RemoveSelf, {"a.RemoveSelf", "b.Second"}},
      {"removing the whole id ends the dispatch", &Listener::RemoveId, {"a.RemoveId"}},
      {"adding a handler revisits the same position",
       &Listener::AddAnother,
       {"a.AddAnother", "a.AddAnother", "b.Second", "a.Third"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    calls.clear();
    // Listeners of the previous case still exist, so their handlers must go or they would add
    // calls to this one.
    dispatcher.RemoveEvent(kId);
    Listener* a = Make("a");
    Listener* b = Make("b");
    dispatcher.AddEvent(kId, H(a, c.first));
    dispatcher.AddEvent(kId, H(b, &Listener::Second));
    dispatcher.DoEvent(kId, EventArgs{std::vector<std::any>{}});
    EXPECT_EQ(calls, c.expected);
  }
}

TEST_F(EventDispatcherTest, ClearEventRestoresTheSavedHandlers)
{
  Listener* a = Make("a");
  // The true marks the handler as saved, so ClearEvent puts it back. The handler of id 2 is not
  // saved and is gone after the clear.
  dispatcher.AddEvent(1, H(a, &Listener::First), true);
  dispatcher.AddEvent(2, H(a, &Listener::Second));
  dispatcher.RemoveEvent(1, H(a, &Listener::First));
  dispatcher.DoEvent(1, EventArgs{});
  EXPECT_TRUE(calls.empty()) << "a removed saved handler stays removed until ClearEvent";
  dispatcher.ClearEvent();
  dispatcher.DoEvent(1, EventArgs{});
  dispatcher.DoEvent(2, EventArgs{});
  EXPECT_EQ(calls, (std::vector<std::string>{"a.First"}));
}

TEST_F(EventDispatcherTest, ClearEventDuringDispatchRunsOverTheSavedList)
{
  Listener* a = Make("a");
  Listener* b = Make("b");
  // Four handlers are registered and two of them are saved. Once a.Clear has run, only b.Second
  // and b.First remain, so a.Third is never reached.
  dispatcher.AddEvent(kId, H(a, &Listener::Clear));
  dispatcher.AddEvent(kId, H(b, &Listener::Second), true);
  dispatcher.AddEvent(kId, H(b, &Listener::First), true);
  dispatcher.AddEvent(kId, H(a, &Listener::Third));
  dispatcher.DoEvent(kId, EventArgs{});
  // The restored list is shorter, so position 0 is visited again, now over the saved list.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Clear", "b.Second", "b.First"}));
}

TEST_F(EventDispatcherTest, MissingArrayIsNotAnEmptyArray)
{
  Listener* a = Make("a");
  dispatcher.AddEvent(kId, H(a, &Listener::CountArgs));
  dispatcher.DoEvent(kId, std::nullopt);
  dispatcher.DoEvent(kId, EventArgs{std::vector<std::any>{}});
  EXPECT_EQ(calls, (std::vector<std::string>{"args:none", "args:0"}));
}

TEST_F(EventDispatcherTest, HandlersOfDestroyedTargetsAndFreeFunctionsAreDropped)
{
  Listener* a = Make("a");
  Listener* b = Make("b");
  dispatcher.AddEvent(kId, H(a, &Listener::First));
  // A handler without a target object is dropped during the dispatch like one whose target is
  // destroyed. Of the three registrations only b's is left afterwards.
  dispatcher.AddEvent(kId, eventHandler::Free([](const EventArgs&) { FAIL() << "a free handler is never called"; }));
  dispatcher.AddEvent(kId, H(b, &Listener::Second));
  engine::Destroy(&a->gameObject());
  Frames(1);
  dispatcher.DoEvent(kId, EventArgs{});
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Second"}));
  EXPECT_EQ(dispatcher.HandlerCount(kId), 1u);
}

// A target that can be made again at the very address of a destroyed one.
class Probe : public engine::Object {
public:
  explicit Probe(int* calls) : calls_(calls) {}
  void OnEvent(const EventArgs&) { ++*calls_; }

private:
  int* calls_;
};

TEST_F(EventDispatcherTest, ANewTargetAtTheAddressOfADestroyedOneIsANewHandler)
{
  // Building both objects in one buffer forces them to share an address, which the heap would not
  // guarantee. Raw storage needs Probe's alignment, and its destructors have to be called by hand.
  alignas(Probe) unsigned char storage[sizeof(Probe)];
  int oldCalls = 0;
  int newCalls = 0;
  auto* old = new (storage) Probe(&oldCalls);
  dispatcher.AddEvent(kId, eventHandler::Bind(old, &Probe::OnEvent));
  old->~Probe();  // left registered, as a careless owner would leave it

  auto* reborn = new (storage) Probe(&newCalls);
  ASSERT_EQ(static_cast<void*>(reborn), static_cast<void*>(old));
  // Address and method equal those of the dead registration. A comparison of plain pointers would
  // take this for a duplicate, keep the count at 1 and leave the new object without its event.
  dispatcher.AddEvent(kId, eventHandler::Bind(reborn, &Probe::OnEvent));
  EXPECT_EQ(dispatcher.HandlerCount(kId), 2u) << "the dead registration does not stand for the new object";
  dispatcher.DoEvent(kId, EventArgs{});
  EXPECT_EQ(newCalls, 1);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_EQ(dispatcher.HandlerCount(kId), 1u) << "the dead one is dropped";

  dispatcher.RemoveEvent(kId, eventHandler::Bind(reborn, &Probe::OnEvent));
  EXPECT_EQ(dispatcher.HandlerCount(kId), 0u);
  reborn->~Probe();
}

TEST_F(EventDispatcherTest, FailureGuardAbsorbsPlainFailuresAndPassesEngineFailures)
{
  Listener* a = Make("a");
  Listener* b = Make("b");
  dispatcher.AddEvent(kId, H(a, &Listener::FailPlain));
  dispatcher.AddEvent(kId, H(b, &Listener::Second));
  dispatcher.DoEvent(kId, EventArgs{});
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Second"})) << "a plain failure is absorbed";
  EXPECT_TRUE(log.Contains("plain failure"));

  // The plain failure's handler has to go first, or it would throw again in the next dispatch and
  // bring a third error into the count below.
  dispatcher.RemoveEvent(kId);
  calls.clear();
  dispatcher.AddEvent(kId, H(a, &Listener::FailEngine));
  dispatcher.AddEvent(kId, H(b, &Listener::Second));
  EXPECT_THROW(dispatcher.DoEvent(kId, EventArgs{}), engine::DestroyedObjectError);
  EXPECT_TRUE(calls.empty()) << "an engine failure ends the dispatch";

  // Both failures went to analytics as errors titled with the event id, each uploaded at once.
  const std::string analytics = lumo::test::ReadFile(AnalyticsFile());
  std::size_t errors = 0;
  // Each search starts one character past the last match, so the loop moves forward until npos.
  // The quotes in the search text keep longer numbers that begin with the same digits from
  // matching.
  for (std::size_t at = analytics.find("\"-10004\""); at != std::string::npos; at = analytics.find("\"-10004\"", at + 1)) {
    ++errors;
  }
  EXPECT_EQ(errors, 2u) << analytics;
  // The file holds line breaks in escaped form, so the search text has a backslash and an n.
  // Nothing stands between the StackTrace arrow and that break: the stack trace is empty for this
  // failure.
  EXPECT_NE(analytics.find("StackTrace--->\\nMessage--->plain failure\\nSource--->"), std::string::npos) << analytics;
}

}  // namespace
