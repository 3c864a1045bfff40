/*
 * Creates and checks accounts and opens their sessions. Each login, registration or binding first
 * settles on an account row, then ends in OpenSession, which replaces the session of that account
 * and device and returns a new token. Related writes share a Database::Transaction, and password
 * hashing comes before it. Names and Facebook ids already in use show up as a ConstraintError from
 * the write itself, which is turned into a RequestError for the player.
 */
#include "server/AccountStore.h"

#include <chrono>

#include "base/AsciiCase.h"
#include "server/Database.h"
#include "server/RequestError.h"
#include "server/Statement.h"

namespace server {

namespace {

constexpr std::size_t kMinName = 4;
constexpr std::size_t kMaxName = 32;
constexpr std::size_t kMinPassword = 6;
constexpr std::size_t kMaxPassword = 64;

const std::string kWrongPassword = "The account name or the password is wrong.";

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
  // substr clamps to the text's length, so a shorter text simply compares unequal: "gu" does not
  // begin with "guest".
  return base::ToLowerAscii(text.substr(0, prefix.size())) == base::ToLowerAscii(prefix);
}

AccountStore::Account AccountOf(const Statement& row)
{
  // Reads by position: a query passed here must select id, name and facebook_id first, in that
  // order. Further columns may follow, as password_hash does in PasswordLogin.
  return {row.Int(0), row.OptionalText(1), row.OptionalText(2)};
}

RequestError NameTaken()
{
  return {ErrorCode::kNameTaken, "This account name is taken. Please choose another.", "name taken"};
}

RequestError NoGuest()
{
  return {ErrorCode::kNoGuest, "There is no guest account on this device to bind. Play as a guest first."};
}

}  // namespace

// The decoy is hashed at the same cost as real passwords, so checking against it takes comparable
// work.
AccountStore::AccountStore(Database& database, Crypto::PasswordCost cost)
    : database_(database), cost_(cost), decoyHash_(Crypto::HashPassword(Crypto::RandomHex(16), cost))
{
}

void AccountStore::CheckName(std::string_view name)
{
  bool ok = name.size() >= kMinName && name.size() <= kMaxName;
  for (const char c : name) {
    ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                c == '-' || c == '.' || c == '@');
  }
  // The account window takes names beginning with GUEST for guests and "fb" + digits for
  // Facebook entries: a registered name of that shape would log in the wrong way.
  const bool looksLikeGuest = StartsWithNoCase(name, "guest");
  // This runs for names of any length, so the size test must come before name[2]. "fb1x" is
  // refused, while "fbi_1" passes because its third character is no digit.
  const bool looksLikeFacebook =
      StartsWithNoCase(name, "fb") && name.size() > 2 && name[2] >= '0' && name[2] <= '9';
  if (!ok || looksLikeGuest || looksLikeFacebook) {
    throw RequestError(ErrorCode::kBadName,
                       "An account name has 4 to 32 letters, digits, '_', '-', '.' or '@', and does not "
                       "begin with GUEST or fb and a digit.",
                       "name refused");
  }
}

void AccountStore::CheckPassword(std::string_view password)
{
  if (password.size() < kMinPassword || password.size() > kMaxPassword) {
    throw RequestError(ErrorCode::kBadPassword, "A password has 6 to 64 characters.", "password refused");
  }
}

void AccountStore::CheckNewLogin(std::string_view name, std::string_view password)
{
  CheckName(name);
  CheckPassword(password);
}

AccountStore::Login AccountStore::Register(std::string_view name, std::string_view password,
                                           std::string_view device)
{
  CheckNewLogin(name, password);
  const std::string hash = Crypto::HashPassword(password, cost_);
  Account account;
  database_.Transaction([&] {
    Statement insert(database_,
                     "INSERT INTO sdk_accounts (name, password_hash, created) VALUES (?, ?, ?) RETURNING id");
    insert.Bind(1, name).Bind(2, hash).Bind(3, Now());
    // No lookup comes first: the insert itself discovers a taken name, which leaves no gap between
    // a check and the write.
    try {
      account = {insert.ReturnedId(), std::string(name), std::nullopt};
    } catch (const ConstraintError&) {
      throw NameTaken();
    }
  });
  return OpenSession(account, device);
}

