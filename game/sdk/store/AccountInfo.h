#pragma once
// One entry of the SDK's account history: who logged in on this device, and since when.
// A plain value. The history is stored as a JSON array of these, the seven members in
// declaration order; ListFromJson and ListToJson convert it (the password as it is: the
// store protects it before writing, see QuorSDKData). ListFromJson throws
// std::invalid_argument naming the fault for text that is not such an array.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuorSDK {

struct AccountInfo {
  std::string accountName;
  std::string pwd;
  int timestamp = 0;
  bool isBind = false;
  std::string accountId;
  std::string time;
  bool isFacebookLogin = false;

  AccountInfo() = default;
  // `time` becomes today's short date text.
  AccountInfo(std::string accountId, std::string account, std::string pwd, bool isBind, bool isFacebookLogin);

  // Whether a guest should be reminded to bind today: the entry is 3, 7, 15 or 30 days old.
  bool IsNeedBind() const;
  bool IsNeedBind(std::chrono::year_month_day today) const;

  // The short date text of a day ("2026/12/23"), and back; none for text of another shape.
  static std::string ShortDate(std::chrono::year_month_day day);
  static std::optional<std::chrono::year_month_day> ParseShortDate(std::string_view text);
  static std::chrono::year_month_day Today();

  static std::vector<AccountInfo> ListFromJson(std::string_view text);
  static std::string ListToJson(const std::vector<AccountInfo>& list);
};

}  // namespace QuorSDK
