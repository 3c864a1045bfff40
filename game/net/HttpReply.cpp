/*
 * Takes the reply text out of the event arguments: a null array means a failed request, a
 * malformed one throws ReplyError.
 */
#include "game/net/HttpReply.h"

#include <any>

#include "game/net/ReplyError.h"

std::optional<std::string> HttpReply::Body(const EventArgs& objs)
{
  if (!objs) {
    return std::nullopt;
  }
  // The size test comes first, so front() is never called on an empty array.
  if (objs->size() != 1 || objs->front().type() != typeid(std::string)) {
    throw ReplyError("HTTP reply: the event holds " + std::to_string(objs->size()) +
                     " values, not the one reply text");
  }
  return std::any_cast<const std::string&>(objs->front());
}