AccountStore::Login AccountStore::PasswordLogin(std::string_view name, std::string_view password,
                                                std::string_view device)
{
  std::optional<Account> account;
  // Stays the decoy when no row is found, so an unknown name costs a full verification too.
  std::string hash = decoyHash_;
  {
    // The inner block ends the statement before the slow verification starts. Requiring a
    // password_hash means column 3 has text to read in any row found.
    Statement find(
        database_,
        "SELECT id, name, facebook_id, password_hash FROM sdk_accounts WHERE name = ? AND password_hash "
        "IS NOT NULL");
    find.Bind(1, name);
    if (find.Step()) {
      account = AccountOf(find);
      hash = find.Text(3);
    }
  }
  // Verified before the account is tested: a short-circuit on a missing account would skip the
  // hashing and answer sooner. Both refusals carry the same code and message.
  const bool verified = Crypto::VerifyPassword(hash, password);
  if (!account || !verified) {
    throw RequestError(ErrorCode::kWrongPassword, kWrongPassword, "password login refused");
  }
  return OpenSession(*account, device);
}

AccountStore::Login AccountStore::GuestLogin(std::string_view device)
{
  Account account;
  // Lookup and insert share one transaction, so that making the guest on first login is a single
  // step.
  database_.Transaction([&] {
    if (auto guest = GuestOf(device)) {
      account = *guest;
      // Leaves only the lambda; the session is still opened below.
      return;
    }
    Statement insert(database_, "INSERT INTO sdk_accounts (guest_device, created) VALUES (?, ?) RETURNING id");
    insert.Bind(1, device).Bind(2, Now());
    account = {insert.ReturnedId(), std::nullopt, std::nullopt};
  });
  return OpenSession(account, device);
}

AccountStore::Login AccountStore::FacebookLogin(std::string_view facebookId, std::string_view device)
{
  Account account;
  database_.Transaction([&] {
    // The same find-or-create as GuestLogin, keyed by the Facebook id. A new row gets no
    // guest_device, so it does not become this device's guest.
    if (auto linked = FindBy("facebook_id", facebookId)) {
      account = *linked;
      return;
    }
    Statement insert(database_, "INSERT INTO sdk_accounts (facebook_id, created) VALUES (?, ?) RETURNING id");
    insert.Bind(1, facebookId).Bind(2, Now());
    account = {insert.ReturnedId(), std::nullopt, std::string(facebookId)};
  });
  return OpenSession(account, device);
}

AccountStore::Login AccountStore::BindPassword(std::string_view device, std::string_view name,
                                               std::string_view password)
{
  CheckNewLogin(name, password);
  const std::string hash = Crypto::HashPassword(password, cost_);
  Account account;
  database_.Transaction([&] {
    const auto guest = GuestOf(device);
    if (!guest) {
      throw NoGuest();
    }
    // The row keeps its id, so whatever refers to the account follows it. Clearing guest_device in
    // the same update means the next GuestLogin from this device makes a new guest.
    Statement bind(database_,
                   "UPDATE sdk_accounts SET name = ?, password_hash = ?, guest_device = NULL WHERE id = ?");
    bind.Bind(1, name).Bind(2, hash).Bind(3, guest->id);
    try {
      bind.Run();
    } catch (const ConstraintError&) {
      throw NameTaken();
    }
    // Built from the values just written; a Facebook id already on the row is carried over.
    account = {guest->id, std::string(name), guest->facebookId};
  });
  return OpenSession(account, device);
}

AccountStore::Login AccountStore::BindFacebook(std::string_view device, std::string_view facebookId)
{
  Account account;
  database_.Transaction([&] {
    const auto guest = GuestOf(device);
    if (!guest) {
      throw NoGuest();
    }
    Statement bind(database_, "UPDATE sdk_accounts SET facebook_id = ?, guest_device = NULL WHERE id = ?");
    bind.Bind(1, facebookId).Bind(2, guest->id);
    // Here the constraint concerns facebook_id: an id linked to another row is refused, and the
    // guest is not merged into that account.
    try {
      bind.Run();
    } catch (const ConstraintError&) {
      throw RequestError(ErrorCode::kFacebookTaken,
                         "This Facebook account already belongs to another account.", "facebook id taken");
    }
    account = {guest->id, guest->name, std::string(facebookId)};
  });
  return OpenSession(account, device);
}

