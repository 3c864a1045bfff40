#pragma once
// Reading the argument array of EVENT_HTTPRECEIVE in a reply handler. The channel hands
// over text only; this turns it into a complete record, or tells the handler to stop.
//
// A handler of a game request, in this order:
//
//   void GameUIShop::ReseveBuyItem(const EventArgs& objs)
//   {
//     NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE,
//                                             eventHandler::Bind(this, &GameUIShop::ReseveBuyItem));
//     ConnectPanel::instance()->ButtonClose();       // before anything can fail
//     auto reply = HttpReply::Read<BuyReply>(objs, "BuyReply");
//     if (!reply) return;                            // the request failed: nothing shown
//     if (reply->errCode != 0) { ShowMessage::Show("", reply->errMsg); return; }
//     ...apply the complete record to the model...
//   }
//
// Read parses the whole body before the handler touches the model, so a body that is not
// JSON, or lacks a required member, throws ReplyError with the model unchanged; the
// dispatcher absorbs it with the head tip -41461. Close the wait panel before Read, so a
// bad body never leaves it up.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/eventHandler.h"
#include "game/net/ReplyReader.h"

class HttpReply {
public:
  // The reply body; none when the request failed (no argument array). Throws ReplyError
  // when the array is not one text (not something the channel raises).
  static std::optional<std::string> Body(const EventArgs& objs);

  // none when the request failed; otherwise the complete record T (a type with a static
  // FromJson). Throws ReplyError, naming `recordName`, when the body is not that record.
  template <class T>
  static std::optional<T> Read(const EventArgs& objs, std::string_view recordName)
  {
    std::optional<std::string> body = Body(objs);
    if (!body) {
      return std::nullopt;
    }
    return ReplyReader::Read<T>(*body, recordName);
  }
};
