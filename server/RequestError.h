#pragma once
// A refusal of a request: its errCode and the player-facing errMsg of the reply. `detail`
// is for the server log only (it names the field or the rule, never a value of a secret).
#include <stdexcept>
#include <string>

#include "server/ErrorCode.h"

namespace server {

class RequestError : public std::runtime_error {
public:
  RequestError(ErrorCode code, std::string playerMessage, std::string detail = {});

  ErrorCode Code() const { return code_; }
  const std::string& PlayerMessage() const { return playerMessage_; }
  const std::string& Detail() const { return detail_; }

private:
  ErrorCode code_;
  std::string playerMessage_;
  std::string detail_;
};

}  // namespace server
