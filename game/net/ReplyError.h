#pragma once
// Thrown when a reply body of the game server cannot be read as the record it should be:
// not JSON, not an object, a member of the wrong type or a required member missing. The
// message names the record and the reason. Nothing has been changed when it is thrown.
#include <stdexcept>
#include <string>

class ReplyError : public std::runtime_error {
public:
  explicit ReplyError(const std::string& what) : std::runtime_error(what) {}
};
