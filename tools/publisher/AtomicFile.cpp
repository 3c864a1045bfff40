/*
 * Copies and writes files by filling a temporary neighbour and renaming it over the target. Copy
 * and WriteText both derive the temporary name from the target, remove the temporary file if a
 * step fails, and finish in MoveIntoPlace. ReadText and CreateFolder stand apart and work on the
 * given path directly.
 */
#include "tools/publisher/AtomicFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "tools/publisher/PublishError.h"

namespace publisher {

namespace fs = std::filesystem;

namespace {

fs::path TemporaryName(const fs::path& target)
{
  fs::path temporary = target;
  // += extends the file name itself, where /= would add a path level. The temporary file thus lies
  // in the target's folder, on the same file system, which a rename needs.
  temporary += AtomicFile::kTemporarySuffix;
  return temporary;
}

void RemoveQuietly(const fs::path& file)
{
  // The error_code overload does not throw on a file system error, so the failure that led here is
  // the one reported.
  std::error_code ignored;
  fs::remove(file, ignored);
}

void MoveIntoPlace(const fs::path& temporary, const fs::path& target)
{
  std::error_code error;
  fs::rename(temporary, target, error);
  if (error) {
    RemoveQuietly(temporary);
    throw PublishError("cannot put " + target.string() + " in place: " + error.message());
  }
}

}  // namespace

void AtomicFile::Copy(const fs::path& from, const fs::path& to)
{
  const fs::path temporary = TemporaryName(to);
  std::error_code error;
  // overwrite_existing lets a temporary file left by an interrupted run be replaced instead of
  // blocking this copy.
  fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
  if (error) {
    RemoveQuietly(temporary);
    throw PublishError("cannot copy " + from.string() + " to " + to.string() + ": " + error.message());
  }
  MoveIntoPlace(temporary, to);
}

void AtomicFile::WriteText(const fs::path& to, std::string_view text)
{
  const fs::path temporary = TemporaryName(to);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffered bytes, so a full disk may show only now. The one test after it
    // covers opening, writing and closing, and it must come before the rename.
    out.close();
    if (!out) {
      RemoveQuietly(temporary);
      throw PublishError("cannot write " + to.string());
    }
  }
  MoveIntoPlace(temporary, to);
}

std::string AtomicFile::ReadText(const fs::path& from)
{
  std::error_code ignored;
  // On some platforms a folder opens as a stream without an error, so it is caught first. If the
  // query itself fails, opening the file decides.
  if (fs::is_directory(from, ignored)) {
    throw PublishError("cannot read " + from.string() + ": it is a folder");
  }
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    throw PublishError("cannot open " + from.string());
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    throw PublishError("cannot read " + from.string());
  }
  return text;
}

void AtomicFile::CreateFolder(const fs::path& folder)
{
  std::error_code error;
  fs::create_directories(folder, error);
  // The error is tested and not the return value, which is false when the folder already exists.
  if (error) {
    throw PublishError("cannot create the folder " + folder.string() + ": " + error.message());
  }
}

}  // namespace publisher
