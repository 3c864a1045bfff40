#pragma once
// The SDK's per-role records in the database: Facebook shares and invited friends, the
// rating prompt, pay orders and role reports. A role is (account, game user id, server id).
// Each operation is one short transaction; thread-safe. Database failures throw
// DatabaseError; an unknown role on a level report throws RequestError(kUnknownRole).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

class SdkRecordStore {
public:
  struct RoleKey {
    std::int64_t accountId = 0;
    std::string userId;
    std::string serverId;
  };
  struct Share {
    std::int64_t count = 0;
    bool rewarded = false;
    // Set by RecordShare when this share earned the reward.
    bool newlyRewarded = false;
  };
  struct Order {
    RoleKey role;
    std::int64_t stageId = 0;
    std::int64_t payChannel = 0;
    std::string extra;
    std::string clientTime;
    std::string nickName;
    std::string level;
  };

  explicit SdkRecordStore(Database& database) : database_(database) {}

  Share ShareOf(const RoleKey& role);
  // One more share; the first share earns the share reward.
  Share RecordShare(const RoleKey& role);
  std::int64_t InviteCount(const RoleKey& role);
  // Adds friends not invited before; returns the new count.
  std::int64_t RecordInvites(const RoleKey& role, const std::vector<std::string>& friends);
  bool RatingOpened(const RoleKey& role);
  void OpenRating(const RoleKey& role);
  // Returns the new order's id (random, 32 hexadecimal characters).
  std::string CreateOrder(const Order& order);
  void EnterRole(const RoleKey& role, std::string_view name, std::string_view level);
  // The level of the roles with this game user id whose account holds a live session on
  // the device.
  void LevelUp(std::string_view userId, std::string_view device, std::string_view level);

private:
  Database& database_;
};

}  // namespace server
