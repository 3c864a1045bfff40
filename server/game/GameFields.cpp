/*
 * Checks text fields from requests and turns them into typed values. Id is the base for the
 * numeric fields: FarmIds and AccessToken both cut the text into pieces and pass the number parts
 * to it. Most checks report bad input through an empty optional or false and leave the answer to
 * the caller, whereas FarmIds throws a RequestError itself. Pet names may be any UTF-8 without
 * control characters; mail names and passwords are limited to ASCII.
 */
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

// Decodes one UTF-8 character at `text[at]`: its code point and length, or none for
// anything that is not the one shortest form of a scalar value (overlong forms, surrogates,
// values above U+10FFFF, stray or missing continuation bytes).
std::optional<std::pair<char32_t, std::size_t>> DecodeOne(std::string_view text, std::size_t at)
{
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t point = 0;
  if (lead < 0x80) {
    return std::pair{static_cast<char32_t>(lead), std::size_t{1}};
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    point = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // A character cut off at the end of the text is refused before its missing bytes are read.
  if (at + length > text.size()) {
    return std::nullopt;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) {
      return std::nullopt;
    }
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
    point = (point << 6) | (next & 0x3F);
  }
  // Indexed by length, this is the smallest code point that needs that many bytes. C0 80 decodes
  // to 0 in two bytes, below 0x80, and is refused.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kShortest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    return std::nullopt;
  }
  return std::pair{point, length};
}

bool IsControl(char32_t point)
{
  return point < 0x20 || (point >= 0x7F && point <= 0x9F);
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

// Empty text gives an empty list; otherwise ids keep the order of their first appearance.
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
    // The limit is checked after duplicates are dropped, so repeated ids do not count towards it.
    if (ids.size() > kMaxFarmIds) {
      throw RequestError(ErrorCode::kBadField, "The request was incomplete. Please try again.", "farmIds too many");
    }
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // After a trailing comma, as in "3,", the loop would simply end, so that case is refused here.
    if (comma != std::string_view::npos && text.empty()) {
      throw RequestError(ErrorCode::kBadField, "The request was incomplete. Please try again.", "farmIds malformed");
    }
  }
  return ids;
}

std::optional<std::pair<std::int64_t, std::string_view>> GameFields::AccessToken(std::string_view text)
{
  const auto colon = text.find(':');
  // The first colon separates the account from the token, so the token may contain more colons but
  // may not be empty. The returned view points into `text`, which has to outlive it.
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
    const auto decoded = DecodeOne(name, i);
    if (!decoded || IsControl(decoded->first)) {
      return false;
    }
    // Only U+0020 counts as blank, and a name made of nothing else is refused.
    blank = blank && decoded->first == U' ';
    i += decoded->second;
    // The limit is in code points, not bytes: a two-byte letter counts once.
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
  // Since only ASCII letters and digits pass, the byte length is also the character count.
  return password.size() >= 6 && password.size() <= 12 && std::all_of(password.begin(), password.end(), IsAsciiAlnum);
}

}  // namespace server
