/*
 * Lays out base and new versions on the share and writes their lists. A button checks the inputs,
 * then the work runs at once or waits in tipsEnsureAction_ for the confirmation; it reads the
 * input fields afresh when it runs. A base splits the built bundles between the package and the
 * version folder and lists both. A new version loads the base's two lists, scans the build and
 * lets DecideNewBundle compare each bundle with its published copy, so that only new or changed
 * files are copied. Bundles are in place before the lists that name them are written.
 */
#include "tools/publisher/NewVersionView.h"

#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "base/Log.h"
#include "content_formats/EditorText.h"
#include "content_formats/FormatError.h"
#include "content_formats/VersionList.h"
#include "content_formats/VersionNumber.h"
#include "tools/publisher/AtomicFile.h"
#include "tools/publisher/Crc32.h"
#include "tools/publisher/Md5Digest.h"
#include "tools/publisher/PublishError.h"

namespace publisher {

namespace fs = std::filesystem;

namespace {

// Turns the parser's FormatError into the PublishError that callers of the buttons expect, quoting
// at most 60 characters of the text.
std::int32_t ParseVersionText(const std::string& text, std::string_view which)
{
  try {
    return content::VersionNumber::Parse(text);
  } catch (const content::FormatError& error) {
    throw PublishError("the " + std::string(which) + " version text \"" + text.substr(0, 60) +
                       "\" is not a version a.b.c (" + error.Reason() + ")");
  }
}

std::int64_t BundleSize(const fs::path& file)
{
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  // Tested before the limit, because file_size returns the largest possible number on failure and
  // would be reported as a bundle that is too large.
  if (error) {
    throw PublishError("cannot read the size of " + file.string() + ": " + error.message());
  }
  // The client reads list sizes as 32-bit numbers.
  if (size > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max())) {
    throw PublishError("the bundle " + file.string() + " is 2 GiB or larger, which a version list cannot carry");
  }
  return static_cast<std::int64_t>(size);
}

// A path that cannot be examined counts as missing, since the error is dropped and exists returns
// false.
bool Exists(const fs::path& file)
{
  std::error_code ignored;
  return fs::exists(file, ignored);
}

}  // namespace

NewVersionView::NewVersionView()
{
  // The order matters: the index of the chosen option is what PlatformFromIndex receives.
  platDropDown.options = {"Android", "IOS", "PC"};
  createBaseBtn.onClick = [this] { CreateBase(); };
  newVersionBtn.onClick = [this] { NewVersion(); };
  tipsEnsure.onClick = [this] { TipsEnsure(); };
  tipsQuit.onClick = [this] { TipsQuit(); };
}

// Only one operation can wait; showing the panel again replaces the one before it.
void NewVersionView::ShowTips(std::string info, std::function<void()> ensureAction)
{
  tipsText.text = std::move(info);
  tipsEnsureAction_ = std::move(ensureAction);
  tipsPanel.active = true;
}

void NewVersionView::TipsEnsure()
{
  tipsPanel.active = false;
  // Taken out first, so the operation runs once even if it shows the panel again.
  std::function<void()> action = std::move(tipsEnsureAction_);
  // A moved-from std::function may still hold something. Clearing it makes HasPendingConfirmation
  // false while the action runs, and doing so before the call keeps an operation that the action
  // itself puts up for confirmation.
  tipsEnsureAction_ = nullptr;
  if (action) {
    action();
  }
}

void NewVersionView::TipsQuit()
{
  tipsPanel.active = false;
  tipsEnsureAction_ = nullptr;
}

SharePaths NewVersionView::Paths() const
{
  if (pathInput.text.empty()) {
    throw PublishError("no share folder given");
  }
  return SharePaths(fs::path(pathInput.text), PlatformFromIndex(platDropDown.value));
}

std::int32_t NewVersionView::BaseVersionNumber() const { return ParseVersionText(baseInput.text, "base"); }

std::int32_t NewVersionView::NewVersionNumber() const
{
  const std::int32_t next = ParseVersionText(newInput.text, "new");
  // Publishing into the base's own folder, or behind it, would overwrite the lists that
  // clients of the base read; the client only walks versions after its own.
  if (next <= BaseVersionNumber()) {
    throw PublishError("the new version " + newInput.text + " (" + std::to_string(next) +
                       ") must be later than the base version " + baseInput.text + " (" +
                       std::to_string(BaseVersionNumber()) + ")");
  }
  return next;
}

// An error while looking at the path also counts as no folder, so the operation stops here.
void NewVersionView::CheckBuildFolder() const
{
  const fs::path build = Paths().BuildFolder();
  std::error_code ignored;
  if (!fs::is_directory(build, ignored)) {
    throw PublishError("the build folder " + build.string() + " does not exist");
  }
}

