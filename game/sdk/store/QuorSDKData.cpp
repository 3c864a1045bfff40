#include "game/sdk/store/QuorSDKData.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "game/sdk/core/SDKConfig.h"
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
    base::Log::AddSecret(entry.pwd);
  }
}


// The Facebook replies are read with their members in reply order: the invite rewards
// keep the order the server lists them in.
using ordered = nlohmann::ordered_json;

ordered ParseReply(std::string_view text, std::string_view page)
{
  ordered reply;
  try {
    reply = ordered::parse(text);
  } catch (const ordered::exception& error) {
    throw std::invalid_argument(std::string(page) + " reply is not JSON: " + error.what());
  }
  if (!reply.is_object()) {
    throw std::invalid_argument(std::string(page) + " reply is not a JSON object");
  }
  return reply;
}

std::string TextOf(const ordered& value, std::string_view name)
{
  if (value.is_string()) {
    return value.get<std::string>();
  }
  if (value.is_number() || value.is_boolean()) {
    return value.dump();
  }
  throw std::invalid_argument("member " + std::string(name) + " is not a text or a number");
}

const ordered& Require(const ordered& object, std::string_view name)
{
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) {
    throw std::invalid_argument("reply lacks the member " + std::string(name));
  }
  return *it;
}

// The member, or nullptr when it is absent or null.
const ordered* Optional(const ordered& object, std::string_view name)
{
  auto it = object.find(name);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

int ParseInt(const std::string& text, std::string_view name)
{
  const std::optional<int> value = base::ParseDecimal<int>(text);
  if (!value) {
    throw std::invalid_argument("member " + std::string(name) + " is not a whole number: \"" + text + "\"");
  }
  return *value;
}

int IntOf(const ordered& value, std::string_view name)
{
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // A whole number written as 1.0 maps like 1; anything else is not a count.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max() ||
        number != static_cast<double>(static_cast<int>(number))) {
      throw std::invalid_argument("member " + std::string(name) + " is not a whole number");
    }
    return static_cast<int>(number);
  }
  return ParseInt(TextOf(value, name), name);
}

// Member-by-name mapping: an absent or null member leaves the field as it is.
void MapInt(const ordered& object, std::string_view name, int& field)
{
  if (const ordered* value = Optional(object, name)) {
    field = IntOf(*value, name);
  }
}

void MapText(const ordered& object, std::string_view name, std::string& field)
{
  if (const ordered* value = Optional(object, name)) {
    field = TextOf(*value, name);
  }
}

const ordered& RequireObject(const ordered& object, std::string_view name)
{
  const ordered& value = Require(object, name);
  if (!value.is_object()) {
    throw std::invalid_argument("member " + std::string(name) + " is not an object");
  }
  return value;
}

std::string ErrCodeText(const ordered& reply) { return TextOf(Require(reply, "errCode"), "errCode"); }

// The invite rewards of fbInviteData.invateData, in reply order; none when it is null.
std::vector<FBInviteData> ReadInvites(const ordered& inviteData)
{
  std::vector<FBInviteData> list;
  const ordered* rewards = Optional(inviteData, "invateData");
  if (rewards == nullptr || (rewards->is_array() && rewards->empty())) {
    // An empty keyed list may come as [] from servers that cannot tell the two apart.
    return list;
  }
  if (!rewards->is_object()) {
    throw std::invalid_argument("member invateData is not an object");
  }
  for (const auto& [id, value] : rewards->items()) {
    if (!value.is_object()) {
      throw std::invalid_argument("invite reward " + id + " is not an object");
    }
    FBInviteData invite;
    MapText(value, "tTitle", invite.tTitle);
    MapText(value, "tDesc", invite.tDesc);
    MapInt(value, "isGetReward", invite.isGetReward);
    invite.tId = id;
    list.push_back(std::move(invite));
  }
  return list;
}

