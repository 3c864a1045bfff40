#pragma once
// The gate in front of every SDK page: the field tKey must equal the server's SDK key
// (compared in constant time), and the device id tDeviceId must be there. Also reads the
// account fields that several pages share. Refusals throw RequestError.
#include <cstdint>
#include <string>

#include "server/Form.h"

namespace server {

class SdkGuard {
public:
  explicit SdkGuard(std::string key) : key_(std::move(key)) {}

  // Throws kBadKey for a missing or wrong key.
  void CheckKey(const Form& form) const;
  // CheckKey, then the device id; returns the device id.
  std::string Check(const Form& form) const;
  // tAccountId as an account number.
  static std::int64_t AccountId(const Form& form);

private:
  std::string key_;
};

}  // namespace server
