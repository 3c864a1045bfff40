#include "game/core/EventDispatcher.h"

#include <algorithm>
#include <string>

#include "engine/core/EngineError.h"
#include "game/core/Debuger.h"
#include "game/core/ErrorReport.h"
#include "game/core/GameText.h"

void EventDispatcher::AddTo(std::map<int, std::vector<eventHandler>>& pool, int id, const eventHandler& eh)
{
  auto& list = pool[id];
  if (std::find(list.begin(), list.end(), eh) == list.end()) {
    list.push_back(eh);
  }
}

void EventDispatcher::AddEvent(int id, const eventHandler& eh, bool save)
{
  AddTo(eventPool, id, eh);
  if (save) {
    AddTo(savedPool, id, eh);
  }
}

void EventDispatcher::RemoveEvent(int id) { eventPool.erase(id); }

void EventDispatcher::RemoveEvent(int id, const eventHandler& eh)
{
  auto it = eventPool.find(id);
  if (it == eventPool.end()) {
    return;
  }
  auto& list = it->second;
  auto match = std::find(list.begin(), list.end(), eh);
  if (match == list.end()) {
    return;
  }
  list.erase(match);
  if (list.empty()) {
    RemoveEvent(id);
  }
}

void EventDispatcher::ClearEvent()
{
  eventPool.clear();
  for (const auto& [id, saved] : savedPool) {
    eventPool[id] = saved;
  }
}

std::size_t EventDispatcher::HandlerCount(int id) const
{
  auto it = eventPool.find(id);
  return it == eventPool.end() ? 0 : it->second.size();
}

void EventDispatcher::DoEvent(int id, const EventArgs& objs)
{
  auto found = eventPool.find(id);
  if (found == eventPool.end()) {
    return;
  }
  std::size_t count = found->second.size();
  std::size_t i = 0;
  while (i < count) {
    found = eventPool.find(id);
    if (found == eventPool.end() || i >= found->second.size()) {
      return;
    }
    auto& list = found->second;
    if (!list[i].HasTarget()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      --count;
      continue;
    }
    // A copy: the call may change the list under us.
    const eventHandler handler = list[i];
    CallGuarded(id, handler, objs);
    found = eventPool.find(id);
    if (found == eventPool.end()) {
      return;
    }
    if (found->second.size() != count) {
      count = found->second.size();
      continue;
    }
    ++i;
  }
}

void EventDispatcher::CallGuarded(int id, const eventHandler& handler, const EventArgs& objs)
{
  try {
    handler(objs);
  } catch (const engine::EngineError& e) {
    // Null references, destroyed objects and other engine failures go on to the raiser.
    ErrorReport::Send(std::to_string(id), e);
    Debuger::LogError(ErrorReport::FullText(e));
    throw;
  } catch (const std::exception& e) {
    ErrorReport::Send(std::to_string(id), e);
    Debuger::LogError(ErrorReport::FullText(e));
    GameText::ShowHead(GameText::Get(-41461));
  }
}
