#pragma once
// Readers of the game's own form values: ids, the harvest's id list, the SDK token of
// /validtoken, pet names and the register form. Pure functions, safe from any thread.
// Readers that answer none reject silently; FarmIds refuses with RequestError (kBadField).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

class GameFields {
public:
  static constexpr std::int64_t kMaxId = 1LL << 53;
  static constexpr std::size_t kMaxFarmIds = 64;
  static constexpr int kMaxFarmId = 1 << 20;
  static constexpr std::size_t kMaxPetNameCharacters = 12;

  // A decimal id in 1 .. kMaxId.
  static std::optional<std::int64_t> Id(std::string_view text);
  // "3,1,3" → {3, 1}: ids in 1 .. kMaxFarmId, repeats dropped, at most kMaxFarmIds; "" → {}.
  static std::vector<int> FarmIds(std::string_view text);
  // "<account id>:<session>" → the id and the session (a view into `text`).
  static std::optional<std::pair<std::int64_t, std::string_view>> AccessToken(std::string_view text);
  // 1 to kMaxPetNameCharacters characters of valid UTF-8 (shortest forms of scalar values
  // only), no control character (C0, DEL, C1), not only blanks.
  static bool IsPetName(std::string_view name);
  // An e-mail-like account name of 6 to 64 characters.
  static bool IsMailName(std::string_view name);
  // 6 to 12 letters and digits.
  static bool IsAccountPassword(std::string_view password);
};

}  // namespace server
