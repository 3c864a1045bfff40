/*
 * Answers the SDK's account requests by checking the form and passing the work to the account
 * store. Each handler goes through the guard first and reads its fields while the request is still
 * valid. Work with a password is then queued on the hasher with copies of those fields, whereas
 * guest and Facebook logins need no hash and skip the queue. Password logins and password changes
 * also pass the login throttle twice: a check before queuing and an attempt around the store call.
 * Successful logins and binds share one reply format.
 */
#include "server/SdkAccountService.h"

#include <stdexcept>

#include "server/AccountStore.h"
#include "server/FacebookText.h"
#include "server/LoginThrottle.h"
#include "server/PasswordHasher.h"
#include "server/RequestError.h"
#include "server/Router.h"

namespace server {

namespace {

constexpr long long kLoginPassword = 1;
constexpr long long kLoginRegister = 2;
constexpr long long kLoginFacebook = 3;
// The in-house account window; other channels confirm their users with a channel session
// that only the channel's own server could check.
constexpr const char* kInHouseChannel = "1";

nlohmann::json LoginReply(const AccountStore::Login& login, bool facebookLogin)
{
  // The account number and the flags go out as text, not as JSON numbers or booleans.
  // isFacebookLogin tells how this login was made; a linked account that logs in by password has
  // "0" there and still carries tFacebookId.
  nlohmann::json reply{
      {"errCode", 0},
      {"errMsg", ""},
      {"tAccountId", std::to_string(login.account.id)},
      {"tIsBind", login.account.IsBound() ? "1" : "0"},
      {"session", login.session},
      {"isFacebookLogin", facebookLogin ? "1" : "0"},
  };
  if (login.account.facebookId) {
    reply["tFacebookId"] = *login.account.facebookId;
  }
  return reply;
}

std::string FacebookIdOf(const std::string& userJson)
{
  try {
    return FacebookText::UserId(userJson);
  } catch (const std::invalid_argument& failure) {
    // Without this translation Router::Run would take the parse failure for an internal error and
    // log it as one, instead of refusing a bad field.
    throw RequestError(ErrorCode::kBadField, "The Facebook login did not complete. Please try again.",
                       std::string("tAllFacebookId: ") + failure.what());
  }
}

}  // namespace

void SdkAccountService::Register(Router& router)
{
  // The returned lambda holds this and the member pointer by value, so it stays usable after
  // Register returns, but the service must live as long as the router can call it.
  const auto bind = [this](auto method) {
    return [this, method](const Request& request) {
      return (this->*method)(request);
    };
  };
  router.Add(Router::kGetOrPost, "/GetSdkBaseUrl.php", bind(&SdkAccountService::BaseUrl));
  router.Add(Router::kPost, "/sdk/Init.php", bind(&SdkAccountService::Init));
  router.Add(Router::kPost, "/sdk/QuickLogin.php", bind(&SdkAccountService::QuickLogin));
  const auto deferred = [this](auto method) {
    return [this, method](const Request& request, const DeferredReply& reply) { (this->*method)(request, reply); };
  };
  router.AddDeferred(Router::kPost, "/sdk/Login.php", deferred(&SdkAccountService::Login));
  router.AddDeferred(Router::kPost, "/sdk/Bind.php", deferred(&SdkAccountService::Bind));
  router.AddDeferred(Router::kPost, "/sdk/ChangePwd.php", deferred(&SdkAccountService::ChangePwd));
}

nlohmann::json SdkAccountService::BaseUrl(const Request& request) const
{
  // Only the key is checked, so this page works without a device id.
  guard_.CheckKey(request.form);
  return {{"errCode", 0}, {"errMsg", ""}, {"url", context_.SdkUrl()}};
}

nlohmann::json SdkAccountService::Init(const Request& request) const
{
  // The returned device id is not needed, but Check still refuses a request that lacks one.
  guard_.Check(request.form);
  const ServerConfig& config = context_.config;
  return {
      {"errCode", 0},
      {"errMsg", ""},
      {"appFlyer", {{"tAppFlyerKey", config.appsFlyerKey}, {"tAppFlyerId", config.appsFlyerId}}},
      {"bugReportUrl", ""},
      {"tUpdateUrl", config.updateUrl},
      {"tIsForceUpdate", "0"},
      {"tIsNeedUpdate", "0"},
      {"tUpdateTitle", ""},
      {"tUpdateDesc", ""},
      {"tPacketInfo", ""},
  };
}

void SdkAccountService::Login(const Request& request, const DeferredReply& reply) const
{
  const Form& form = request.form;
  const std::string device = guard_.Check(form);
  // The range leaves three types; with Facebook and registration returning early, the code after
  // them handles type 1.
  const long long type = form.RequireInt("tLoginType", 1, 3);
  AccountStore& accounts = context_.accounts;
  if (type == kLoginFacebook) {
    const std::string id = FacebookIdOf(form.Require("tAllFacebookId"));
    if (id != form.Get("tChannelId")) {
      throw RequestError(ErrorCode::kBadField, "The Facebook login did not complete. Please try again.",
                         "tChannelId differs from the Facebook user's id");
    }
    // This lambda refers to locals of the handler, so it depends on Answer running it before Login
    // returns. The hasher's lambdas below copy their strings instead, because the request ends
    // with the handler call while the queued work may run later.
    reply.Answer([&] { return LoginReply(accounts.FacebookLogin(id, device), true); });
    return;
  }
  const std::string name = form.Require("tChannelId");
  if (type == kLoginRegister) {
    const std::string password = form.Require("tPwd");
    // Refused names and passwords are answered at once, without waiting for a hash.
    AccountStore::CheckNewLogin(name, password);
    context_.hasher.Run(reply, [&accounts, name, password, device] {
      return LoginReply(accounts.Register(name, password, device), false);
    });
    return;
  }
  // Only a request with no password from another channel is turned away here. One that carries a
  // password goes on as a normal login, and an in-house one without it reaches Require below.
  if (!form.Has("tPwd") && form.Get("tChannel") != kInHouseChannel) {
    throw RequestError(ErrorCode::kChannelUnsupported, "This login channel is not available on this server.",
                       "outside channel confirmation");
  }
  const std::string password = form.Require("tPwd");
  // ChangePwd builds the same text, so the throttle sees one account whether a password is tried
  // here or there.
  const std::string account = "sdk:" + name;
  const std::string address = request.address;
  // Checked before queuing, so a refusal thrown here takes no place in the hashing pool.
  context_.throttle.Check(account, address);
  const LoginThrottle& throttle = context_.throttle;
  context_.hasher.Run(reply, [&accounts, &throttle, name, password, device, account, address] {
    // The password check runs inside Attempt, on the pool's thread, so the throttle is around the
    // call when it succeeds or throws.
    return throttle.Attempt(account, address,
                            [&] { return LoginReply(accounts.PasswordLogin(name, password, device), false); });
  });
}

nlohmann::json SdkAccountService::QuickLogin(const Request& request) const
{
  const std::string device = guard_.Check(request.form);
  // The device id alone picks the guest account; no name or password is read.
  return LoginReply(context_.accounts.GuestLogin(device), false);
}

void SdkAccountService::Bind(const Request& request, const DeferredReply& reply) const
{
  const Form& form = request.form;
  const std::string device = guard_.Check(form);
  AccountStore& accounts = context_.accounts;
  // The mere presence of the Facebook field decides the kind of binding; a name and password sent
  // along with it are not read.
  if (form.Has("tAllFacebookId")) {
    const std::string id = FacebookIdOf(form.Require("tAllFacebookId"));
    reply.Answer([&] { return LoginReply(accounts.BindFacebook(device, id), true); });
    return;
  }
  const std::string name = form.Require("tChannelId");
  const std::string password = form.Require("tPwd");
  // Throws before anything is queued, so an unacceptable name or password costs no hash.
  AccountStore::CheckNewLogin(name, password);
  context_.hasher.Run(reply, [&accounts, device, name, password] {
    return LoginReply(accounts.BindPassword(device, name, password), false);
  });
}

void SdkAccountService::ChangePwd(const Request& request, const DeferredReply& reply) const
{
  const Form& form = request.form;
  guard_.Check(form);
  const std::string name = form.Require("tChannelId");
  const std::string oldPassword = form.Require("tSrcPwd");
  const std::string newPassword = form.Require("tNowPwd");
  // The new password is checked before the throttle is asked, so an unacceptable one ends the
  // request before any attempt at the old password.
  AccountStore::CheckPassword(newPassword);
  const std::string account = "sdk:" + name;
  const std::string address = request.address;
  context_.throttle.Check(account, address);
  AccountStore& accounts = context_.accounts;
  const LoginThrottle& throttle = context_.throttle;
  context_.hasher.Run(reply, [&accounts, &throttle, name, oldPassword, newPassword, account, address] {
    return throttle.Attempt(account, address, [&] {
      accounts.ChangePassword(name, oldPassword, newPassword);
      // Unlike the logins, this reply carries no session or account fields.
      return nlohmann::json{{"errCode", 0}, {"errMsg", ""}};
    });
  });
}

}  // namespace server
