/*
 * Turns Facebook's user and friend texts into checked id strings. Both readers pass JSON through
 * ParseJson, which bounds its size, and each value through IdOf, which accepts strings and whole
 * numbers alike. FriendIds also takes a plain comma list, and gathers either form through
 * AddDistinct, which drops repeats and limits the count.
 */
#include "server/FacebookText.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace server {

namespace {

constexpr std::size_t kMaxTextBytes = 64 * 1024;

std::string IdOf(const nlohmann::json& value)
{
  std::string id;
  if (value.is_string()) {
    id = value.get<std::string>();
  } else if (value.is_number_unsigned() || value.is_number_integer()) {
    // A whole number becomes its decimal digits, so 123 and "123" give the same id; a fraction
    // such as 1.5 is refused below.
    id = value.dump();
  } else {
    throw std::invalid_argument("a Facebook id must be a string or a whole number");
  }
  if (!FacebookText::IsId(id)) {
    throw std::invalid_argument("a Facebook id has 1 to 64 letters, digits, '_', '-' or '.'");
  }
  return id;
}

nlohmann::json ParseJson(std::string_view text)
{
  if (text.size() > kMaxTextBytes) {
    throw std::invalid_argument("the Facebook text is too long");
  }
  // The parser's own message quotes the input, which may carry an access token: only the
  // position goes into the reason.
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& failure) {
    // This handler must stay before the general one, since parse_error derives from exception. The
    // other catches, for example, a number too large for a double, such as 1e999.
    throw std::invalid_argument("the Facebook text is not JSON (byte " + std::to_string(failure.byte) + ")");
  } catch (const nlohmann::json::exception&) {
    throw std::invalid_argument("the Facebook text holds a value out of range");
  }
}

void AddDistinct(std::vector<std::string>& ids, std::string id)
{
  // Repeats are looked up before the limit is tested, so a full list still accepts an id it
  // already holds.
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
    if (ids.size() == FacebookText::kMaxFriends) {
      throw std::invalid_argument("too many invited friends in one request");
    }
    ids.push_back(std::move(id));
  }
}

}  // namespace

bool FacebookText::IsId(std::string_view id)
{
  if (id.empty() || id.size() > 64) {
    return false;
  }
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == '-' || c == '.';
  });
}

std::string FacebookText::UserId(std::string_view userJson)
{
  const nlohmann::json user = ParseJson(userJson);
  if (!user.is_object() || !user.contains("id")) {
    throw std::invalid_argument("the Facebook user is not an object with an id");
  }
  return IdOf(user["id"]);
}

std::vector<std::string> FacebookText::FriendIds(std::string_view text)
{
  std::vector<std::string> ids;
  const auto first = text.find_first_not_of(" \t\r\n");
  // The first character that is not white space decides the form: a bracket or brace means JSON,
  // anything else a comma list.
  if (first != std::string_view::npos && (text[first] == '[' || text[first] == '{')) {
    nlohmann::json parsed = ParseJson(text);
    if (parsed.is_object()) {
      if (!parsed.contains("to")) {
        throw std::invalid_argument("the invited friends object has no \"to\"");
      }
      parsed = parsed["to"];
    }
    if (!parsed.is_array()) {
      throw std::invalid_argument("the invited friends are not a list");
    }
    for (const auto& entry : parsed) {
      AddDistinct(ids, IdOf(entry));
    }
  } else {
    if (text.size() > kMaxTextBytes) {
      throw std::invalid_argument("the Facebook text is too long");
    }
    std::size_t start = 0;
    // With <= an empty last part is still visited: "1,2," has size 4, the third round starts at 4,
    // and the empty part is refused. "1,2" ends with start at 4, past its size of 3. An empty text
    // is refused in the same way.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find(',', start), text.size());
      std::string_view part = text.substr(start, end - start);
      start = end + 1;
      while (!part.empty() && part.front() == ' ')
        part.remove_prefix(1);
      while (!part.empty() && part.back() == ' ')
        part.remove_suffix(1);
      if (!IsId(part)) {
        throw std::invalid_argument("an invited friend's id has 1 to 64 letters, digits, '_', '-' or '.'");
      }
      AddDistinct(ids, std::string(part));
    }
  }
  // Reached with no ids only by an empty JSON array, as the comma branch refuses an empty part
  // itself.
  if (ids.empty()) {
    throw std::invalid_argument("no invited friend");
  }
  return ids;
}

}  // namespace server
