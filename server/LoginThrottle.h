#pragma once
// Slows password guessing down: every failed login of an account, and of a client address,
// makes the next attempt wait longer (base, 2 × base, 4 × base ... up to kMaxDelay; the base
// is 1 s unless configured, 0 switches the throttle off); an address gets
// kFreeAddressFailures first (many players may share one). An attempt during the wait is
// refused at once, before any hashing, whatever its password. Failures are forgotten
// kForgetAfter after the last one, and a login that succeeds clears its account's. Kept in
// the database, so every process behind a load balancer counts the same failures.
// Thread-safe; database failures throw DatabaseError.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

class Database;

class LoginThrottle {
public:
  static constexpr std::int64_t kMaxDelayMillis = 5 * 60 * 1000;
  static constexpr std::int64_t kForgetAfterMillis = 15 * 60 * 1000;
  static constexpr int kFreeAddressFailures = 10;

  LoginThrottle(Database& database, std::int64_t baseDelayMillis)
      : database_(database), baseDelayMillis_(baseDelayMillis)
  {
  }

  // Throws RequestError(kTooManyAttempts) while the account or the address must wait.
  void Check(std::string_view account, std::string_view address) const;
  // Runs a login attempt: a refusal with kWrongPassword counts as a failure of both, an
  // accepted one clears the account's failures. The attempt's reply or refusal goes on.
  nlohmann::json Attempt(const std::string& account, const std::string& address,
                         const std::function<nlohmann::json()>& attempt) const;

  // Counts one failed attempt of both.
  void RecordFailure(const std::string& account, const std::string& address) const;

  // The wait after `failures` failures of which the first `free` cost nothing.
  static std::int64_t DelayMillis(std::int64_t failures, int free, std::int64_t baseMillis);

private:
  void Failed(const std::string& key, int free) const;
  static std::int64_t NowMillis();

  Database& database_;
  std::int64_t baseDelayMillis_;
};

}  // namespace server
