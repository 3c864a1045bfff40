#pragma once
// The SDK's account pages: the base-URL page (GET or POST /GetSdkBaseUrl.php, answering the
// SDK pages' address /sdk/), and under /sdk/: Init.php, Login.php (login type 1 with a
// password, 2 registration, 3 Facebook), QuickLogin.php (the device's guest), Bind.php
// (the device's guest to a name and password, or to Facebook) and ChangePwd.php. Every
// page checks tKey first. Logins answer tAccountId, tIsBind, session and, when linked,
// tFacebookId.
#include <nlohmann/json.hpp>

#include "server/DeferredReply.h"
#include "server/SdkGuard.h"
#include "server/Service.h"
#include "server/ServiceContext.h"

namespace server {

struct Request;

class SdkAccountService : public Service {
public:
  explicit SdkAccountService(const ServiceContext& context) : context_(context), guard_(context.sdkKey) {}
  void Register(Router& router) override;

private:
  nlohmann::json BaseUrl(const Request& request) const;
  nlohmann::json Init(const Request& request) const;
  // These three hash passwords: they finish on the password hashing pool.
  void Login(const Request& request, const DeferredReply& reply) const;
  void Bind(const Request& request, const DeferredReply& reply) const;
  void ChangePwd(const Request& request, const DeferredReply& reply) const;
  nlohmann::json QuickLogin(const Request& request) const;

  const ServiceContext& context_;
  SdkGuard guard_;
};

}  // namespace server
