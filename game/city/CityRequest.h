#pragma once
// The shape every request of the city's screens shares, so each screen states only its path,
// its own fields and what it does with an accepted reply. Send registers the screen's handler
// for the reply (bound to this request only) and posts the common fields, then the screen's
// own, in that order; with Wait::Panel (the screens' actions) the wait panel is up meanwhile,
// with Wait::None (the travel state asked for in the background) it is not. Accepted, or
// Receive, is the first thing a handler does, with the same Wait: it removes the handler,
// closes the wait panel it opened, and answers none when the request failed (nothing shown) or
// the server refused (the reply's errMsg in the message box, empty title); Receive then reads
// the whole reply as T. A body that is not a reply, or not T, throws ReplyError after the panel
// is closed, so bad data leaves the screen usable (the dispatcher logs it). Main thread only;
// Send needs a logged-in player (without one it throws before anything is registered).
#include <optional>
#include <string>
#include <string_view>

#include "game/core/eventHandler.h"
#include "game/net/NetWorkManager.h"
#include "game/net/ReplyReader.h"

class CityRequest {
public:
  enum class Wait { Panel, None };

  static void Send(const char* path, const eventHandler& handler, const NetWorkManager::Parameters& fields = {},
                   Wait wait = Wait::Panel);

  // The body of an accepted reply; a failure to read it names `recordName`.
  static std::optional<std::string> Accepted(const EventArgs& objs, const eventHandler& handler,
                                             std::string_view recordName = "errorCodeJson", Wait wait = Wait::Panel);

  template <class T>
  static std::optional<T> Receive(const EventArgs& objs, const eventHandler& handler, std::string_view recordName,
                                  Wait wait = Wait::Panel)
  {
    const std::optional<std::string> body = Accepted(objs, handler, recordName, wait);
    if (!body) {
      return std::nullopt;
    }
    return ReplyReader::Read<T>(*body, recordName);
  }

  // The message box with an empty title: refusals and the screens' own notices.
  static void ShowError(const std::string& text);
  static void Notice(const std::string& title, const std::string& text);
};
