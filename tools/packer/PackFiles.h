#pragma once
// File reading and writing for the packer: whole files in and out, folders made as needed.
// Every failure throws PackError naming the file. Returned buffers are the caller's.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace packer {

class PackFiles {
public:
  static std::string ReadText(const std::filesystem::path& file);
  static std::vector<std::byte> ReadBytes(const std::filesystem::path& file);
  // Replaces the file; its folder is created first.
  static void Write(const std::filesystem::path& file, std::span<const std::byte> bytes);
  static void Write(const std::filesystem::path& file, std::string_view text);
  static void Copy(const std::filesystem::path& from, const std::filesystem::path& to);
  // Regular files directly in `folder`, sorted by name, so outputs do not depend on the
  // order the file system lists them in.
  static std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder);
  static std::vector<std::filesystem::path> FoldersIn(const std::filesystem::path& folder);
};

}  // namespace packer
