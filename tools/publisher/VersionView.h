#pragma once
// The older history screen: keeps, per platform, a history of the files published on a share
// folder and shows what changed since the last save. The history file is
// SearchPath/PLATFORM/PLATFORM (HistoryFile), the bundle build's checksum list
// SearchPath/PLATFORM/CRC, and Save also writes a four-field list SearchPath/PLATFORM/Version
// that nothing in the client reads. Plain C++ like NewVersionView: controls are fields and the
// `Add` button runs Save.
//
// Failures throw PublishError: an unreadable or malformed history or checksum list, and in Save
// a file whose stem the checksum list lacks (or lists twice), before anything is written.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content_formats/ChecksumList.h"
#include "tools/publisher/Button.h"
#include "tools/publisher/HashDictionary.h"
#include "tools/publisher/Label.h"

namespace publisher {

class VersionView {
public:
  static constexpr std::string_view kNothingNew = "-______________-";
  // Files below this size are left out of the platform's "Version" list.
  static constexpr std::int64_t kVersionListMinimumSize = 205824;

  VersionView();
  VersionView(const VersionView&) = delete;
  VersionView& operator=(const VersionView&) = delete;

  std::filesystem::path SearchPath;  // the share folder
  // The version number the new files are recorded with, divided by 100000 (e.g. 1900000 → 19).
  std::int32_t installedVersion = 1900000;
  int nowPlatform = 0;  // index of PlatformType
  Label nowText;
  Label newText;
  Label Info;
  Button Add;  // → Save; shown only when GetNewInfo found changes

  // Shows the history of platform `type` (hides Add, clears the texts, loads the history).
  void GetNowInfo(int type);
  void Load();
  // Scans the platform's share folder for files that differ from the history.
  void GetNewInfo();
  // Appends the changes to the history and writes the platform's "Version"; shows it again.
  void Save();

  const HashDictionary& NowHash() const { return nowHash_; }
  const HashDictionary& NewHash() const { return newHash_; }
  const std::vector<std::string>& AllVersion() const { return allVersion_; }

  std::filesystem::path PlatformFolder() const;
  const std::filesystem::path& LoadP() const { return LoadP_; }
  const std::filesystem::path& SaveP() const { return SaveP_; }
  const std::filesystem::path& SaveP2() const { return SaveP2_; }

private:
  std::string Summary(const std::string& title, const HashDictionary& files) const;
  std::vector<HashData> WithChecksums(const std::vector<HashData>& files) const;

  HashDictionary nowHash_;
  HashDictionary newHash_;
  std::vector<std::string> allVersion_;
  content::ChecksumList tempCRC_;
  std::filesystem::path SaveP_;
  std::filesystem::path SaveP2_;
  std::filesystem::path LoadP_;
};

}  // namespace publisher
