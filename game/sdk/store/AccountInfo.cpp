/*
 * Converts the account history between its JSON text and AccountInfo values, and works out from an
 * entry's date whether a bind reminder is due. ListFromJson hands each array element to ReadEntry,
 * whose helpers throw std::invalid_argument on a bad member; the loop catches it and keeps the
 * element's text in the unread list. ListToJson appends those texts after the readable entries.
 * Dates are stored as text: ShortDate writes them, ParseShortDate reads them, and IsNeedBind
 * compares the result with today.
 */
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
  // Four digits hold values up to 9999, and without a minus sign the later casts to unsigned month
  // and day cannot wrap.
  if (text.empty() || text.size() > 4 || text[0] == '-') {
    return std::nullopt;
  }
  return base::ParseDecimal<int>(text);
}

std::invalid_argument Fault(std::size_t index, const char* name, const char* what)
{
  return std::invalid_argument("history entry " + std::to_string(index) + ": \"" + name + "\" " + what);
}

// The member's text; `fallback` when it is missing (or null), unless it is required.
std::string Text(const ordered_json& entry, const char* name, std::size_t index, bool required = false)
{
  const auto found = entry.find(name);
  if (found == entry.end() || found->is_null()) {
    if (required) {
      throw Fault(index, name, "is missing");
    }
    return {};
  }
  if (!found->is_string()) {
    throw Fault(index, name, "is not a string");
  }
  return found->get<std::string>();
}

bool Flag(const ordered_json& entry, const char* name, std::size_t index)
{
  const auto found = entry.find(name);
  if (found == entry.end()) {
    return false;
  }
  // A null lands here too and is refused, unlike in Text, where null counts as missing.
  if (!found->is_boolean()) {
    throw Fault(index, name, "is not a boolean");
  }
  return found->get<bool>();
}

int Stamp(const ordered_json& entry, std::size_t index)
{
  const auto found = entry.find("timestamp");
  if (found == entry.end()) {
    return 0;
  }
  if (!found->is_number_integer()) {
    throw Fault(index, "timestamp", "is not an integer");
  }
  // Read in the wider type first, so a value such as 2147483648, one above INT_MAX, is refused
  // instead of being cut by the cast.
  const long long value = found->get<long long>();
  if (value < INT_MIN || value > INT_MAX) {
    throw Fault(index, "timestamp", "is out of range");
  }
  return static_cast<int>(value);
}

AccountInfo ReadEntry(const ordered_json& entry, std::size_t index)
{
  if (!entry.is_object()) {
    throw std::invalid_argument("history entry " + std::to_string(index) + " is not an object");
  }
  AccountInfo info;
  info.accountId = Text(entry, "accountId", index, true);
  if (info.accountId.empty()) {
    throw Fault(index, "accountId", "is empty");
  }
  // The name must be present but may be empty; accountId may not, since QuorSDKData finds and
  // erases entries by it.
  info.accountName = Text(entry, "accountName", index, true);
  info.pwd = Text(entry, "pwd", index);
  info.timestamp = Stamp(entry, index);
  info.isBind = Flag(entry, "isBind", index);
  info.time = Text(entry, "time", index);
  info.isFacebookLogin = Flag(entry, "isFacebookLogin", index);
  return info;
}

}  // namespace

// The timestamp is not set here and keeps its default 0.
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
  // std::tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and December.
  return std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                     std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                     std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

std::string AccountInfo::ShortDate(std::chrono::year_month_day day)
{
  // No zero padding: 5 January 2026 gives 2026/1/5, which ParseShortDate accepts.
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
  // Four characters before the first separator mean the year leads. 12/23/2026 has two there, so
  // the year comes from c, the month from a and the day from b.
  const bool yearFirst = first == 4;
  const int year = yearFirst ? *a : *c;
  const unsigned month = static_cast<unsigned>(yearFirst ? *b : *a);
  const unsigned day = static_cast<unsigned>(yearFirst ? *c : *b);
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  // ok() refuses days the calendar lacks, such as 2026/2/30. A year in last place must have four
  // characters, so 12/23/26 is refused and not taken as the year 26.
  if (!date.ok() || (!yearFirst && text.size() - second - 1 != 4)) {
    return std::nullopt;
  }
  return date;
}

bool AccountInfo::IsNeedBind() const { return IsNeedBind(Today()); }

bool AccountInfo::IsNeedBind(std::chrono::year_month_day today) const
{
  // An empty or unreadable date means no reminder.
  const std::optional<std::chrono::year_month_day> date = ParseShortDate(time);
  if (!date) {
    return false;
  }
  SDKLog::Log("isNeedTips :" + ShortDate(*date) + " " + time);
  // Whole calendar days between the two dates, so that an entry of late December is
  // still reminded in early January.
  const long days = (std::chrono::sys_days(today) - std::chrono::sys_days(*date)).count();
  SDKLog::Log("last login day: " + std::to_string(days));
  // Exact matches only: an entry of 2026/12/29 is reminded on 2027/1/5, 7 days later, but not on
  // 2027/1/6.
  return days == 3 || days == 7 || days == 15 || days == 30;
}

AccountInfo::StoredList AccountInfo::ListFromJson(std::string_view text)
{
  const ordered_json list = ordered_json::parse(text, nullptr, false);
  if (list.is_discarded()) {
    throw std::invalid_argument("account history is not valid JSON");
  }
  if (!list.is_array()) {
    throw std::invalid_argument("account history is not a JSON array");
  }
  StoredList result;
  for (std::size_t i = 0; i < list.size(); ++i) {
    try {
      result.entries.push_back(ReadEntry(list[i], i));
    } catch (const std::invalid_argument& fault) {
      SDKLog::LogError("history entry " + std::to_string(i) + " skipped, kept as stored: " + fault.what());
      // ordered_json keeps the members in their stored order, so the dumped text does too.
      result.unread.push_back(list[i].dump());
    }
  }
  return result;
}

std::string AccountInfo::ListToJson(const std::vector<AccountInfo>& list, const std::vector<std::string>& unread)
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
  for (const std::string& entry : unread) {
    // Written by ListFromJson from parsed JSON, so it parses again.
    array.push_back(ordered_json::parse(entry));
  }
  // Throws nlohmann::json::type_error for text that is not UTF-8; the caller reports it.
  return array.dump();
}

std::optional<std::string> AccountInfo::AccountIdOf(std::string_view entryText)
{
  const ordered_json entry = ordered_json::parse(entryText, nullptr, false);
  // Text that fails to parse gives a discarded value, which is not an object, so this test covers
  // it too.
  if (!entry.is_object()) {
    return std::nullopt;
  }
  const auto found = entry.find("accountId");
  // An id stored as a number gives none, so EraseAccount cannot match that entry and leaves it in
  // place.
  if (found == entry.end() || !found->is_string()) {
    return std::nullopt;
  }
  return found->get<std::string>();
}

}  // namespace QuorSDK
