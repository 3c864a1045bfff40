#pragma once
// One store purchase of the iOS store path, as AppStorePurchase keeps it. Plain values.
#include <string>

namespace QuorSDK {

struct AppPurchaseInfo {
  std::string productId;
  std::string transaction;
  std::string orderStr;
  std::string userId;
  std::string platId;
  std::string userName;
  std::string serverName;
  std::string payUrl;
  std::string orderPrice;
};

}  // namespace QuorSDK