void NewVersionView::CheckBasePublished() const
{
  // Without the base's list every built bundle would count as new and the version, offered to
  // every client of the base, would name files that no client ever needed again.
  const std::int32_t base = BaseVersionNumber();
  const fs::path list = Paths().VersionFolder(base) / SharePaths::kVersionList;
  if (!Exists(list)) {
    throw PublishError("the base version " + baseInput.text + " (" + std::to_string(base) +
                       ") was never published: " + list.string() +
                       " is missing; lay the base version out first (lumo-publish base)");
  }
}

// The inputs and the build folder are checked before the question, so bad input throws instead of
// asking for a confirmation that could not succeed.
void NewVersionView::CreateBase()
{
  const fs::path baseFolder = Paths().VersionFolder(BaseVersionNumber());
  CheckBuildFolder();
  if (Exists(baseFolder)) {
    ShowTips(std::string(kOverwriteBaseQuestion), [this] { CreateBaseVersion(); });
    return;
  }
  // CreateBaseVersion creates only the package folder itself; the base folder is either made here
  // or was found above.
  AtomicFile::CreateFolder(baseFolder);
  CreateBaseVersion();
}

void NewVersionView::NewVersion()
{
  const SharePaths paths = Paths();
  // Called for its checks alone: it throws on a bad text or one not later than the base.
  // CreateNewVersion works the number out again.
  NewVersionNumber();
  CheckBuildFolder();
  CheckBasePublished();
  ShowTips(" 基础版本： " + baseInput.text + "\n最新版本：" + newInput.text + "\n平台：" +
               std::string(PlatformName(PlatformFromIndex(platDropDown.value))),
           [this] { CreateNewVersion(); });
}

void NewVersionView::WriteError(const std::string& text)
{
  ++errorCount_;
  base::Log::Error(text);
}

// Copies a bundle and its manifest under the same name; callers pass the name without its suffix,
// as BundleName returns it.
void NewVersionView::CopyBundle(const fs::path& fromFolder, std::string_view name, const fs::path& toFolder) const
{
  // The manifest first: a bundle file in place always has its manifest beside it.
  AtomicFile::Copy(SharePaths::ManifestFile(fromFolder, name), SharePaths::ManifestFile(toFolder, name));
  AtomicFile::Copy(SharePaths::BundleFile(fromFolder, name), SharePaths::BundleFile(toFolder, name));
}

// The signature covers the bytes of the finished file, so signing has to follow the write.
void NewVersionView::WriteList(const fs::path& file, const HashDictionary& dic) const
{
  AtomicFile::WriteText(file, GetVersionString(dic));
  Sign(file);
}

void NewVersionView::Sign(const fs::path& file) const
{
  if (signingKey_) {
    signingKey_->SignFile(file);
    return;
  }
  std::error_code error;
  const fs::path stale(content::ContentKey::SignatureName(file.string()));
  // remove returns true only when a file was really deleted, so the usual case of no old signature
  // logs nothing.
  if (fs::remove(stale, error)) {
    base::Log::Info("removed the signature " + stale.string() + ": the list was written without a key");
  }
}

void NewVersionView::SignTableVersion(const SharePaths& paths) const
{
  // The packer writes the table version file and the archive; they are signed with the lists
  // so that clients that check signatures accept the tables published with them.
  if (!signingKey_ || !Exists(paths.TableVersionFile())) {
    return;
  }
  signingKey_->SignFile(paths.TableVersionFile());
  // The archive's path depends on the text inside the version file, so that file is read to find
  // it. An archive that is not there is passed over.
  const fs::path archive =
      paths.TableArchive(content::WithoutEditorMarks(AtomicFile::ReadText(paths.TableVersionFile())));
  if (Exists(archive)) {
    signingKey_->SignFile(archive);
  }
}

// Adds to what `dic` already holds, so the callers clear it first. The version comes from the
// input field; in a new version it is provisional, and DecideNewBundle sets the final one.
void NewVersionView::GetVersionInfo(const fs::path& root, HashDictionary& dic, bool isBaseVersion)
{
  const std::int32_t version = isBaseVersion ? BaseVersionNumber() : NewVersionNumber();
  for (const fs::path& file : SharePaths::ListBundles(root)) {
    HashData entry;
    entry.name = SharePaths::BundleName(file);
    entry.size = BundleSize(file);
    entry.MD5 = Md5Digest::OfFile(file);
    entry.CRC = Crc32::OfFile(file);
    entry.version = version;
    dic.Put(std::move(entry));
  }
}

