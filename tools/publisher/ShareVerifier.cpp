/*
 * Walks a published version from its lists to the files they name and collects faults instead of
 * stopping at the first. Verify reads up to three lists; for each one that parses, CheckEntries
 * works out where an entry's file lies and CheckFile compares it with the entry. The table files
 * are checked last. Problems, notes and counters are members that Verify adds to and does not
 * clear, so use one object for one version.
 */
#include "tools/publisher/ShareVerifier.h"

#include <system_error>

#include "content_formats/EditorText.h"
#include "content_formats/FormatError.h"
#include "tools/publisher/AtomicFile.h"
#include "tools/publisher/Crc32.h"
#include "tools/publisher/PublishError.h"

namespace publisher {

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& file)
{
  std::error_code ignored;
  return fs::is_regular_file(file, ignored);
}

}  // namespace

ShareVerifier::ShareVerifier(SharePaths paths, std::optional<content::ContentKey> key)
    : paths_(std::move(paths)), key_(std::move(key))
{
}

void ShareVerifier::Fail(const fs::path& file, std::string reason)
{
  problems_.push_back({file, std::move(reason)});
}

void ShareVerifier::Verify(std::int32_t version)
{
  const fs::path folder = paths_.VersionFolder(version);
  const fs::path versionList = folder / SharePaths::kVersionList;
  if (const auto list = ReadList(versionList, true)) {
    CheckEntries(*list, versionList, ListKind::Version, version);
  }
  const fs::path updateList = folder / SharePaths::kUpdateList;
  // An absent Update or package list is no fault and leaves no note.
  if (const auto list = ReadList(updateList, false)) {
    CheckEntries(*list, updateList, ListKind::Update, version);
  }
  const fs::path packageList = paths_.PackageFolder(version) / SharePaths::kVersionList;
  if (const auto list = ReadList(packageList, false)) {
    CheckEntries(*list, packageList, ListKind::Package, version);
  }
  CheckTables();
  if (uncheckedCrcs_ > 0) {
    notes_.push_back(std::to_string(uncheckedCrcs_) +
                     " entries carry CRC 0 (written by an older tool): their content was not checked");
  }
  if (!key_) {
    notes_.push_back("no public key given: signatures were not checked");
  }
}

std::optional<content::VersionList> ShareVerifier::ReadList(const fs::path& file, bool required)
{
  if (!IsFile(file)) {
    if (required) {
      Fail(file, "the list is missing");
    }
    return std::nullopt;
  }
  // The signature is checked before parsing and does not stop it, so one list can give both a
  // signature fault and a format fault.
  CheckSignature(file);
  try {
    return content::VersionList::Parse(AtomicFile::ReadText(file), file.string());
  } catch (const content::FormatError& error) {
    Fail(file, std::string("the list does not read: ") + error.what());
  } catch (const PublishError& error) {
    Fail(file, error.what());
  }
  return std::nullopt;
}

void ShareVerifier::CheckSignature(const fs::path& file)
{
  if (!key_) {
    return;
  }
  const fs::path signature(content::ContentKey::SignatureName(file.string()));
  if (!IsFile(signature)) {
    Fail(signature, "the signature is missing");
    return;
  }
  try {
    if (!key_->Verify(AtomicFile::ReadText(file), AtomicFile::ReadText(signature))) {
      Fail(signature, "the signature does not match " + file.filename().string() + " with this public key");
    }
  } catch (const PublishError& error) {
    Fail(signature, error.what());
  }
}

void ShareVerifier::CheckEntries(const content::VersionList& list, const fs::path& listFile, ListKind kind,
                                 std::int32_t version)
{
  for (const content::UpdateData& entry : list.Entries()) {
    try {
      // Must come before any path is built: BundleFile throws for the same names, and outside this
      // try that would end the whole check instead of one entry.
      SharePaths::CheckBundleName(entry.name, listFile.string());
    } catch (const PublishError& error) {
      Fail(listFile, error.what());
      continue;
    }
    // When version 7 is verified, an Update entry at version 6 is a fault; its file is still
    // checked below, in the folder of 6.
    if (kind == ListKind::Update && entry.version != version) {
      Fail(listFile, entry.name + " is listed at version " + std::to_string(entry.version) +
                         ", but an update list names only the bundles copied into " + std::to_string(version));
    }
    // Where the client fetches it; a package bundle lies where the tool keeps it, in the
    // package subfolder of its version (or, from older tools, in the version folder itself).
    const fs::path folder = paths_.VersionFolder(entry.version);
    fs::path file = SharePaths::BundleFile(folder, entry.name);
    if (kind == ListKind::Package) {
      const fs::path packaged = SharePaths::BundleFile(folder / SharePaths::kPackageFolder, entry.name);
      // The package subfolder wins when it holds the bundle. It is also chosen when neither place
      // does, so that the missing-file fault names the usual place; only a bundle found just in
      // the version folder keeps the first path.
      if (IsFile(packaged) || !IsFile(file)) {
        file = packaged;
      }
    }
    CheckFile(file, entry);
  }
}

void ShareVerifier::CheckFile(const fs::path& file, const content::UpdateData& entry)
{
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error || !IsFile(file)) {
    Fail(file, "the file of " + entry.name + " is missing");
    return;
  }
  // Counted per entry, not per distinct file: a bundle that both Version and Update list at the
  // same version counts twice.
  ++checkedFiles_;
  // A wrong size already proves a difference, so the CRC is not computed and the entry yields one
  // fault, not two.
  if (size != static_cast<std::uintmax_t>(entry.size)) {
    Fail(file, "the list says " + std::to_string(entry.size) + " bytes, the file has " + std::to_string(size));
    return;
  }
  if (entry.crc == 0) {
    ++uncheckedCrcs_;
    return;
  }
  try {
    const std::uint32_t crc = Crc32::OfFile(file);
    if (crc != entry.crc) {
      Fail(file, "the list says CRC " + std::to_string(entry.crc) + ", the file has " + std::to_string(crc));
    }
  } catch (const PublishError& failure) {
    Fail(file, failure.what());
  }
}

void ShareVerifier::CheckTables()
{
  const fs::path file = paths_.TableVersionFile();
  if (!IsFile(file)) {
    notes_.push_back("no table version file " + file.string());
    return;
  }
  CheckSignature(file);
  try {
    const std::string id(content::WithoutEditorMarks(AtomicFile::ReadText(file)));
    // TableArchive throws for an id that is not a plain file name, such as an empty one; the
    // handler below then reports the version file.
    if (!IsFile(paths_.TableArchive(id))) {
      Fail(paths_.TableArchive(id), "the table archive that " + file.filename().string() + " names is missing");
      return;
    }
    CheckSignature(paths_.TableArchive(id));
  } catch (const PublishError& error) {
    Fail(file, error.what());
  }
}

}  // namespace publisher