void AccountStore::ChangePassword(std::string_view name, std::string_view oldPassword,
                                  std::string_view newPassword)
{
  // Only the new password must meet the length rules; the old one is judged by its hash alone.
  CheckPassword(newPassword);
  std::optional<std::int64_t> id;
  // The same decoy scheme as in PasswordLogin: an unknown name and a wrong password do the same
  // verification and get the same answer.
  std::string hash = decoyHash_;
  {
    Statement find(database_,
                   "SELECT id, password_hash FROM sdk_accounts WHERE name = ? AND password_hash IS NOT NULL");
    find.Bind(1, name);
    if (find.Step()) {
      id = find.Int(0);
      hash = find.Text(1);
    }
  }
  const bool verified = Crypto::VerifyPassword(hash, oldPassword);
  if (!id || !verified) {
    throw RequestError(ErrorCode::kWrongPassword, kWrongPassword, "password change refused");
  }
  const std::string newHash = Crypto::HashPassword(newPassword, cost_);
  // The new hash, the deletion of all the account's sessions and the listeners' work belong
  // together, so no session opened with the old password should outlast the change. The caller's
  // own session ends too.
  database_.Transaction([&] {
    Statement update(database_, "UPDATE sdk_accounts SET password_hash = ? WHERE id = ?");
    update.Bind(1, newHash).Bind(2, *id).Run();
    Statement end(database_, "DELETE FROM sdk_sessions WHERE account_id = ?");
    end.Bind(1, *id).Run();
    // Listeners run on this thread inside the transaction: a slow one keeps it open, and an
    // exception from one leaves through the transaction body.
    for (const auto& listener : sessionsEnded_) {
      listener(*id);
    }
  });
}

void AccountStore::OnSessionsEnded(std::function<void(std::int64_t accountId)> listener)
{
  sessionsEnded_.push_back(std::move(listener));
}

bool AccountStore::CheckSession(std::int64_t accountId, std::string_view session) const
{
  if (session.empty()) {
    return false;
  }
  Statement find(database_,
                 "SELECT 1 FROM sdk_sessions WHERE token_hash = ? AND account_id = ? AND expires > ?");
  // The table holds digests, so the token is digested before the lookup. The strict comparison
  // matches the "expires <= ?" deletion in OpenSession: a session opened at second 1000 expires at
  // 2593000 and is last accepted at 2592999.
  find.Bind(1, Crypto::TokenDigest(session)).Bind(2, accountId).Bind(3, Now());
  return find.Step();
}

void AccountStore::RequireDeviceSession(std::int64_t accountId, std::string_view device) const
{
  // Any live session of the pair will do, since the caller has no token to compare.
  Statement find(database_,
                 "SELECT 1 FROM sdk_sessions WHERE account_id = ? AND device_id = ? AND expires > ?");
  find.Bind(1, accountId).Bind(2, device).Bind(3, Now());
  if (!find.Step()) {
    throw RequestError(ErrorCode::kNoSession, "Your login has expired. Please log in again.",
                       "no live session of the account on this device");
  }
}

std::optional<AccountStore::Account> AccountStore::Find(std::int64_t accountId) const
{
  Statement find(database_, "SELECT id, name, facebook_id FROM sdk_accounts WHERE id = ?");
  find.Bind(1, accountId);
  if (!find.Step()) {
    return std::nullopt;
  }
  return AccountOf(find);
}

AccountStore::Login AccountStore::OpenSession(const Account& account, std::string_view device)
{
  std::string token = Crypto::RandomHex(32);
  const std::int64_t now = Now();
  database_.Transaction([&] {
    // Besides this pair's previous session, every login clears out the expired sessions of all
    // accounts. Live sessions of the account on other devices stay.
    Statement expired(database_,
                      "DELETE FROM sdk_sessions WHERE expires <= ? OR (account_id = ? AND device_id = ?)");
    expired.Bind(1, now).Bind(2, account.id).Bind(3, device).Run();
    Statement insert(database_,
                     "INSERT INTO sdk_sessions (token_hash, account_id, device_id, created, expires) VALUES "
                     "(?, ?, ?, ?, ?)");
    insert.Bind(1, Crypto::TokenDigest(token)).Bind(2, account.id).Bind(3, device).Bind(4, now);
    insert.Bind(5, now + kSessionSeconds).Run();
  });
  // The only place the plain token leaves the store; the row above has just its digest, so a lost
  // token cannot be read back.
  return {account, std::move(token)};
}

std::optional<AccountStore::Account> AccountStore::FindBy(std::string_view column,
                                                          std::string_view value) const
{
  // `column` is one of our own constants, never outside input.
  Statement find(database_,
                 "SELECT id, name, facebook_id FROM sdk_accounts WHERE " + std::string(column) + " = ?");
  find.Bind(1, value);
  if (!find.Step()) {
    return std::nullopt;
  }
  return AccountOf(find);
}

std::optional<AccountStore::Account> AccountStore::GuestOf(std::string_view device) const
{
  return FindBy("guest_device", device);
}

std::int64_t AccountStore::Now()
{
  // Wall-clock seconds since the epoch, not a steady clock, because the stored times must still
  // make sense after a restart.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace server
