#pragma once
// Integer-keyed handler lists, the base of every manager. Results that arrive later are
// raised here as events; a requester registers its handler on the producing manager and
// usually removes it first thing when it runs.
//
// Dispatch looks the id's list up again after every call, so handlers may add or remove
// handlers (themselves included) while it runs; see DoEvent. A failing handler is
// reported to analytics and logged; the engine's own failures then end the dispatch and
// reach the raiser, every other failure is absorbed after a head tip. Main thread only.
//
// Each live registration remembers when it was made: a serial of this dispatcher, renewed
// when an equal handler is added again, and the engine frame. A manager may raise an event
// for some registrations only (DoEventFor), chosen by these; the list rules stay the same.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "game/core/eventHandler.h"

class EventDispatcher {
public:
  EventDispatcher() = default;
  virtual ~EventDispatcher() = default;

  void AddEvent(int id, const eventHandler& eh, bool save = false);
  void RemoveEvent(int id);
  void RemoveEvent(int id, const eventHandler& eh);
  // Drops every live registration and restores the saved ones, as new registrations.
  void ClearEvent();
  void DoEvent(int id, const EventArgs& objs);

  // For inspection by tests and tools.
  std::size_t HandlerCount(int id) const;

protected:
  struct Registration {
    eventHandler handler;
    std::uint64_t serial = 0;
    std::uint64_t frame = 0;
  };
  using Wanted = std::function<bool(const Registration&)>;

  // DoEvent over the registrations `wanted` accepts; the others are passed over uncalled
  // (a handler without a target is still dropped).
  void DoEventFor(int id, const EventArgs& objs, const Wanted& wanted);
  // The serial of the latest registration (0 before the first).
  std::uint64_t LastSerial() const { return lastSerial_; }

  std::map<int, std::vector<Registration>> eventPool;
  std::map<int, std::vector<eventHandler>> savedPool;

private:
  void Register(int id, const eventHandler& eh);
  // Runs one handler; an engine failure is rethrown to end the dispatch.
  static void CallGuarded(int id, const eventHandler& handler, const EventArgs& objs);

  std::uint64_t lastSerial_ = 0;
};
