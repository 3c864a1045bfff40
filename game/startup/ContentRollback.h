#pragma once
// The way back from content that breaks the start. Owns, in the preference store, what an
// update changed (the version before it, each key's old value) until the new version has
// reached the login panel once; two starts in a row that get through the version step and no
// further on it put those values back (logged, analytics event) and the version is refused
// for a day or until a newer one is published. The old bundles stay in the bundle cache, so
// nothing is fetched. Main thread only; nothing here throws.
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
