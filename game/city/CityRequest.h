#pragma once
// The shape every request of the city's screens shares, so each screen states only its path,
// its own fields and what it does with an accepted reply. Send opens the wait panel,
// registers the screen's handler for the reply (bound to this request only) and posts the
// common fields, then the screen's own, in that order. Receive is the first thing a handler
// does: it removes the handler, closes the wait panel and reads the whole reply as T; it
// answers none when the request failed (nothing shown) or the server refused (its errMsg in
// the message box). A body that is not T throws ReplyError after the panel is closed, so bad
// data leaves the screen usable (the dispatcher logs it). Main thread only; Send needs a
// logged-in player.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/eventHandler.h"
#include "game/net/ConnectPanel.h"
#include "game/net/HttpReply.h"
#include "game/net/NetWorkManager.h"

class CityRequest {
public:
  static void Send(const char* path, const eventHandler& handler, const NetWorkManager::Parameters& fields = {});

  template <class T>
  static std::optional<T> Receive(const EventArgs& objs, const eventHandler& handler, std::string_view recordName)
  {
    Finish(handler);
    std::optional<T> reply = HttpReply::Read<T>(objs, recordName);
    if (reply && reply->errCode != 0) {
      ShowError(reply->errMsg);
      return std::nullopt;
    }
    return reply;
  }

  // The message box with an empty title: refusals and the screens' own notices.
  static void ShowError(const std::string& text);
  static void Notice(const std::string& title, const std::string& text);

private:
  // Removes the handler and closes the wait panel.
  static void Finish(const eventHandler& handler);
};
