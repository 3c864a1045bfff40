// The stored account history and the SDK start reply come from outside the code (an older
// client's preference, the SDK server): any text must give a history (possibly empty) and
// start fields, never a crash, and never more entries than the history keeps.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/store/AccountInfo.h"
#include "game/sdk/store/QuorPlayerPref.h"
#include "game/sdk/store/QuorSDKData.h"

namespace {

// Services on a folder of this process, made once and removed at exit.
struct Process {
  Process()
  {
    folder = std::filesystem::temp_directory_path() / ("quor-history-fuzz-" + std::to_string(::getpid()));
    auto folders = std::make_unique<engine::Folders>(folder / "assets", folder / "data", folder / "cache");
    folders->EnsureWritable();
    engine::Services::SetFolders(std::move(folders));
    engine::Services::SetSettings(std::make_unique<engine::BuildSettings>());
    engine::Services::SetPreferences(
        std::make_unique<engine::PreferenceStore>(folder / "data" / "prefs.sqlite"));
    base::Log::SetStandardError(false);
    QuorSDK::SDKLog::isLog = true;
  }
  ~Process()
  {
    engine::Services::Reset();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::filesystem::path folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static Process process;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto stored = QuorSDK::AccountInfo::ListFromJson(text);
    for (const QuorSDK::AccountInfo& info : stored.entries) {
      (void)info.IsNeedBind();
    }
    // Every entry not read goes back out as it came in.
    const auto again = QuorSDK::AccountInfo::ListFromJson(QuorSDK::AccountInfo::ListToJson({}, stored.unread));
    if (!again.entries.empty() || again.unread != stored.unread) {
      std::abort();
    }
  } catch (const std::invalid_argument&) {
  }
  (void)QuorSDK::AccountInfo::ParseShortDate(text);
  (void)base::Log::Mask(text);

  QuorSDK::QuorSDKData& sdk = QuorSDK::QuorSDKData::Instance();
  QuorSDK::QuorPlayerPref::SetAccountInfo(text);
  sdk.OnInit(text);
  sdk.ReadHistory(text);
  if (sdk.mRecentAccountInfoList.size() > 100000) {
    std::abort();
  }
  // Whatever was read saves and reads back to the same accounts.
  if (!sdk.mRecentAccountInfoList.empty()) {
    sdk.WriteHistory(sdk.mRecentAccountInfoList.front());
    const std::size_t kept = sdk.mRecentAccountInfoList.size();
    sdk.ReadHistory(QuorSDK::QuorPlayerPref::GetAccountInfo());
    if (kept > QuorSDK::QuorSDKData::kMaxHistory ||
        (sdk.mRecentAccountInfoList.size() != kept && !sdk.mRecentAccountInfoList.empty())) {
      std::abort();
    }
  }
  return 0;
}
