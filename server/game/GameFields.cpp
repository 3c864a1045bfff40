#include "server/game/GameFields.h"

#include <algorithm>

#include "base/DecimalText.h"
#include "server/RequestError.h"

namespace server {

namespace {

bool IsAsciiAlnum(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The length of the UTF-8 sequence that starts with `lead`, 0 for a byte that cannot lead.
std::size_t SequenceLength(unsigned char lead)
{
  if (lead < 0x80) {
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  return 0;
}

}  // namespace

std::optional<std::int64_t> GameFields::Id(std::string_view text)
{
  const std::optional<std::int64_t> value = base::ParseDecimal<std::int64_t>(text);
  if (!value || *value < 1 || *value > kMaxId) {
    return std::nullopt;
  }
  return value;
}

std::vector<int> GameFields::FarmIds(std::string_view text)
{
  std::vector<int> ids;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const auto id = Id(text.substr(0, comma));
    if (!id || *id > kMaxFarmId) {
      throw RequestError(ErrorCode::kBadField, "The request was incomplete. Please try again.", "farmIds malformed");
    }
    if (std::find(ids.begin(), ids.end(), *id) == ids.end()) {
      ids.push_back(static_cast<int>(*id));
    }
    if (ids.size() > kMaxFarmIds) {
      throw RequestError(ErrorCode::kBadField, "The request was incomplete. Please try again.", "farmIds too many");
    }
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (comma != std::string_view::npos && text.empty()) {
      throw RequestError(ErrorCode::kBadField, "The request was incomplete. Please try again.", "farmIds malformed");
    }
  }
  return ids;
}

std::optional<std::pair<std::int64_t, std::string_view>> GameFields::AccessToken(std::string_view text)
{
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon + 1 == text.size()) {
    return std::nullopt;
  }
  const auto account = Id(text.substr(0, colon));
  if (!account) {
    return std::nullopt;
  }
  return std::pair{*account, text.substr(colon + 1)};
}

bool GameFields::IsPetName(std::string_view name)
{
  std::size_t characters = 0;
  bool blank = true;
  for (std::size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const std::size_t length = SequenceLength(lead);
    if (length == 0 || i + length > name.size() || lead < 0x20 || lead == 0x7F) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    blank = blank && lead == ' ';
    i += length;
    ++characters;
  }
  return characters >= 1 && characters <= kMaxPetNameCharacters && !blank;
}

bool GameFields::IsMailName(std::string_view name)
{
  const auto at = name.find('@');
  return name.size() >= 6 && name.size() <= 64 && at != std::string_view::npos && at > 0 &&
         name.find('@', at + 1) == std::string_view::npos && name.find('.', at) != std::string_view::npos &&
         name.back() != '.' && std::all_of(name.begin(), name.end(), [](char c) {
           return IsAsciiAlnum(c) || c == '_' || c == '.' || c == '-' || c == '@';
         });
}

bool GameFields::IsAccountPassword(std::string_view password)
{
  return password.size() >= 6 && password.size() <= 12 && std::all_of(password.begin(), password.end(), IsAsciiAlnum);
}

}  // namespace server
