#pragma once
// The way back from content that breaks the start. An update that stores a new content
// version keeps, in the preference store, what it changed: the installed version before it
// and the value each bundle key had. The new version is pending until it has reached the
// login panel once. Every start that has got through the version step on it counts against
// it (the updating one included; a start ended during the version step, as a player's or the
// system's kill mostly is, used none of it), so when two starts in a row end after the
// version step and before the login panel (a crash, a fatal error, a start that never gets
// there), the next start puts the kept values back, logs it, tells the analytics client
// and refuses that version in version replies for a day, or until a newer one is published.
// The bundles of the kept version are still in the bundle cache (entries are by URL and
// version), so the start goes on with nothing to fetch. Main thread only; state lives in the
// preference store and survives the process.
#include <string>
#include <string_view>

class ContentRollback {
public:
  static constexpr int kFailedStartsLimit = 2;
  static constexpr double kRefusalSeconds = 24 * 60 * 60;
  static constexpr const char* kEvent = "contentRollback";
  // Preference keys.
  static constexpr const char* kPendingKey = "rollback.pending";
  static constexpr const char* kStartsKey = "rollback.starts";
  static constexpr const char* kPreviousKey = "rollback.previous";
  static constexpr const char* kRefusedKey = "rollback.refused";
  static constexpr const char* kRefusedAtKey = "rollback.refusedAt";

  // At the start, before the installed version is read: rolls a pending version back after
  // kFailedStartsLimit counted starts. True when it rolled back.
  static bool AtStart(double nowUtcSeconds);
  // The version step is done: this start runs on the pending version (if any) from now on.
  static void CountStart();

  // Before the update stores a bundle key (an int) or a table text (a string): its value
  // from before the update is kept, the first time only.
  static void RememberInt(std::string_view key);
  static void RememberString(std::string_view key);

  // The update has stored `version` where `previous` was installed.
  static void Committed(const std::string& previous, const std::string& version);

  // The login panel is up: the content works, and what was kept goes.
  static void Confirm();

  // Whether a version reply naming `version` is to be passed over: it was rolled back here
  // less than kRefusalSeconds ago. A newer version, or the day's end, clears the refusal.
  static bool Refuses(const std::string& version, double nowUtcSeconds);

private:
  static void Remember(std::string_view key, bool isInt);
  static void RollBack(const std::string& pending, double nowUtcSeconds);
};
