/*
 * Checks the key and device id of a request, key first, so a caller without the key learns nothing
 * about the other fields.
 */
#include "server/SdkGuard.h"

#include "server/Crypto.h"
#include "server/RequestError.h"

namespace server {

void SdkGuard::CheckKey(const Form& form) const
{
  if (!Crypto::ConstantTimeEquals(form.Get("tKey"), key_)) {
    throw RequestError(ErrorCode::kBadKey, "This version of the game cannot connect. Please update the game.",
                       "missing or wrong tKey");
  }
}

std::string SdkGuard::Check(const Form& form) const
{
  CheckKey(form);
  const std::string& device = form.Require("tDeviceId");
  // The limit counts bytes, not characters.
  if (device.size() > 128) {
    throw RequestError(ErrorCode::kBadField, "The request was incomplete. Please try again.",
                       "tDeviceId too long");
  }
  return device;
}

std::int64_t SdkGuard::AccountId(const Form& form)
{
  // The upper bound is 2^53; up to there a double holds each integer exactly.
  return form.RequireInt("tAccountId", 1, (1LL << 53));
}

}  // namespace server
