#pragma once
// The SDK's accounts and sessions in the database. An account is a guest (tied to the
// device that made it), has a name and password, and/or is linked to a Facebook id.
// Passwords are kept as salted Argon2id hashes and sessions as digests of the token, which
// only the client holds: a copy of the database reveals neither. Every login opens a fresh
// session for its (account, device) pair and ends the pair's previous one; a session lasts
// 30 days. Refusals throw RequestError with the player's message; hashing is done outside
// the database lock, so logins do not queue behind each other. Thread-safe.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Crypto.h"

namespace server {

class Database;

class AccountStore {
public:
  struct Account {
    std::int64_t id = 0;
    std::optional<std::string> name;
    std::optional<std::string> facebookId;
    // Not a guest any more: it has a name and password or a Facebook link.
    bool IsBound() const { return name.has_value() || facebookId.has_value(); }
  };
  struct Login {
    Account account;
    // The session token for the client (shown once, stored only as a digest).
    std::string session;
  };

  static constexpr std::int64_t kSessionSeconds = 30LL * 24 * 3600;

  AccountStore(Database& database, Crypto::PasswordCost cost);

  Login Register(std::string_view name, std::string_view password, std::string_view device);
  Login PasswordLogin(std::string_view name, std::string_view password, std::string_view device);
  // The guest account of this device, made on its first guest login.
  Login GuestLogin(std::string_view device);
  // The account linked to this Facebook id, made on its first login.
  Login FacebookLogin(std::string_view facebookId, std::string_view device);
  // Turns the device's guest into a named account; the device no longer owns it as a guest.
  Login BindPassword(std::string_view device, std::string_view name, std::string_view password);
  Login BindFacebook(std::string_view device, std::string_view facebookId);
  // Ends every session of the account, and (through the listeners) every session that other
  // modules opened on the strength of one of them, in the same transaction.
  void ChangePassword(std::string_view name, std::string_view oldPassword, std::string_view newPassword);
  // Before the server starts: `listener` runs inside the transaction that ends every session
  // of an account (the game ends the game sessions its SDK logins opened).
  void OnSessionsEnded(std::function<void(std::int64_t accountId)> listener);

  // For other modules (the game's login): the session is live and belongs to the account.
  bool CheckSession(std::int64_t accountId, std::string_view session) const;
  // The SDK pages that act for an account carry no session, only the device id: they are
  // accepted when the account holds a live session opened from that device.
  void RequireDeviceSession(std::int64_t accountId, std::string_view device) const;

  std::optional<Account> Find(std::int64_t accountId) const;

  // A hash of the store's cost that no password matches: other modules' logins compare
  // against it when there is no account, so that a refusal takes as long either way.
  const std::string& DecoyHash() const { return decoyHash_; }

  // Name and password rules, also used to answer before any hashing.
  static void CheckName(std::string_view name);
  static void CheckPassword(std::string_view password);
  // Both, for a name taken with its password (registering, binding a guest).
  static void CheckNewLogin(std::string_view name, std::string_view password);

private:
  Login OpenSession(const Account& account, std::string_view device);
  std::optional<Account> FindBy(std::string_view column, std::string_view value) const;
  std::optional<Account> GuestOf(std::string_view device) const;
  static std::int64_t Now();

  Database& database_;
  Crypto::PasswordCost cost_;
  // Compared against when a name is unknown (see DecoyHash).
  std::string decoyHash_;
  std::vector<std::function<void(std::int64_t)>> sessionsEnded_;
};

}  // namespace server
