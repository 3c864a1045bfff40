/*
 * Keeps an undo record in the preference store for a content update and replays it when the new
 * version keeps failing to start. During an update Remember collects the old values, and Committed
 * then marks the version pending with a count of zero. CountStart raises that count on later
 * passes, and Confirm erases the record. Once the count reaches the limit, AtStart calls RollBack,
 * which restores the values and leaves behind the refusal that Refuses checks.
 */
#include "game/startup/ContentRollback.h"

#include <nlohmann/json.hpp>

#include "base/DecimalText.h"
#include "content_formats/FormatError.h"
#include "engine/analytics/AnalyticsClient.h"
#include "game/core/Debuger.h"
#include "game/core/SaveManager.h"
#include "game/core/ValueTool.h"

namespace {

constexpr const char* kInts = "ints";
constexpr const char* kStrings = "strings";
// Used twice: as the member of the kept record and as the preference key that RollBack writes the
// old version to.
constexpr const char* kType = "type";

// What the update changed, as kept: {"type": "1.9.0", "ints": {...}, "strings": {...}}, a
// key's null standing for "absent before".
nlohmann::json LoadPrevious()
{
  // With exceptions off, empty or broken text parses to a discarded value, which is not an object,
  // so the record starts out empty. Callers can index both parts without checking.
  nlohmann::json previous = nlohmann::json::parse(SaveManager::LoadString(ContentRollback::kPreviousKey), nullptr, false);
  if (!previous.is_object()) {
    previous = nlohmann::json::object();
  }
  for (const char* part : {kInts, kStrings}) {
    if (!previous.contains(part) || !previous[part].is_object()) {
      previous[part] = nlohmann::json::object();
    }
  }
  return previous;
}

void SavePrevious(const nlohmann::json& previous)
{
  SaveManager::Save(ContentRollback::kPreviousKey, previous.dump());
}

// Text that cannot be read counts as -1, so two unreadable versions compare equal and neither is
// newer.
int VersionNumber(const std::string& version)
{
  try {
    return ValueTool::GetCacheVersion(version);
  } catch (const content::FormatError&) {
    return -1;
  }
}

// Leaves the refusal keys alone and does not flush; both callers flush afterwards.
void Forget()
{
  SaveManager::DeleteKey(ContentRollback::kPendingKey);
  SaveManager::DeleteKey(ContentRollback::kStartsKey);
  SaveManager::DeleteKey(ContentRollback::kPreviousKey);
}

}  // namespace

bool ContentRollback::AtStart(double nowUtcSeconds)
{
  const std::string pending = SaveManager::LoadString(kPendingKey);
  if (pending.empty()) {
    return false;
  }
  // Committed stores 0; two CountStart calls with no Confirm between them make it 2, and the next
  // AtStart rolls back.
  if (SaveManager::LoadInt(kStartsKey) < kFailedStartsLimit) {
    return false;
  }
  RollBack(pending, nowUtcSeconds);
  return true;
}

void ContentRollback::CountStart()
{
  if (SaveManager::LoadString(kPendingKey).empty()) {
    return;
  }
  SaveManager::Save(kStartsKey, SaveManager::LoadInt(kStartsKey) + 1);
  // Written through now: a crash a moment later must still count this start.
  SaveManager::Flush();
}

void ContentRollback::RememberInt(std::string_view key) { Remember(key, true); }
void ContentRollback::RememberString(std::string_view key) { Remember(key, false); }

void ContentRollback::Remember(std::string_view key, bool isInt)
{
  nlohmann::json previous = LoadPrevious();
  nlohmann::json& part = previous[isInt ? kInts : kStrings];
  const std::string name(key);
  if (part.contains(name)) {
    return;  // kept from before this update began: the older value is the one to go back to
  }
  if (isInt) {
    // A null records that the key did not exist, so RollBack deletes it instead of storing a zero
    // or an empty text.
    part[name] = SaveManager::ContainInt(key) ? nlohmann::json(SaveManager::LoadInt(key)) : nlohmann::json();
  } else {
    part[name] = SaveManager::ContainString(key) ? nlohmann::json(SaveManager::LoadString(key)) : nlohmann::json();
  }
  SavePrevious(previous);
}

