#include "game/sdk/store/QuorSDKData.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/store/QuorPlayerPref.h"
#include "game/sdk/store/QuorSecretBox.h"

namespace QuorSDK {

namespace {

using nlohmann::json;

// A member that may come as a string or a number: its text.
std::string AsText(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Only a bound password account holds a real password; guest and Facebook entries hold
// the locked field's placeholder, which as a log secret would mask every "0000" in the log.
void LearnPassword(const AccountInfo& entry)
{
  if (entry.isBind && !entry.isFacebookLogin) {
    engine::Log::AddSecret(entry.pwd);
  }
}

}  // namespace

std::unique_ptr<QuorSDKData>& QuorSDKData::Slot()
{
  static std::unique_ptr<QuorSDKData> instance;
  return instance;
}

QuorSDKData& QuorSDKData::Instance()
{
  std::unique_ptr<QuorSDKData>& slot = Slot();
  if (!slot) {
    slot.reset(new QuorSDKData());
  }
  return *slot;
}

void QuorSDKData::ResetInstance()
{
  Slot().reset();
  loginUrl.clear();
}

QuorSDKData::QuorSDKData()
{
  if (engine::Services::Installed()) {
    sdkBaseUrl = engine::Services::Settings().GetString(kSdkBaseUrlSetting);
  }
  SDKLog::Log("sdkBaseUrl = " + sdkBaseUrl);
}

void QuorSDKData::OnInit(std::string_view info)
{
  try {
    const json reply = json::parse(info);
    if (reply.at("errCode").get<double>() == 0) {
      appsflyerKey = reply.at("appFlyer").at("tAppFlyerKey").get<std::string>();
      engine::Log::AddSecret(appsflyerKey);
      appsflyerId = reply.at("appFlyer").at("tAppFlyerId").get<std::string>();
      bugReportUrl = reply.at("bugReportUrl").get<std::string>();
      tUpdateUrl = reply.at("tUpdateUrl").get<std::string>();
      tIsForceUpdate = AsText(reply.at("tIsForceUpdate")) == "1";
      tIsNeedUpdate = AsText(reply.at("tIsNeedUpdate")) == "1";
      tUpdateTitle = reply.at("tUpdateTitle").get<std::string>();
      tUpdateDesc = reply.at("tUpdateDesc").get<std::string>();
      tPacketInfo = AsText(reply.at("tPacketInfo"));
    }
  } catch (const json::exception& error) {
    // What was set before the failing member stays.
    SDKLog::LogError(std::string("QuorSDKData OnInit failed: ") + error.what());
  }
  ReadHistory(QuorPlayerPref::GetAccountInfo());
}

void QuorSDKData::ReadHistory(std::string_view info)
{
  mRecentAccountInfoList.clear();
  if (info.empty()) {
    return;
  }
  std::vector<AccountInfo> list;
  try {
    list = AccountInfo::ListFromJson(info);
  } catch (const std::invalid_argument& error) {
    SDKLog::LogError(std::string("read history account Error!,Clear!") + error.what());
    return;
  }
  const QuorSecretBox box = QuorSecretBox::ForPersistentData();
  for (AccountInfo& entry : list) {
    if (QuorSecretBox::IsSealed(entry.pwd)) {
      std::optional<std::string> plain;
      try {
        plain = box.Open(entry.pwd);
      } catch (const std::runtime_error& error) {
        // No key file can be made (a read-only folder): the history still lists the accounts.
        SDKLog::LogError(std::string("history key unavailable: ") + error.what());
      }
      if (!plain) {
        // Sealed under a key this installation no longer has: the player types it again.
        SDKLog::LogWarning("history password of account " + entry.accountId + " cannot be opened");
      }
      entry.pwd = plain.value_or("");
    }
    LearnPassword(entry);
  }
  mRecentAccountInfoList = std::move(list);
}

void QuorSDKData::WriteHistory(const AccountInfo& info)
{
  std::erase_if(mRecentAccountInfoList,
                [&](const AccountInfo& entry) { return entry.accountId == info.accountId; });
  mRecentAccountInfoList.insert(mRecentAccountInfoList.begin(), info);
  if (mRecentAccountInfoList.size() > kMaxHistory) {
    mRecentAccountInfoList.resize(kMaxHistory);
  }
  SaveHistory();
}

void QuorSDKData::DeleteHistory(const AccountInfo& info)
{
  const std::size_t removed = std::erase_if(
      mRecentAccountInfoList, [&](const AccountInfo& entry) { return entry.accountId == info.accountId; });
  if (removed == 0) {
    SDKLog::LogError("remove failed");
    return;
  }
  SaveHistory();
}

void QuorSDKData::SaveHistory()
{
  std::string text;
  try {
    const QuorSecretBox box = QuorSecretBox::ForPersistentData();
    std::vector<AccountInfo> stored = mRecentAccountInfoList;
    for (AccountInfo& entry : stored) {
      LearnPassword(entry);
      entry.pwd = box.Seal(entry.pwd);
    }
    text = AccountInfo::ListToJson(stored);
  } catch (const std::exception& error) {
    // A key file that cannot be made, or a name that is not UTF-8: nothing is written.
    SDKLog::LogError(std::string(" write history List to json error! Clear!") + error.what());
    return;
  }
  QuorPlayerPref::SetAccountInfo(text);
}

}  // namespace QuorSDK
