#pragma once
// The reply of the login endpoints and of the travel refresh: the whole server state of
// one player. The account and the post card list are shared objects: the player model
// built from this reply holds the same ones, so a rename or a removed card shows in both.
// Both are never null. A copy of the record shares them too.
// Reading: errCode is required; an accepted reply (errCode 0) must carry its account.
// Every other member may be absent (empty lists, no travel while the pet is at home).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/model/AccountData.h"
#include "game/model/FarmData.h"
#include "game/model/LoginBabyBag.h"
#include "game/model/PostCard.h"
#include "game/model/Travel.h"
#include "game/model/itemdataJson.h"

struct LoginData {
  std::string userID;
  int errCode = 0;
  std::shared_ptr<AccountData> account = std::make_shared<AccountData>();
  std::vector<FarmData> farm;
  std::vector<itemdataJson> item;
  LoginBabyBag babyBag;
  LoginBabyBag desk;
  std::optional<Travel> travel;
  int inTravel_old = 0;
  std::shared_ptr<std::vector<PostCard>> postCard = std::make_shared<std::vector<PostCard>>();
  int diamondAdd = 0;

  // Throws nlohmann::json::exception.
  static LoginData FromJson(const nlohmann::json& json);
  // A whole reply body; throws ReplyError.
  static LoginData Parse(std::string_view body);
};
