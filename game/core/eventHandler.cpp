/*
 * Builds handlers for free functions, whose life token stays empty so that HasTarget is false, and
 * compares handlers by token, pointer type and pointer bytes, as std::function objects cannot be
 * compared.
 */
#include "game/core/eventHandler.h"

eventHandler eventHandler::Free(void (*function)(const EventArgs&))
{
  eventHandler handler;
  handler.methodType_ = std::type_index(typeid(function));
  static_assert(sizeof(function) <= sizeof(handler.methodBytes_));
  std::memcpy(handler.methodBytes_.data(), &function, sizeof(function));
  handler.call_ = function;
  return handler;
}

bool operator==(const eventHandler& a, const eventHandler& b)
{
  return a.life_ == b.life_ && a.methodType_ == b.methodType_ && a.methodBytes_ == b.methodBytes_;
}
