/*
 * Keeps a failure count and a blocked-until time per key in the login_failures table, one row for
 * the account and one for the address. Check reads both rows and refuses while the later block is
 * still running. Attempt runs the login, deletes the account's row on success and passes a wrong
 * password to RecordFailure. Check is not called by Attempt, so the caller has to call it first.
 */
#include "server/LoginThrottle.h"

#include <algorithm>

#include "server/Database.h"
#include "server/RequestError.h"
#include "server/Statement.h"

namespace server {

namespace {

// The prefix keeps an account and an address with the same text on separate rows of the one key
// column.
std::string AccountKey(std::string_view account)
{
  return "account:" + std::string(account);
}

std::string AddressKey(std::string_view address)
{
  return "address:" + std::string(address);
}

}  // namespace

std::int64_t LoginThrottle::DelayMillis(std::int64_t failures, int free, std::int64_t baseMillis)
{
  // With base 1000 and free 0, the third failure shifts by 2 and waits 4000 ms, and the tenth
  // reaches the cap of 300000. With free 10, the eleventh failure is the first that costs
  // anything: 1000 ms.
  const std::int64_t counted = failures - free;
  if (counted <= 0 || baseMillis <= 0) {
    return 0;
  }
  // Doubled per failure; the shift is capped long before it could overflow.
  const std::int64_t delay = std::min(baseMillis, kMaxDelayMillis) << std::min<std::int64_t>(counted - 1, 20);
  return std::min(delay, kMaxDelayMillis);
}

void LoginThrottle::Check(std::string_view account, std::string_view address) const
{
  if (baseDelayMillis_ <= 0) {
    return;
  }
  const std::int64_t now = NowMillis();
  std::int64_t until = 0;
  // On a reader: a burst of logins must not queue its checks behind the writer.
  database_.Read([&] {
    for (const std::string& key : {AccountKey(account), AddressKey(address)}) {
      Statement find(database_, "SELECT blocked_until FROM login_failures WHERE key = ?");
      find.Bind(1, key);
      if (find.Step()) {
        until = std::max(until, find.Int(0));
      }
    }
  });
  if (until > now) {
    // Rounded up, so that 1 ms left reads as 1 s and never as 0 s.
    const std::int64_t seconds = (until - now + 999) / 1000;
    throw RequestError(ErrorCode::kTooManyAttempts,
                       "Too many failed logins. Please wait " + std::to_string(seconds) + " s and try again.",
                       "login throttled");
  }
}

nlohmann::json LoginThrottle::Attempt(const std::string& account, const std::string& address,
                                      const std::function<nlohmann::json()>& attempt) const
{
  try {
    nlohmann::json reply = attempt();
    // The address's row stays, so logging in to one account does not wipe the failures counted
    // against the address.
    Statement clear(database_, "DELETE FROM login_failures WHERE key = ?");
    clear.Bind(1, AccountKey(account)).Run();
    return reply;
  } catch (const RequestError& refusal) {
    // Other refusals go on uncounted.
    if (refusal.Code() == ErrorCode::kWrongPassword) {
      RecordFailure(account, address);
    }
    throw;
  }
}

void LoginThrottle::RecordFailure(const std::string& account, const std::string& address) const
{
  Failed(AccountKey(account), 0);
  Failed(AddressKey(address), kFreeAddressFailures);
}

void LoginThrottle::Failed(const std::string& key, int free) const
{
  if (baseDelayMillis_ <= 0) {
    return;
  }
  const std::int64_t now = NowMillis();
  // Reading the count and writing it back must be one unit, or two failures at once could both
  // store the same number. The unit may be run again after a clash, which is why `failures` starts
  // inside it.
  database_.Transaction([&] {
    std::int64_t failures = 1;
    {
      Statement find(database_, "SELECT failures, last_failure FROM login_failures WHERE key = ?");
      find.Bind(1, key);
      // With no row, or a last failure too long ago, the count stays 1 and the save below
      // overwrites the old row.
      if (find.Step() && now - find.Int(1) < kForgetAfterMillis) {
        failures = find.Int(0) + 1;
      }
    }
    Statement save(database_,
                   "INSERT INTO login_failures (key, failures, blocked_until, last_failure) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (key) DO UPDATE SET failures = excluded.failures, "
                   "blocked_until = excluded.blocked_until, last_failure = excluded.last_failure");
    save.Bind(1, key).Bind(2, failures).Bind(3, now + DelayMillis(failures, free, baseDelayMillis_)).Bind(4, now).Run();
  });
}

std::int64_t LoginThrottle::NowMillis()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace server
