#pragma once
// The settings of an in-process back end for the game's tests and the benchmarks: its
// database in DIR/server, the content it serves in DIR/content, an SDK key of its own and
// the cheapest password hashing, so a test can register accounts quickly.
#include <filesystem>

#include "server/Crypto.h"
#include "server/ServerConfig.h"

namespace lumo::test {

inline server::ServerConfig TestBackEndConfig(const std::filesystem::path& dir)
{
  server::ServerConfig config;
  config.dataDir = dir / "server";
  config.contentDir = dir / "content";
  config.sdkKey = server::Crypto::RandomHex(16);
  config.passwordCost = server::Crypto::PasswordCost::Minimum;
  config.loginDelayMillis = 0;  // the tests type wrong passwords on purpose
  return config;
}

}  // namespace lumo::test