void NewVersionView::ReadVersionFile(const fs::path& root, HashDictionary& dic)
{
  const fs::path file = root / SharePaths::kVersionList;
  if (!Exists(file)) {
    WriteError("Version 文件不存在：" + file.string());
    return;
  }
  content::VersionList list;
  try {
    list = content::VersionList::Parse(AtomicFile::ReadText(file), file.string());
  } catch (const content::FormatError& error) {
    throw PublishError(std::string("cannot read the list: ") + error.what());
  }
  // All names are checked before the first entry is stored, so a refused list leaves `dic` as it
  // was.
  for (const content::UpdateData& item : list.Entries()) {
    SharePaths::CheckBundleName(item.name, file.string());
  }
  for (const content::UpdateData& item : list.Entries()) {
    // A list carries no MD5, so the field stays empty and DecideNewBundle has to hash the
    // published file to compare it.
    dic.Put(HashData{item.name, "", item.size, DataType::None, item.version, item.crc});
  }
}

std::string NewVersionView::GetVersionString(const HashDictionary& dic)
{
  content::VersionList list;
  for (const HashData& entry : dic.Entries()) {
    // Checked before the cast below, which would otherwise cut a 64-bit size to a wrong 32-bit
    // one. 2147483647 still passes, one more byte throws.
    if (entry.size < 0 || entry.size > std::numeric_limits<std::int32_t>::max()) {
      throw PublishError("the bundle " + entry.name + " has a size of " + std::to_string(entry.size) +
                         " bytes, which a version list cannot carry");
    }
    list.Put({entry.name, static_cast<std::int32_t>(entry.size), entry.version, entry.CRC});
  }
  return list.ToString();
}

// Fills the package in the order ListBundles returns the files, so that order decides which small
// bundles still fit. The rest go to the base folder, and each bundle lands in one of the two.
void NewVersionView::CreateBaseVersion()
{
  const SharePaths paths = Paths();
  const std::int32_t base = BaseVersionNumber();
  const fs::path baseFolder = paths.VersionFolder(base);
  const fs::path packageFolder = paths.PackageFolder(base);

  baseHashDic_.Clear();
  packageHashDic_.Clear();
  const std::vector<fs::path> bundles = SharePaths::ListBundles(paths.BuildFolder());
  AtomicFile::CreateFolder(packageFolder);

  std::int64_t packageTotal = 0;
  // With 41900000 bytes packed, a 200000-byte bundle still goes in and brings the total to
  // 42100000; from then on only names with "icon_l" do. A bundle of exactly 256000 bytes is
  // already too large.
  for (const fs::path& file : bundles) {
    const std::string name = SharePaths::BundleName(file);
    const std::int64_t size = BundleSize(file);
    // The total is tested before the bundle is added, so the package may end up to one small
    // bundle beyond the limit; icons always ship inside.
    const bool intoPackage = name.find("icon_l") != std::string::npos ||
                             (size < kPackageBundleLimit && name.find("CRC") == std::string::npos &&
                              packageTotal < kPackageTotalLimit);
    if (intoPackage) {
      CopyBundle(paths.BuildFolder(), name, packageFolder);
      // Icon bundles count towards the total as well, so many of them leave less room for other
      // small bundles.
      packageTotal += size;
    } else {
      CopyBundle(paths.BuildFolder(), name, baseFolder);
    }
  }

  // The scans must follow the copy loop, because they read the share's folders and not the build
  // folder.
  GetVersionInfo(packageFolder, packageHashDic_, true);
  GetVersionInfo(baseFolder, baseHashDic_, true);
  WriteList(baseFolder / SharePaths::kVersionList, baseHashDic_);
  WriteList(packageFolder / SharePaths::kVersionList, packageHashDic_);
  SignTableVersion(paths);
  base::Log::Info("base version " + std::to_string(base) + ": " + std::to_string(packageHashDic_.Size()) +
                    " bundles in the package, " + std::to_string(baseHashDic_.Size()) + " in " +
                    baseFolder.string());
}

