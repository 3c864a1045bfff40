/*
 * Checks that ContentKey accepts a libsodium signature, given as hex text, only for the signed
 * bytes and the matching public key. KeyPair makes a new pair, signs with the secret half and
 * hands the public half over as hex. The tests then change the message, the signature or the key
 * one at a time; Verify answers with false and Parse with an empty result.
 */
#include "content_formats/ContentKey.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>

#include "content_formats/HexText.h"

namespace content {

namespace {

// A key pair made here with libsodium, so the check is tested against the library itself.
struct KeyPair {
  KeyPair()
  {
    // libsodium has to be initialised before use. Later calls return 1, not 0, so each KeyPair can
    // call it and only a negative result is a failure.
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(publicKey.data(), secretKey.data());
  }
  std::string Sign(std::string_view message) const
  {
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    // The null pointer skips the length output, which is not needed as the signature has a fixed
    // size.
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secretKey.data());
    return HexText::Encode(signature);
  }
  ContentKey Key() const { return *ContentKey::Parse(HexText::Encode(publicKey)); }

  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
};

TEST(ContentKeyTest, ASignatureChecksOnlyForTheExactBytesAndItsKey)
{
  const KeyPair pair;
  const std::string list = "pet_a,2048,1900001,3735928559";
  const std::string signature = pair.Sign(list);

  EXPECT_TRUE(pair.Key().Verify(std::string_view(list), signature));
  // As an editor saves it, and in capitals: still the same signature.
  EXPECT_TRUE(pair.Key().Verify(std::string_view(list), signature + "\r\n"));
  std::string upper = signature;
  for (char& c : upper) {
    // toupper takes an int that must fit an unsigned char, hence the inner cast.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  EXPECT_TRUE(pair.Key().Verify(std::string_view(list), upper));

  EXPECT_FALSE(pair.Key().Verify(std::string_view(list + "\n"), signature)) << "one byte more";
  EXPECT_FALSE(pair.Key().Verify(std::string_view("pet_a,2048,1900001,3735928558"), signature));
  EXPECT_FALSE(KeyPair().Key().Verify(std::string_view(list), signature)) << "another key";
}

TEST(ContentKeyTest, TextsThatAreNoKeyOrNoSignatureAreRefused)
{
  const KeyPair pair;
  const std::string list = "a,1,1,0";
  const std::string signature = pair.Sign(list);
  // In turn: nothing, one byte short, one byte long, digits that are not hex, and a blank in the
  // middle. Line ends after the signature are tolerated, but a gap inside it is not.
  for (const std::string& bad : {std::string(), signature.substr(2), signature + "00", "zz" + signature.substr(2),
                                 signature.substr(0, 64) + " " + signature.substr(64)}) {
    EXPECT_FALSE(pair.Key().Verify(std::string_view(list), bad)) << bad;
  }
  const std::string key = HexText::Encode(pair.publicKey);
  EXPECT_TRUE(ContentKey::Parse(" " + key + "\n"));
  EXPECT_EQ(ContentKey::Parse(key)->ToHex(), key);
  // One digit short, one digit long, then the right length with a letter that is not hex.
  EXPECT_FALSE(ContentKey::Parse(key.substr(1)));
  EXPECT_FALSE(ContentKey::Parse(key + "0"));
  EXPECT_FALSE(ContentKey::Parse("g" + key.substr(1)));
  EXPECT_FALSE(ContentKey::Parse(""));
}

}  // namespace

}  // namespace content