// "1" raises both reminders, another value leaves them, none (or null) clears them.
void UpdateRewardReminder(QuorSDKData& data, const ordered& reply)
{
  const ordered* remind = Optional(reply, "isNeedRemindReward");
  if (remind == nullptr) {
    data.isNeedTipsGetReward = false;
    data.isShowFbReward = false;
  } else if ((remind->is_string() || remind->is_number()) && TextOf(*remind, "isNeedRemindReward") == "1") {
    data.isNeedTipsGetReward = true;
    data.isShowFbReward = true;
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
  // The configuration is loaded with the data, so a fresh data reads the settings again.
  SDKConfig::ResetInstance();
}

QuorSDKData::QuorSDKData()
{
  sdkBaseUrl = SDKConfig::Instance().sdkBaseUrl;
  SDKLog::Log("sdkBaseUrl = " + sdkBaseUrl);
}

void QuorSDKData::OnInit(std::string_view info)
{
  try {
    const json reply = json::parse(info);
    if (reply.at("errCode").get<double>() == 0) {
      appsflyerKey = reply.at("appFlyer").at("tAppFlyerKey").get<std::string>();
      base::Log::AddSecret(appsflyerKey);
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
  unreadHistory_.clear();
  if (info.empty()) {
    return;
  }
  AccountInfo::StoredList stored;
  try {
    stored = AccountInfo::ListFromJson(info);
  } catch (const std::invalid_argument& error) {
    SDKLog::LogError(std::string("read history account Error!,Clear!") + error.what());
    return;
  }
  std::vector<AccountInfo>& list = stored.entries;
  unreadHistory_ = std::move(stored.unread);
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

std::size_t QuorSDKData::EraseAccount(const std::string& accountId)
{
  const std::size_t read = std::erase_if(
      mRecentAccountInfoList, [&](const AccountInfo& entry) { return entry.accountId == accountId; });
  const std::size_t unread = std::erase_if(
      unreadHistory_, [&](const std::string& entry) { return AccountInfo::AccountIdOf(entry) == accountId; });
  return read + unread;
}

void QuorSDKData::WriteHistory(const AccountInfo& info)
{
  EraseAccount(info.accountId);
  mRecentAccountInfoList.insert(mRecentAccountInfoList.begin(), info);
  if (mRecentAccountInfoList.size() > kMaxHistory) {
    mRecentAccountInfoList.resize(kMaxHistory);
  }
  SaveHistory();
}

void QuorSDKData::DeleteHistory(const AccountInfo& info)
{
  if (EraseAccount(info.accountId) == 0) {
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
    text = AccountInfo::ListToJson(stored, unreadHistory_);
  } catch (const std::exception& error) {
    // A key file that cannot be made, or a name that is not UTF-8: nothing is written.
    SDKLog::LogError(std::string(" write history List to json error! Clear!") + error.what());
    return;
  }
  QuorPlayerPref::SetAccountInfo(text);
}

void QuorSDKData::LoadFBData(std::string_view json)
{
  const ordered reply = ParseReply(json, "FBInfo");
  if (ErrCodeText(reply) != "0") {
    return;
  }
  QuorFBData data;
  MapInt(reply, "tIsNeedShow", data.tIsNeedShow);
  MapText(reply, "tInviteMsg", data.tInviteMsg);
  if (const ordered* share = Optional(reply, "fbShowData")) {
    if (!share->is_object()) {
      throw std::invalid_argument("member fbShowData is not an object");
    }
    MapText(*share, "tShareUrl", data.fbShowData.tShareUrl);
    MapText(*share, "tPictureUrl", data.fbShowData.tPictureUrl);
    MapText(*share, "tMailRewardId", data.fbShowData.tMailRewardId);
    MapInt(*share, "tShareNum", data.fbShowData.tShareNum);
    MapInt(*share, "tIsGetReward", data.fbShowData.tIsGetReward);
  }
  const ordered& invite = RequireObject(reply, "fbInviteData");
  data.inviteNum = ParseInt(TextOf(Require(invite, "invateNum"), "invateNum"), "invateNum");
  data.tMaxInvateNum = ParseInt(TextOf(Require(invite, "tMaxInvateNum"), "tMaxInvateNum"), "tMaxInvateNum");
  data.fbInviteDataList = ReadInvites(invite);
  mQuorFBData = std::move(data);
}

void QuorSDKData::RefreshFBShareData(std::string_view json)
{
  const ordered reply = ParseReply(json, "FBShare");
  if (ErrCodeText(reply) == "0") {
    const int isGetReward = IntOf(Require(reply, "tIsGetReward"), "tIsGetReward");
    const int shareNum = ParseInt(TextOf(Require(reply, "tShareNum"), "tShareNum"), "tShareNum");
    mQuorFBData.fbShowData.tIsGetReward = isGetReward;
    mQuorFBData.fbShowData.tShareNum = shareNum;
  }
  UpdateRewardReminder(*this, reply);
}

void QuorSDKData::RereshFBInviteData(std::string_view json)
{
  const ordered reply = ParseReply(json, "FBInvite");
  mQuorFBData.fbInviteDataList.clear();
  const ordered& invite = RequireObject(reply, "fbInviteData");
  mQuorFBData.inviteNum = ParseInt(TextOf(Require(invite, "invateNum"), "invateNum"), "invateNum");
  if (ErrCodeText(reply) == "0") {
    mQuorFBData.fbInviteDataList = ReadInvites(invite);
  }
  UpdateRewardReminder(*this, reply);
}

}  // namespace QuorSDK
