/*
 * Keeps a list of handlers for each event id and calls them in list order, looking the list up
 * afresh around each call because a handler may change it. eventPool holds the live registrations
 * and savedPool the handlers that ClearEvent registers again. Each registration carries a rising
 * serial and a frame number, which a filter given to DoEventFor can test. CallGuarded decides
 * whether a failing handler ends the dispatch.
 */
#include "game/core/EventDispatcher.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "game/core/Debuger.h"
#include "game/core/ErrorReport.h"
#include "game/core/GameText.h"

namespace {

std::uint64_t CurrentFrame()
{
  const engine::Engine* loop = engine::Engine::Current();
  return loop != nullptr ? loop->Frame().frameCount : 0;
}

}  // namespace

void EventDispatcher::Register(int id, const eventHandler& eh)
{
  auto& list = eventPool[id];
  auto held = std::find_if(list.begin(), list.end(), [&](const Registration& r) { return r.handler == eh; });
  if (held == list.end()) {
    list.push_back({eh, ++lastSerial_, CurrentFrame()});
    return;
  }
  // No duplicate, but the registration is as new as this call.
  held->serial = ++lastSerial_;
  held->frame = CurrentFrame();
}

void EventDispatcher::AddEvent(int id, const eventHandler& eh, bool save)
{
  Register(id, eh);
  if (save) {
    // RemoveEvent leaves savedPool alone, so a saved handler that was removed is live again after
    // ClearEvent.
    auto& saved = savedPool[id];
    if (std::find(saved.begin(), saved.end(), eh) == saved.end()) {
      saved.push_back(eh);
    }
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
  auto match = std::find_if(list.begin(), list.end(), [&](const Registration& r) { return r.handler == eh; });
  if (match == list.end()) {
    return;
  }
  list.erase(match);
  if (list.empty()) {
    // Drops the emptied list's entry; `list` and `it` are invalid from here.
    RemoveEvent(id);
  }
}

void EventDispatcher::ClearEvent()
{
  eventPool.clear();
  for (const auto& [id, saved] : savedPool) {
    for (const eventHandler& eh : saved) {
      Register(id, eh);
    }
  }
}

std::size_t EventDispatcher::HandlerCount(int id) const
{
  auto it = eventPool.find(id);
  return it == eventPool.end() ? 0 : it->second.size();
}

void EventDispatcher::DoEvent(int id, const EventArgs& objs) { DoEventFor(id, objs, {}); }

void EventDispatcher::DoEventFor(int id, const EventArgs& objs, const Wanted& wanted)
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
    if (!list[i].handler.HasTarget()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      // The next entry has slid into place i, so i stays and only the count drops.
      --count;
      continue;
    }
    if (wanted && !wanted(list[i])) {
      ++i;
      continue;
    }
    // A copy: the call may change the list under us.
    const eventHandler handler = list[i].handler;
    CallGuarded(id, handler, objs);
    found = eventPool.find(id);
    if (found == eventPool.end()) {
      return;
    }
    // A changed size means entries may have shifted, so i is not advanced: when A in [A, B]
    // removes itself, the size is 1 against a count of 2, i stays 0 and B is called next.
    if (found->second.size() != count) {
      count = found->second.size();
      continue;
    }
    ++i;
  }
}

void EventDispatcher::CallGuarded(int id, const eventHandler& handler, const EventArgs& objs)
{
  // EngineError is caught first because it is also a std::exception. It is rethrown, so the
  // handlers after this one are not called; another std::exception is reported and shown to the
  // player, and the dispatch goes on.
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
