#pragma once
// The paths of the game server's endpoints, appended to NetData::basicUrl. A trailing "?"
// is part of the path as the server expects it. Constants only.
#include <array>
#include <string_view>

class NetPath {
public:
  static constexpr const char* kNextVersion = "/NextVersion.php";
  static constexpr const char* kLogin = "/login";
  static constexpr const char* kValidToken = "/validtoken";
  static constexpr const char* kLoginPhp = "/Login.php";
  static constexpr const char* kRegisterStore = "/registerStroe";
  static constexpr const char* kBindUser = "/bindUser";
  static constexpr const char* kTravelUpdate = "/TravelUpdate.php?";
  static constexpr const char* kBabyBagPush = "/BabyBagPush.php";
  static constexpr const char* kBabyBagPop = "/BabyBagPop.php";
  static constexpr const char* kDeskPush = "/DeskPush.php";
  static constexpr const char* kDeskPop = "/DeskPop.php";
  static constexpr const char* kRenameBaby = "/RenameBaby.php?";
  static constexpr const char* kRemovePostCard = "/RemovePostCard.php?";
  static constexpr const char* kItemBuy = "/ItemBuy.php?";
  static constexpr const char* kFarmGetReward = "/FarmGetReward.php";
  static constexpr const char* kGetAchievement = "/GetAchievement.php?";

  // The endpoints whose replies carry account secrets: their bodies are never logged.
  static constexpr std::array<std::string_view, 5> kLoginPaths = {kLogin, kValidToken, kLoginPhp,
                                                                  kRegisterStore, kBindUser};
};
