#pragma once
// The publishing screen: lays out a base version (the content shipped as a package, split into
// the bundles inside a small package and those it downloads on first run) or a new version (the
// bundles changed since the base) on the content share, and writes the "Version", "Update" and
// package lists the client reads. Plain C++: the controls are fields, the buttons are wired to
// the operations when the screen is made, and a front end fills the fields and presses them.
//
// The operations that a list entry cannot survive (the "Version" lists stay unwritten) write an
// error line to the log and return; ErrorCount tells a front end that one was written. Input
// that makes an operation meaningless (bad version text, missing build folder, a list naming a
// file outside the share, a file that cannot be read or copied) throws PublishError out of the
// pressed button before anything of that step is written. Copies and lists are written under a
// temporary name and renamed into place (AtomicFile). The screen refers to itself from its
// buttons, so it is neither copied nor moved.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/publisher/Button.h"
#include "tools/publisher/DropDown.h"
#include "tools/publisher/HashDictionary.h"
#include "tools/publisher/Label.h"
#include "tools/publisher/Panel.h"
#include "tools/publisher/SharePaths.h"
#include "tools/publisher/SigningKey.h"
#include "tools/publisher/TextInput.h"

namespace publisher {

class NewVersionView {
public:
  static constexpr std::string_view PACKAGERES = SharePaths::kPackageFolder;
  // A bundle below this size may ship inside the package...
  static constexpr std::int64_t kPackageBundleLimit = 256000;
  // ...while the package holds less than this (40 MiB) when the bundle comes up.
  static constexpr std::int64_t kPackageTotalLimit = 41943040;

  static constexpr std::string_view kOverwriteBaseQuestion =
      "基础版本已存在，是否将当前资源覆盖为新版本？";

  NewVersionView();
  NewVersionView(const NewVersionView&) = delete;
  NewVersionView& operator=(const NewVersionView&) = delete;

  // Controls.
  TextInput baseInput;  // the base version text, e.g. "1.9.0"
  TextInput newInput;   // the new version text
  TextInput pathInput;  // the share's root folder
  DropDown platDropDown;  // index of PlatformType
  Button createBaseBtn;   // → CreateBase
  Button newVersionBtn;   // → NewVersion
  Panel tipsPanel;        // the confirmation panel
  Label tipsText;
  Button tipsEnsure;  // → TipsEnsure
  Button tipsQuit;    // → TipsQuit

  // Confirmation panel.
  void ShowTips(std::string info, std::function<void()> ensureAction);
  // Hides the panel, then runs the remembered operation (once) if there is one.
  void TipsEnsure();
  // Hides the panel and forgets the operation: a quit confirmation runs nothing, now or later.
  void TipsQuit();
  bool HasPendingConfirmation() const { return static_cast<bool>(tipsEnsureAction_); }

  // Buttons. Both check the inputs and the build folder first and throw PublishError on bad ones.
  // CreateBase asks before overwriting an existing base folder, else runs CreateBaseVersion now;
  // NewVersion always asks, once it has checked that the base version was published (its
  // "Version" list is there; CreateNewVersion checks that too).
  void CreateBase();
  void NewVersion();

  // The operations the confirmation runs.
  void CreateBaseVersion();
  void CreateNewVersion();

  // Adds every bundle file directly in `root` to `dic`: MD5, size, and the version number of
  // baseInput (isBaseVersion) or newInput.
  void GetVersionInfo(const std::filesystem::path& root, HashDictionary& dic, bool isBaseVersion);
  // Reads the list root/"Version" into `dic` (a later entry replaces an earlier one). A missing
  // list writes an error line and leaves `dic` alone; an unreadable or malformed list, or one
  // naming a bundle outside the share, throws PublishError.
  void ReadVersionFile(const std::filesystem::path& root, HashDictionary& dic);
  // The list text of `dic`, every entry's CRC as held. Throws PublishError for a size a list
  // cannot carry (2 GiB or more).
  static std::string GetVersionString(const HashDictionary& dic);

  const HashDictionary& PackageHashDic() const { return packageHashDic_; }
  const HashDictionary& BaseHashDic() const { return baseHashDic_; }
  const HashDictionary& NewHashDic() const { return newHashDic_; }
  const HashDictionary& UpdateHashDic() const { return updateHashDic_; }

  // With a key, every list written from now on gets its detached signature beside it (list +
  // ".sig", over its exact bytes), and so do the share's table version file and the table
  // archive it names; without one, a
  // list written replaces its list and drops a signature left from before (it would not match).
  void UseSigningKey(SigningKey key) { signingKey_ = std::move(key); }

  // Error lines this screen has written since it was made.
  int ErrorCount() const { return errorCount_; }

  // The folders the current inputs name; throw PublishError on a bad version text or platform.
  SharePaths Paths() const;
  std::int32_t BaseVersionNumber() const;
  std::int32_t NewVersionNumber() const;

private:
  void WriteError(const std::string& text);
  void CheckBuildFolder() const;
  void CheckBasePublished() const;
  void CopyBundle(const std::filesystem::path& fromFolder, std::string_view name,
                  const std::filesystem::path& toFolder) const;
  // Steps 2.2 to 2.6 of a new version for one built bundle; false when the version must stop.
  bool DecideNewBundle(HashData& entry, const SharePaths& paths, std::int32_t newVersion,
                       std::vector<std::string>& dropped);
  void WriteList(const std::filesystem::path& file, const HashDictionary& dic) const;
  // Signs `file` with the key, or drops a stale signature beside it when there is none.
  void Sign(const std::filesystem::path& file) const;
  void SignTableVersion(const SharePaths& paths) const;

  std::function<void()> tipsEnsureAction_;
  std::optional<SigningKey> signingKey_;
  HashDictionary packageHashDic_;
  HashDictionary baseHashDic_;
  HashDictionary newHashDic_;
  HashDictionary updateHashDic_;
  int errorCount_ = 0;
};

}  // namespace publisher
