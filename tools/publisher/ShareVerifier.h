#pragma once
// Checks a published version on the share against its lists, as a client would meet it: its
// "Version" list, its "Update" list and its package list (those present), every file they
// list (where the client fetches it: the folder its entry names; a package bundle also in
// that folder's package subfolder), each file's size and CRC-32 (an entry with CRC 0, from an
// older tool, is reported as unchecked), the table archive the table version file names, and
// with a public key the signature beside every list, the table version file and the archive.
// Each fault is one Problem naming the file; a missing "Version" list is one too. Reads only;
// never throws for what it finds (PublishError only for a bad version text).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content_formats/ContentKey.h"
#include "content_formats/VersionList.h"
#include "tools/publisher/SharePaths.h"

namespace publisher {

class ShareVerifier {
public:
  struct Problem {
    std::filesystem::path file;
    std::string reason;
  };

  ShareVerifier(SharePaths paths, std::optional<content::ContentKey> key);

  void Verify(std::int32_t version);

  const std::vector<Problem>& Problems() const { return problems_; }
  // Lines for the operator that are not faults (unchecked CRCs, signatures not checked).
  const std::vector<std::string>& Notes() const { return notes_; }
  int CheckedFiles() const { return checkedFiles_; }

private:
  enum class ListKind { Version, Update, Package };

  // The list, or none (with a Problem when `required` or when it does not read).
  std::optional<content::VersionList> ReadList(const std::filesystem::path& file, bool required);
  void CheckSignature(const std::filesystem::path& file);
  void CheckEntries(const content::VersionList& list, const std::filesystem::path& listFile, ListKind kind,
                    std::int32_t version);
  void CheckFile(const std::filesystem::path& file, const content::UpdateData& entry);
  void CheckTables();
  void Fail(const std::filesystem::path& file, std::string reason);

  SharePaths paths_;
  std::optional<content::ContentKey> key_;
  std::vector<Problem> problems_;
  std::vector<std::string> notes_;
  int checkedFiles_ = 0;
  int uncheckedCrcs_ = 0;
};

}  // namespace publisher
