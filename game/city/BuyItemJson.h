#pragma once
// The reply of a shop purchase: with errCode 0 the item's new inventory count (the server's
// figure replaces the client's) and the new diamond balance; a refusal carries errMsg.
// Reading: errCode is required; an accepted reply must carry item_change (both members)
// and now_diamond, since without them the purchase cannot be shown.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct BuyItemJson {
  struct Item_change {
    int templateId = 0;
    int count = 0;
    static Item_change FromJson(const nlohmann::json& json);
  };

  int errCode = 0;
  std::string errMsg;
  Item_change item_change;
  int now_diamond = 0;

  // Throws nlohmann::json::exception.
  static BuyItemJson FromJson(const nlohmann::json& json);
  // A whole reply body; throws ReplyError.
  static BuyItemJson Parse(std::string_view body);
};
