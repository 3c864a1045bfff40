#pragma once
// One entry of the SDK's account history: who logged in on this device, and since when.
// A plain value. The history is stored as a JSON array of these, the seven members in
// declaration order; ListFromJson and ListToJson convert it (the password as it is: the
// store protects it before writing, see QuorSDKData). The reader goes entry by entry: an
// entry it cannot read is logged and kept aside as its JSON text, which the writer puts
// back unchanged, so one odd entry never costs the other accounts. ListFromJson throws
// std::invalid_argument naming the fault only for text that is not a JSON array.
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

  // A stored history: the entries read, in order, and the JSON texts of those that could
  // not be read, in order.
  struct StoredList {
    std::vector<AccountInfo> entries;
    std::vector<std::string> unread;
  };
  // An entry is read when it is an object whose "accountId" (not empty) and "accountName"
  // are texts and whose other members, where present, have their types (one missing takes
  // its default); every other entry is unread.
  static StoredList ListFromJson(std::string_view text);
  // `list`, then the `unread` entries as they were read.
  static std::string ListToJson(const std::vector<AccountInfo>& list, const std::vector<std::string>& unread = {});
  // The text "accountId" of an unread entry, when it has one.
  static std::optional<std::string> AccountIdOf(std::string_view entryText);
};

}  // namespace QuorSDK
