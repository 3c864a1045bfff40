#pragma once
// The errCode numbers of the game rules' refusals (the back end's shared ones are in
// server/ErrorCode.h and end below 100). Numbers never change meaning once shipped.
#include "server/ErrorCode.h"

namespace server::gameerror {

constexpr ErrorCode Code(int number)
{
  return static_cast<ErrorCode>(number);
}

constexpr ErrorCode kNotEnoughDiamonds = Code(100);
constexpr ErrorCode kUnknownItem = Code(101);
constexpr ErrorCode kNotOwned = Code(102);
constexpr ErrorCode kPetAway = Code(103);
constexpr ErrorCode kToolKindTaken = Code(104);
constexpr ErrorCode kWrongKind = Code(105);
constexpr ErrorCode kContainerFull = Code(106);
constexpr ErrorCode kNotPlaced = Code(107);
constexpr ErrorCode kNotForSale = Code(108);
constexpr ErrorCode kNoSuchPostcard = Code(109);
constexpr ErrorCode kNoSuchClover = Code(110);
constexpr ErrorCode kBadPetName = Code(111);
constexpr ErrorCode kNoGameData = Code(112);
constexpr ErrorCode kNoPlayer = Code(113);

}  // namespace server::gameerror
