/*
 * Compares the files in a platform's share folder with the records in its history file and appends
 * the differences to that history. GetNowInfo comes first: it picks the platform, sets the paths
 * Save writes to and loads the recorded files into nowHash_. GetNewInfo then fills newHash_ with
 * the files whose MD5 differs or which have no record. Save joins both sets, adds the checksums,
 * writes the files and ends in GetNowInfo again, so the screen starts over from what is on disk.
 */
#include "tools/publisher/VersionView.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "content_formats/FormatError.h"
#include "content_formats/VersionList.h"
#include "tools/publisher/AtomicFile.h"
#include "tools/publisher/HistoryFile.h"
#include "tools/publisher/Md5Digest.h"
#include "tools/publisher/PlatformType.h"
#include "tools/publisher/PublishError.h"
#include "tools/publisher/SharePaths.h"

namespace publisher {

namespace fs = std::filesystem;

namespace {

// Takes the text after the last dot, case kept: "a.b.xml" gives "xml", while a name without a dot
// or ending in one gives an empty string.
std::string Extension(std::string_view name)
{
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

// Decides more than the count in Summary: WithChecksums leaves tables out, so they need no
// checksum entry and reach neither output file.
bool IsTable(std::string_view name)
{
  return Extension(name) == "xml" || content::ChecksumList::Stem(name) == "Xml";
}

std::string JoinNames(const HashDictionary& files)
{
  std::string text;
  for (const HashData& entry : files.Entries()) {
    text += entry.name + '\n';
  }
  return text;
}

}  // namespace

// The handler holds this object's address, so a copied or moved view would call Save on the wrong
// object; the class is therefore not copyable.
VersionView::VersionView() { Add.onClick = [this] { Save(); }; }

fs::path VersionView::PlatformFolder() const
{
  return SearchPath / std::string(PlatformName(PlatformFromIndex(nowPlatform)));
}

void VersionView::GetNowInfo(int type)
{
  Add.active = false;
  nowText.text.clear();
  newText.text.clear();
  Info.text.clear();
  // Must be set before PlatformFolder is called below, which builds its path from it.
  nowPlatform = type;
  nowHash_.Clear();
  newHash_.Clear();
  allVersion_.clear();
  const std::string platform(PlatformName(PlatformFromIndex(type)));
  LoadP_ = PlatformFolder() / platform;
  SaveP_ = LoadP_;
  SaveP2_ = PlatformFolder() / SharePaths::kVersionList;
  std::error_code ignored;
  // Without a history file nowHash_ stays empty, and the next scan marks each file it lists as
  // Add.
  if (fs::exists(LoadP_, ignored)) {
    Load();
  }
}

void VersionView::Load()
{
  const std::string text = AtomicFile::ReadText(LoadP_);
  // The lines are kept because Save rewrites the whole file from them, with its own two at the
  // end.
  allVersion_ = HistoryFile::SplitLines(text);
  nowHash_.Clear();
  for (HashData& entry : HistoryFile::ParseMerged(text)) {
    nowHash_.Put(std::move(entry));
  }
  nowText.text = JoinNames(nowHash_);
  Info.text = Summary("当前版本", nowHash_);
}

std::string VersionView::Summary(const std::string& title, const HashDictionary& files) const
{
  std::int64_t totalSize = 0;
  int tables = 0;
  int bundles = 0;
  for (const HashData& entry : files.Entries()) {
    totalSize += entry.size;
    tables += IsTable(entry.name) ? 1 : 0;
    bundles += Extension(entry.name) == "assetpk" ? 1 : 0;
  }
  char megabytes[32];
  // Bytes to megabytes with two decimals: 1572864 gives "1.50". Even the largest int64 size needs
  // only 13 digits before the point, so 32 bytes are enough.
  std::snprintf(megabytes, sizeof megabytes, "%.2f", static_cast<double>(totalSize) / (1024.0 * 1024.0));
  return title + " 文件总数:" + std::to_string(files.Size()) + " 总大小:" + megabytes + "MB 表格文件:" +
         std::to_string(tables) + " 资源文件:" + std::to_string(bundles);
}

// Looks only at files now in the folder. A recorded file that has gone is not reported, and its
// record stays in the merged set.
void VersionView::GetNewInfo()
{
  newHash_.Clear();
  const fs::path folder = PlatformFolder();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    throw PublishError("the share folder " + folder.string() + " does not exist");
  }
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Requiring a dot keeps out the checksum list CRC, which lies in the same folder.
    const bool listed = name.find('.') != std::string::npos && name.find("Xml") == std::string::npos &&
                        !name.ends_with(AtomicFile::kTemporarySuffix);
    if (listed && it->is_regular_file(error)) {
      files.push_back(it->path());
    }
  }
  // A listing that broke off must not pass for a complete one.
  if (error) {
    throw PublishError("cannot list the folder " + folder.string() + ": " + error.message());
  }
  // Directory order is unspecified; sorting makes each scan process the files in the same order.
  std::sort(files.begin(), files.end());

