#pragma once
// A stored password hash in the PHC string form that libsodium also writes and reads:
// "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$<hash>", salt and hash in base64 without
// padding ("$argon2i$" for the Argon2i hashes older libsodium versions made). Parse reads
// version 19 with one lane within sane bounds (salt 8 to 64 bytes, hash 16 to 64, memory
// 8 KiB to 1 GiB, 1 to 100 passes) and returns none for anything else, never throwing: the
// text comes from the database, and a damaged row must not cost a gigabyte or a crash.
// Plain data.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct PasswordHash {
  bool argon2i = false;  // Argon2i instead of Argon2id
  std::uint32_t memoryKiB = 0;
  std::uint32_t passes = 0;
  std::vector<unsigned char> salt;
  std::vector<unsigned char> hash;

  static std::optional<PasswordHash> Parse(std::string_view text);
  std::string Text() const;
};

}  // namespace server
