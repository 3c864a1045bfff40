#include "game/sdk/store/AccountInfo.h"

#include <climits>
#include <ctime>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/DecimalText.h"
#include "game/sdk/core/SDKLog.h"

namespace QuorSDK {

namespace {

using nlohmann::ordered_json;

// The value of up to four decimal digits; none for anything else.
std::optional<int> Number(std::string_view text)
{
  if (text.empty() || text.size() > 4 || text[0] == '-') {
    return std::nullopt;
  }
  return base::ParseDecimal<int>(text);
}

const ordered_json& Member(const ordered_json& entry, const char* name, std::size_t index)
{
  const auto found = entry.find(name);
  if (found == entry.end()) {
    throw std::invalid_argument("history entry " + std::to_string(index) + " has no \"" + name + "\"");
  }
  return *found;
}

std::string Text(const ordered_json& entry, const char* name, std::size_t index)
{
  const ordered_json& value = Member(entry, name, index);
  if (value.is_null()) {
    return {};
  }
  if (!value.is_string()) {
    throw std::invalid_argument("history entry " + std::to_string(index) + ": \"" + name +
                                "\" is not a string");
  }
  return value.get<std::string>();
}

bool Flag(const ordered_json& entry, const char* name, std::size_t index)
{
  const ordered_json& value = Member(entry, name, index);
  if (!value.is_boolean()) {
    throw std::invalid_argument("history entry " + std::to_string(index) + ": \"" + name +
                                "\" is not a boolean");
  }
  return value.get<bool>();
}

}  // namespace

AccountInfo::AccountInfo(std::string id, std::string account, std::string password, bool bound, bool facebook)
    : accountName(std::move(account)),
      pwd(std::move(password)),
      isBind(bound),
      accountId(std::move(id)),
      time(ShortDate(Today())),
      isFacebookLogin(facebook)
{
}

std::chrono::year_month_day AccountInfo::Today()
{
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                     std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                     std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

std::string AccountInfo::ShortDate(std::chrono::year_month_day day)
{
  return std::to_string(static_cast<int>(day.year())) + "/" +
         std::to_string(static_cast<unsigned>(day.month())) + "/" +
         std::to_string(static_cast<unsigned>(day.day()));
}

std::optional<std::chrono::year_month_day> AccountInfo::ParseShortDate(std::string_view text)
{
  // Year first ("2026/12/23", "2026-12-23"), or month/day/year as older devices wrote it.
  const std::size_t first = text.find_first_of("/-");
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  const char separator = text[first];
  const std::size_t second = text.find(separator, first + 1);
  if (second == std::string_view::npos) {
    return std::nullopt;
  }
  const auto a = Number(text.substr(0, first));
  const auto b = Number(text.substr(first + 1, second - first - 1));
  const auto c = Number(text.substr(second + 1));
  if (!a || !b || !c) {
    return std::nullopt;
  }
  const bool yearFirst = first == 4;
  const int year = yearFirst ? *a : *c;
  const unsigned month = static_cast<unsigned>(yearFirst ? *b : *a);
  const unsigned day = static_cast<unsigned>(yearFirst ? *c : *b);
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  if (!date.ok() || (!yearFirst && text.size() - second - 1 != 4)) {
    return std::nullopt;
  }
  return date;
}

bool AccountInfo::IsNeedBind() const { return IsNeedBind(Today()); }

bool AccountInfo::IsNeedBind(std::chrono::year_month_day today) const
{
  const std::optional<std::chrono::year_month_day> date = ParseShortDate(time);
  if (!date) {
    return false;
  }
  SDKLog::Log("isNeedTips :" + ShortDate(*date) + " " + time);
  // Whole calendar days between the two dates, so that an entry of late December is
  // still reminded in early January.
  const long days = (std::chrono::sys_days(today) - std::chrono::sys_days(*date)).count();
  SDKLog::Log("last login day: " + std::to_string(days));
  return days == 3 || days == 7 || days == 15 || days == 30;
}

std::vector<AccountInfo> AccountInfo::ListFromJson(std::string_view text)
{
  const ordered_json list = ordered_json::parse(text, nullptr, false);
  if (list.is_discarded()) {
    throw std::invalid_argument("account history is not valid JSON");
  }
  if (!list.is_array()) {
    throw std::invalid_argument("account history is not a JSON array");
  }
  std::vector<AccountInfo> result;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ordered_json& entry = list[i];
    if (!entry.is_object()) {
      throw std::invalid_argument("history entry " + std::to_string(i) + " is not an object");
    }
    AccountInfo info;
    info.accountName = Text(entry, "accountName", i);
    info.pwd = Text(entry, "pwd", i);
    const ordered_json& stamp = Member(entry, "timestamp", i);
    if (!stamp.is_number_integer()) {
      throw std::invalid_argument("history entry " + std::to_string(i) + ": \"timestamp\" is not an integer");
    }
    const long long stampValue = stamp.get<long long>();
    if (stampValue < INT_MIN || stampValue > INT_MAX) {
      throw std::invalid_argument("history entry " + std::to_string(i) + ": \"timestamp\" is out of range");
    }
    info.timestamp = static_cast<int>(stampValue);
    info.isBind = Flag(entry, "isBind", i);
    info.accountId = Text(entry, "accountId", i);
    info.time = Text(entry, "time", i);
    info.isFacebookLogin = Flag(entry, "isFacebookLogin", i);
    result.push_back(std::move(info));
  }
  return result;
}

std::string AccountInfo::ListToJson(const std::vector<AccountInfo>& list)
{
  ordered_json array = ordered_json::array();
  for (const AccountInfo& info : list) {
    ordered_json entry;
    entry["accountName"] = info.accountName;
    entry["pwd"] = info.pwd;
    entry["timestamp"] = info.timestamp;
    entry["isBind"] = info.isBind;
    entry["accountId"] = info.accountId;
    entry["time"] = info.time;
    entry["isFacebookLogin"] = info.isFacebookLogin;
    array.push_back(std::move(entry));
  }
  // Throws nlohmann::json::type_error for text that is not UTF-8; the caller reports it.
  return array.dump();
}

}  // namespace QuorSDK