  for (const fs::path& file : files) {
    HashData entry;
    entry.name = file.filename().string();
    entry.MD5 = Md5Digest::OfFile(file);
    const HashData* known = nowHash_.Find(entry.name);
    if (known != nullptr && known->MD5 == entry.MD5) {
      continue;
    }
    entry.size = static_cast<std::int64_t>(fs::file_size(file));
    entry.type = known != nullptr ? DataType::Correct : DataType::Add;
    // Integer division drops the remainder: 1987654 gives 19.
    entry.version = installedVersion / 100000;
    newHash_.Put(std::move(entry));
  }

  if (newHash_.Empty()) {
    newText.text = std::string(kNothingNew);
    return;
  }
  Add.active = true;
  newText.text = JoinNames(newHash_);
  Info.text += (Info.text.empty() ? "" : "\n") + std::string("<color=green>") + Summary("最新版本", newHash_) +
               "</color>";
}

// Reads tempCRC_, so Save must parse the checksum list first. One missing entry throws and no
// partial result is returned.
std::vector<HashData> VersionView::WithChecksums(const std::vector<HashData>& files) const
{
  std::vector<HashData> records;
  for (const HashData& entry : files) {
    if (IsTable(entry.name)) {
      continue;
    }
    const std::optional<std::uint32_t> crc = tempCRC_.Find(entry.name);
    if (!crc) {
      throw PublishError("the checksum list " + (PlatformFolder() / "CRC").string() + " has no entry for " +
                         std::string(content::ChecksumList::Stem(entry.name)) + "; nothing saved");
    }
    HashData record = entry;
    record.CRC = *crc;
    records.push_back(std::move(record));
  }
  return records;
}

void VersionView::Save()
{
  const fs::path crcFile = PlatformFolder() / "CRC";
  try {
    tempCRC_ = content::ChecksumList::Parse(AtomicFile::ReadText(crcFile));
  } catch (const content::FormatError& formatError) {
    throw PublishError(crcFile.string() + ": " + formatError.what() + "; nothing saved");
  }
  // Merging into a copy leaves nowHash_ as loaded if a checksum turns out to be missing.
  HashDictionary merged = nowHash_;
  for (const HashData& entry : newHash_.Entries()) {
    merged.Put(entry);
  }
  // Every record is checked before anything is written.
  const std::vector<HashData> newRecords = WithChecksums(newHash_.Entries());
  const std::vector<HashData> mergedRecords = WithChecksums(merged.Entries());

  content::VersionList versionList;
  for (const HashData& record : mergedRecords) {
    if (record.size >= kVersionListMinimumSize &&
        content::ChecksumList::Stem(record.name).find("Icon_l") == std::string_view::npos) {
      // The size is stored in whole KiB, rounded down: the minimum of 205824 bytes gives 201.
      versionList.Put({record.name, static_cast<std::int32_t>(record.size / 1024), record.version, record.CRC});
    }
  }

  // Each save adds two lines: the changes first, then the full merged set.
  allVersion_.push_back(HistoryFile::FormatLine(newRecords));
  allVersion_.push_back(HistoryFile::FormatLine(mergedRecords));
  AtomicFile::WriteText(SaveP_, HistoryFile::FormatFile(allVersion_));
  AtomicFile::WriteText(SaveP2_, versionList.ToString());
  // Reloading also clears newHash_ and turns Add off until another scan finds changes.
  GetNowInfo(nowPlatform);
}

}  // namespace publisher
