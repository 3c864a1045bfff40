/*
 * The exception text is the detail, or the player message without one, copied before the moves.
 */
#include "server/RequestError.h"

namespace server {

RequestError::RequestError(ErrorCode code, std::string playerMessage, std::string detail)
    : std::runtime_error(detail.empty() ? playerMessage : detail),
      code_(code),
      playerMessage_(std::move(playerMessage)),
      detail_(std::move(detail))
{
}

}  // namespace server
