#pragma once
// Reads the Facebook texts the SDK passes on from its Facebook wrapper: the user JSON of a
// login or bind (an object whose "id" is a string or a number) and the invited friends of a
// game request (a JSON array of ids, an object with such an array under "to", or ids
// separated by commas). Ids are 1 to 64 letters, digits, '_', '-' or '.'. Anything else
// throws std::invalid_argument with the reason. Pure functions.
#include <string>
#include <string_view>
#include <vector>

namespace server {

class FacebookText {
public:
  // A player may invite every friend at once (600 is no rare list); the text stays under 64 KiB.
  static constexpr std::size_t kMaxFriends = 2000;

  static std::string UserId(std::string_view userJson);
  // Distinct ids in first-seen order.
  static std::vector<std::string> FriendIds(std::string_view text);
  static bool IsId(std::string_view id);
};

}  // namespace server
