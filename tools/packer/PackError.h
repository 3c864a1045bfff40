#pragma once
// The one failure of the packer: a source file that cannot be packed, or an output that
// cannot be written. The message starts with the file (and the line, when one is at fault),
// so an author can go straight to it: "data/tables/itemTemplate.xml, line 12: reason".
#include <filesystem>
#include <stdexcept>
#include <string>

namespace packer {

class PackError : public std::runtime_error {
public:
  explicit PackError(const std::string& message) : std::runtime_error(message) {}
  PackError(const std::filesystem::path& file, const std::string& reason);
  PackError(const std::filesystem::path& file, long line, const std::string& reason);
};

}  // namespace packer
