#pragma once
// The errCode numbers of the back end's refusals, shared by every service. 0 is success.
// The game rules add theirs from 100 on; numbers never change meaning once shipped.
namespace server {

enum class ErrorCode : int {
  kInternal = 1,  // the server failed; the request may be repeated
  kBadKey = 2,    // tKey missing or wrong
  kBadField = 3,  // a field missing or malformed
  kUnknownPage = 4,
  kWrongPassword = 5,
  kNameTaken = 6,
  kBadName = 7,
  kBadPassword = 8,
  kNoSession = 9,
  kNoGuest = 10,
  kFacebookTaken = 11,
  kChannelUnsupported = 12,
  kUnknownRole = 13,
  kNothingPublished = 14,
  kBusy = 15,             // too many requests at once; the request may be repeated at once
  kTooManyAttempts = 16,  // failed logins of this account or address: wait before the next

};

}  // namespace server
