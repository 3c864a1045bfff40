#pragma once
// MD5 digests (RFC 1321) of files and byte blocks, as 32 lower-case hex digits.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

class MD5 {
public:
  // Throws std::runtime_error when the file cannot be read.
  static std::string getMd5Hash(const std::filesystem::path& path);
  static std::string getMd5Hash(std::span<const std::uint8_t> data);
  // Whether the digest of the file equals `hash`, letters compared without case.
  static bool verifyMd5Hash(const std::filesystem::path& input, std::string_view hash);
};
