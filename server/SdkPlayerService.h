#pragma once
// The SDK's pages that act for a logged-in account, under /sdk/: FBInfo.php, FBShare.php,
// FBInvite.php (Facebook share and invite rewards), FiveStarInfo.php, FiveStarOpen.php
// (the rating prompt), PayReq.php (pay orders), RoleEnter.php and RoleLvUp.php (role
// reports). These pages carry the account id but no session, so beyond the key they are
// accepted only when that account holds a live session opened from the requesting device.
#include <nlohmann/json.hpp>

#include "server/SdkGuard.h"
#include "server/SdkRecordStore.h"
#include "server/Service.h"
#include "server/ServiceContext.h"

namespace server {

struct Request;

class SdkPlayerService : public Service {
public:
  explicit SdkPlayerService(const ServiceContext& context);
  void Register(Router& router) override;

private:
  // Checks key, device and the account's session; reads tAccountId, tUserId, tServerId.
  SdkRecordStore::RoleKey Role(const Form& form) const;
  nlohmann::json InviteData(const SdkRecordStore::RoleKey& role, std::int64_t count) const;

  nlohmann::json FBInfo(const Request& request);
  nlohmann::json FBShare(const Request& request);
  nlohmann::json FBInvite(const Request& request);
  nlohmann::json FiveStarInfo(const Request& request);
  nlohmann::json FiveStarOpen(const Request& request);
  nlohmann::json PayReq(const Request& request);
  nlohmann::json RoleEnter(const Request& request);
  nlohmann::json RoleLvUp(const Request& request);

  const ServiceContext& context_;
  SdkGuard guard_;
  SdkRecordStore records_;
};

}  // namespace server