// Looks for the published copy of a built bundle and compares digests. An equal digest keeps the
// old version number, so the entry goes on pointing at the folder that holds the file; otherwise
// the file is copied into the new version's folder. `entry` is changed in place, and names that
// must leave the list are added to `dropped`.
bool NewVersionView::DecideNewBundle(HashData& entry, const SharePaths& paths, std::int32_t newVersion,
                                     std::vector<std::string>& dropped)
{
  const HashData* base = baseHashDic_.Find(entry.name);
  const HashData* package = packageHashDic_.Find(entry.name);
  // Stays empty when no published copy is found, which makes the bundle count as changed below.
  std::optional<std::string> oldDigest;
  bool fromPackage = false;

  if (base != nullptr) {
    const fs::path published = SharePaths::BundleFile(paths.VersionFolder(base->version), entry.name);
    if (!Exists(published)) {
      // Without the published file nothing can say whether the bundle changed, and a list
      // pointing at it would send clients to a missing file: the version stops here.
      WriteError("旧版本资源不存在！请检查资源完整性！" + published.string());
      return false;
    }
    oldDigest = Md5Digest::OfFile(published);
  }
  // The entry will point at the base file when the base lists the bundle, so only the base
  // file can say it is unchanged; the package copy decides for package-only bundles.
  if (package != nullptr && base == nullptr) {
    // The package list is carried from version to version unchanged, so its entry may name an
    // older folder than the base's. The package folder there is tried first, then the version
    // folder itself, and the first copy found decides.
    const fs::path folder = paths.VersionFolder(package->version);
    for (const fs::path& copy : {SharePaths::BundleFile(folder / PACKAGERES, entry.name),
                                 SharePaths::BundleFile(folder, entry.name)}) {
      if (Exists(copy)) {
        oldDigest = Md5Digest::OfFile(copy);
        fromPackage = true;
        break;
      }
    }
  }

  if (oldDigest && *oldDigest == entry.MD5) {
    if (base != nullptr) {
      entry.version = base->version;
    } else if (fromPackage) {
      entry.version = package->version;
      // Only noted here, because the caller is still looping over the entries and a removal would
      // shift them.
      dropped.push_back(entry.name);
    }
  } else {
    CopyBundle(paths.BuildFolder(), entry.name, paths.VersionFolder(newVersion));
    entry.version = newVersion;
    // A name known to either list is a correction, even when its package copy was not found; a
    // name in neither is an addition.
    entry.type = (base != nullptr || package != nullptr) ? DataType::Correct : DataType::Add;
    // Stored after version and type are set, since the update list gets its own copy of the entry.
    updateHashDic_.Put(entry);
  }

  // Tests the folder the entry now points at, whichever branch chose it, so no entry is listed
  // without a file behind it.
  const fs::path folder = paths.VersionFolder(entry.version);
  const fs::path expected = SharePaths::BundleFile(folder, entry.name);
  if (!Exists(expected) && !Exists(SharePaths::BundleFile(folder / PACKAGERES, entry.name))) {
    WriteError(" 文件找不到 ，请检查资源完整 " + expected.string());
    return false;
  }
  return true;
}

// Works in a fixed order: load the base's lists, scan the build, decide and copy every bundle,
// then write the lists. The four dictionaries are cleared first, so a second run on the same
// screen starts without the entries of the first.
void NewVersionView::CreateNewVersion()
{
  const SharePaths paths = Paths();
  const std::int32_t base = BaseVersionNumber();
  const std::int32_t next = NewVersionNumber();
  const fs::path newFolder = paths.VersionFolder(next);
  // Checked again because the inputs or the share may have changed while the question was open.
  CheckBasePublished();

  packageHashDic_.Clear();
  baseHashDic_.Clear();
  newHashDic_.Clear();
  updateHashDic_.Clear();
  ReadVersionFile(paths.VersionFolder(base), baseHashDic_);
  // Without a package list this writes an error line and goes on with an empty dictionary; bundles
  // missing from the base list then count as additions.
  ReadVersionFile(paths.PackageFolder(base), packageHashDic_);
  GetVersionInfo(paths.BuildFolder(), newHashDic_, false);
  AtomicFile::CreateFolder(newFolder);

  std::vector<std::string> dropped;
  // The entries are edited through the reference, but their names stay the same, so the
  // dictionary's lookup by name remains right.
  for (HashData& entry : newHashDic_.Entries()) {
    if (!DecideNewBundle(entry, paths, next, dropped)) {
      // DecideNewBundle has already counted the error through WriteError; this line goes straight
      // to the log, so one failure counts once.
      base::Log::Error("version " + std::to_string(next) + " stopped: no list written");
      return;
    }
  }
  // Unchanged bundles that only the package ships are not part of the new version.
  for (const std::string& name : dropped) {
    newHashDic_.Remove(name);
  }

  // "Version" lists the bundles of the new version with the folder each one lies in; "Update"
  // holds only those copied in this run, all numbered `next`.
  WriteList(newFolder / SharePaths::kVersionList, newHashDic_);
  WriteList(newFolder / SharePaths::kUpdateList, updateHashDic_);
  const fs::path packageList = paths.PackageFolder(base) / SharePaths::kVersionList;
  AtomicFile::CreateFolder(paths.PackageFolder(next));
  if (Exists(packageList)) {
    // The list is copied as it is, so its entries keep their old version numbers and a later
    // version based on this one can still find the packaged files.
    AtomicFile::Copy(packageList, paths.PackageFolder(next) / SharePaths::kVersionList);
    // The copy is a new file in another folder and needs its own signature, or the removal of an
    // old one when there is no key.
    Sign(paths.PackageFolder(next) / SharePaths::kVersionList);
  }
  SignTableVersion(paths);
  base::Log::Info("new version " + std::to_string(next) + ": " + std::to_string(updateHashDic_.Size()) +
                    " bundles copied, " + std::to_string(newHashDic_.Size()) + " listed");
}

}  // namespace publisher
