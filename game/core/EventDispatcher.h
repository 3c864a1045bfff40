#pragma once
// Integer-keyed handler lists, the base of every manager. Results that arrive later are
// raised here as events; a requester registers its handler on the producing manager and
// usually removes it first thing when it runs.
//
// Dispatch looks the id's list up again after every call, so handlers may add or remove
// handlers (themselves included) while it runs; see DoEvent. A failing handler is
// reported to analytics and logged; the engine's own failures then end the dispatch and
// reach the raiser, every other failure is absorbed after a head tip. Main thread only.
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
  // Drops every live registration and restores the saved ones.
  void ClearEvent();
  void DoEvent(int id, const EventArgs& objs);

  // For inspection by tests and tools.
  std::size_t HandlerCount(int id) const;

protected:
  std::map<int, std::vector<eventHandler>> eventPool;
  std::map<int, std::vector<eventHandler>> savedPool;

private:
  static void AddTo(std::map<int, std::vector<eventHandler>>& pool, int id, const eventHandler& eh);
  // Runs one handler; false when the dispatch must end by rethrowing.
  static void CallGuarded(int id, const eventHandler& handler, const EventArgs& objs);
};
