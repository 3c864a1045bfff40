/*
 * Builds the message in the base class initialiser, so what() carries the place and the class
 * stores no file or line.
 */
#include "tools/packer/PackError.h"

namespace packer {

PackError::PackError(const std::filesystem::path& file, const std::string& reason)
    : std::runtime_error(file.string() + ": " + reason)
{
}

PackError::PackError(const std::filesystem::path& file, long line, const std::string& reason)
    : std::runtime_error(file.string() + ", line " + std::to_string(line) + ": " + reason)
{
}

}  // namespace packer
