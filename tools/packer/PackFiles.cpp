/*
 * Lists folders and reads and writes whole files, reporting failures as PackError. ReadBytes and
 * Copy go through ReadText, and both Write overloads end in the text one, so binary mode and the
 * error checks live in one reader and one writer.
 */
#include "tools/packer/PackFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tools/packer/PackError.h"

namespace packer {

namespace {

// Looks at one level only and drops entries of the other kind.
std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder, bool wantFolders)
{
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    throw PackError(folder, "cannot list the folder: " + ec.message());
  }
  std::vector<std::filesystem::path> out;
  for (const auto& entry : it) {
    if (wantFolders ? entry.is_directory() : entry.is_regular_file()) {
      out.push_back(entry.path());
    }
  }
  // The directory iterator gives no fixed order; sorting makes output and the first reported fault
  // repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::string PackFiles::ReadText(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw PackError(file, "cannot open the file");
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw PackError(file, "cannot read the file");
  }
  return text;
}

std::vector<std::byte> PackFiles::ReadBytes(const std::filesystem::path& file)
{
  const std::string text = ReadText(file);
  std::vector<std::byte> bytes(text.size());
  std::transform(text.begin(), text.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
  return bytes;
}

void PackFiles::Write(const std::filesystem::path& file, std::span<const std::byte> bytes)
{
  Write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void PackFiles::Write(const std::filesystem::path& file, std::string_view text)
{
  std::error_code ec;
  // A bare file name has no parent to create.
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      throw PackError(file.parent_path(), "cannot create the folder: " + ec.message());
    }
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closed before the test, because the last buffered bytes may fail only here. A failed open also
  // shows in that test.
  out.close();
  if (!out) {
    throw PackError(file, "cannot write the file");
  }
}

void PackFiles::Copy(const std::filesystem::path& from, const std::filesystem::path& to)
{
  // The source is read in full before the target is opened, so an unopenable source leaves the old
  // target intact.
  Write(to, ReadText(from));
}

std::vector<std::filesystem::path> PackFiles::FilesIn(const std::filesystem::path& folder)
{
  return Entries(folder, false);
}

std::vector<std::filesystem::path> PackFiles::FoldersIn(const std::filesystem::path& folder)
{
  return Entries(folder, true);
}

}  // namespace packer
