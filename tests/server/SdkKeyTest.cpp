// Where the SDK key comes from.
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "server/SdkKey.h"
#include "server/ServerLog.h"
#include "support/TestSupport.h"

namespace lumo::test {
namespace {

using server::SdkKey;

class SdkKeyTest : public ::testing::Test {
protected:
  SdkKeyTest() { unsetenv(SdkKey::kEnvironmentVariable); }
  ~SdkKeyTest() override { unsetenv(SdkKey::kEnvironmentVariable); }
  TempDir folder_;
};

TEST_F(SdkKeyTest, FirstStartMakesAPrivateRandomKeyFileAndLaterStartsReadIt)
{
  const auto first = SdkKey::Resolve(std::nullopt, {}, folder_.Path());
  EXPECT_TRUE(first.generated);
  EXPECT_EQ(first.key.size(), 32u);
  EXPECT_EQ(first.key.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(first.origin.find(first.key), std::string::npos);
  const auto mode = std::filesystem::status(folder_ / SdkKey::kFileName).permissions();
  EXPECT_EQ(mode & std::filesystem::perms::mask,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  const auto second = SdkKey::Resolve(std::nullopt, {}, folder_.Path());
  EXPECT_FALSE(second.generated);
  EXPECT_EQ(second.key, first.key);
  // The key is masked in every later log line.
  EXPECT_EQ(server::ServerLog::Redact("key " + first.key), "key " + std::string(server::ServerLog::kMask));
}

TEST_F(SdkKeyTest, TheKeyFileOptionComesBeforeTheEnvironmentAndTheDataFolder)
{
  WriteFile(folder_ / "given.key", "  given-key-0123456789\n");
  setenv(SdkKey::kEnvironmentVariable, "environment-key-0123", 1);
  EXPECT_EQ(SdkKey::Resolve(std::nullopt, folder_ / "given.key", folder_.Path()).key, "given-key-0123456789");
  EXPECT_EQ(SdkKey::Resolve(std::nullopt, {}, folder_.Path()).key, "environment-key-0123");
  EXPECT_EQ(SdkKey::Resolve(std::string("caller-key-0123456"), folder_ / "given.key", folder_.Path()).key,
            "caller-key-0123456");
  EXPECT_FALSE(std::filesystem::exists(folder_ / SdkKey::kFileName));
}

TEST_F(SdkKeyTest, MalformedOrUnreadableKeysStopTheStart)
{
  for (const char* bad : {"", "short", "has a blank 0123456789", "quote\"0123456789abcdef"}) {
    EXPECT_THROW(SdkKey::Resolve(std::string(bad), {}, folder_.Path()), std::runtime_error) << bad;
  }
  EXPECT_THROW(SdkKey::Resolve(std::nullopt, folder_ / "missing.key", folder_.Path()), std::runtime_error);
}

}  // namespace
}  // namespace lumo::test