void ContentRollback::Committed(const std::string& previousVersion, const std::string& version)
{
  nlohmann::json previous = LoadPrevious();
  // An update over a pending one goes back past both, to the version that last worked.
  if (!previous.contains(kType) || !previous[kType].is_string() || SaveManager::LoadString(kPendingKey).empty()) {
    // Reached when no version text is kept or nothing is pending, so a leftover is replaced. With
    // 1.9.0 kept and 1.10.0 pending, committing 1.11.0 skips this and 1.9.0 stays the way back.
    previous[kType] = previousVersion;
  }
  SavePrevious(previous);
  SaveManager::Save(kPendingKey, version);
  // This start is counted with the others once its version step is done.
  SaveManager::Save(kStartsKey, 0);
  SaveManager::Flush();
}

void ContentRollback::Confirm()
{
  // The record is tested as well as the pending version, because Remember may have run without a
  // Committed after it. With neither stored, nothing is written or flushed.
  if (SaveManager::ContainString(kPendingKey) || SaveManager::ContainString(kPreviousKey)) {
    Forget();
    SaveManager::Flush();
  }
}

void ContentRollback::RollBack(const std::string& pending, double nowUtcSeconds)
{
  const nlohmann::json previous = LoadPrevious();
  for (const auto& [key, value] : previous[kInts].items()) {
    if (value.is_number_integer()) {
      SaveManager::Save(key, value.get<int>());
    } else {
      SaveManager::DeleteKey(key);
    }
  }
  for (const auto& [key, value] : previous[kStrings].items()) {
    if (value.is_string()) {
      SaveManager::Save(key, value.get<std::string>());
    } else {
      SaveManager::DeleteKey(key);
    }
  }
  const std::string back = previous.contains(kType) && previous[kType].is_string() ? previous[kType].get<std::string>()
                                                                                   : std::string();
  // Without a kept version the stored one stays as it is, though the other values are still
  // restored.
  if (!back.empty()) {
    SaveManager::Save(kType, back);
  }
  Forget();
  SaveManager::Save(kRefusedKey, pending);
  SaveManager::Save(kRefusedAtKey, std::to_string(static_cast<long long>(nowUtcSeconds)));
  SaveManager::Flush();
  Debuger::LogError("content " + pending + " did not reach the login panel in " + std::to_string(kFailedStartsLimit) +
                    " starts in a row: back to " + back + "; " + pending + " is not taken again for a day");
  engine::AnalyticsClient::Current().OnEvent(kEvent, {{"from", pending}, {"to", back}});
}

bool ContentRollback::Refuses(const std::string& version, double nowUtcSeconds)
{
  const std::string refused = SaveManager::LoadString(kRefusedKey);
  if (refused.empty()) {
    return false;
  }
  const auto at = base::ParseDecimal<long long>(SaveManager::LoadString(kRefusedAtKey));
  // A refusal time that cannot be read counts as expired, and so does a clock set back before it.
  // Refused at 1000000, a version is held until 1086399 and free at 1086400; at 999999 it is free
  // too.
  const bool expired = !at || nowUtcSeconds - static_cast<double>(*at) >= kRefusalSeconds ||
                       nowUtcSeconds < static_cast<double>(*at);
  const bool newer = VersionNumber(version) > VersionNumber(refused);
  if (expired || newer) {
    SaveManager::DeleteKey(kRefusedKey);
    SaveManager::DeleteKey(kRefusedAtKey);
    return false;
  }
  // A different version that is not newer passes, but the refusal stays stored for the refused
  // one.
  return version == refused;
}
