// Password hashes: the back end's own Argon2id and libsodium's read each other's strings,
// damaged strings are refused without cost, and a hashing thread that keeps its memory
// hashes in the same region again.
#include <sodium.h>

#include <string>

#include <gtest/gtest.h>

#include "server/Crypto.h"
#include "server/HashMemory.h"
#include "server/PasswordHash.h"

namespace lumo::test {
namespace {

using server::Crypto;

TEST(CryptoTest, HashesAreLibsodiumsStringsBothWays)
{
  // sodium_init returns 1 when the library is already set up, so anything but a negative value
  // will do. It comes before the direct libsodium calls below.
  ASSERT_GE(sodium_init(), 0);
  const std::string ours = Crypto::HashPassword("clover-77", Crypto::PasswordCost::Interactive);
  // rfind from position 0 is a prefix test. The m value counts KiB, so 65536 is 64 MiB, with two
  // passes and one lane; the salt and the hash behind the prefix differ on each run.
  EXPECT_EQ(ours.rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << ours;
  EXPECT_EQ(crypto_pwhash_str_verify(ours.c_str(), "clover-77", 9), 0) << "libsodium reads ours";
  EXPECT_NE(crypto_pwhash_str_verify(ours.c_str(), "clover-78", 9), 0);

  // The size includes the closing NUL, so the buffer can go to VerifyPassword as a C string. It is
  // filled a second time below with the Argon2i form.
  char theirs[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(theirs, "clover-77", 9, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
  EXPECT_TRUE(Crypto::VerifyPassword(theirs, "clover-77")) << "we read the hashes stored before";
  EXPECT_FALSE(Crypto::VerifyPassword(theirs, "clover-7"));
  // The Argon2i form older libsodium versions wrote.
  ASSERT_EQ(crypto_pwhash_str_alg(theirs, "old", 3, 3, crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2I13), 0);
  EXPECT_TRUE(Crypto::VerifyPassword(theirs, "old")) << theirs;

  // An empty password is ordinary input: it gets a hash that matches itself and nothing else.
  const std::string cheap = Crypto::HashPassword("", Crypto::PasswordCost::Minimum);
  EXPECT_TRUE(Crypto::VerifyPassword(cheap, ""));
  EXPECT_FALSE(Crypto::VerifyPassword(cheap, "x"));
  EXPECT_NE(Crypto::HashPassword("", Crypto::PasswordCost::Minimum), cheap) << "salted";
}

TEST(CryptoTest, DamagedHashStringsAreRefusedWithoutCost)
{
  const std::string good = Crypto::HashPassword("pw", Crypto::PasswordCost::Minimum);
  ASSERT_TRUE(server::PasswordHash::Parse(good)) << good;
  // The good string starts "$argon2id$v=19$m=", with dollars at 0, 9 and 14. A search from 16
  // passes these and stops at the one before the salt.
  const std::string tail = good.substr(good.find("$", 16));  // "$salt$hash"
  // The entries with the tail keep a valid salt and hash, so only the changed header can be the
  // reason they are refused.
  const std::string bad[] = {
      "",
      "$argon2id$v=19$m=4194304,t=2,p=1" + tail,  // 4 GiB
      "$argon2i$v=19$m=4194304,t=2,p=1" + tail,
      "$argon2d$v=19$m=8,t=1,p=1" + tail,
      "$argon2id$v=19$m=8,t=1000,p=1" + tail,      // too many passes
      "$argon2id$v=19$m=8,t=1,p=2" + tail,         // lanes we never write
      "$argon2id$v=16$m=8,t=1,p=1" + tail,
      "$argon2id$v=19$m=08,t=1,p=1" + tail,
      "$argon2id$v=19$m=,t=1,p=1" + tail,
      "$argon2id$v=19$m=8,t=1,p=1$$",
      "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaGhhc2hoYXNoaGFzaA",  // salt of 4 bytes
      good + "=",
      good + "$",
      good.substr(0, good.size() - 1) + "!",
  };
  for (const std::string& text : bad) {
    EXPECT_FALSE(server::PasswordHash::Parse(text)) << text;
    // Refusal means a plain false: an exception out of VerifyPassword would fail this test too.
    EXPECT_FALSE(Crypto::VerifyPassword(text, "pw")) << text;
  }
}

TEST(HashMemoryTest, AKeepingThreadHashesInTheSameRegionAgain)
{
  std::uint8_t* first = nullptr;
  std::uint8_t* second = nullptr;
  server::HashMemory::Keep();
  ASSERT_EQ(server::HashMemory::Allocate(&first, 1 << 20), 0);
  std::uint8_t* nested = nullptr;
  // The first region is still in use here, so a second request must fail instead of handing the
  // same memory out twice.
  EXPECT_NE(server::HashMemory::Allocate(&nested, 1 << 20), 0) << "one hash at a time per thread";
  first[0] = 1;
  server::HashMemory::Free(first, 1 << 20);
  ASSERT_EQ(server::HashMemory::Allocate(&second, 1 << 20), 0);
  // Only the addresses are compared; the first region is not read again after its Free.
  EXPECT_EQ(second, first);
  server::HashMemory::Free(second, 1 << 20);
  // Both regions were handed back before this, so nothing in use loses its memory.
  server::HashMemory::Release();
  // Hashing goes on after the region went back.
  EXPECT_TRUE(Crypto::VerifyPassword(Crypto::HashPassword("pw", Crypto::PasswordCost::Minimum), "pw"));
}

}  // namespace
}  // namespace lumo::test
