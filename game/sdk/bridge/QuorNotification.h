#pragma once
// Local notifications through the plugin's notification class, a component on the kept
// object "SdkBridge". AddLocalNotification computes the first firing moment (NextFireTime,
// local time) and hands it to the plugin as "YYYY-MM-DD HH:MM:SS"; a bad time or a day the
// month does not have throws std::invalid_argument before the plugin is called. When the
// application is paused the plugin clears the notifications it shows. Native failures reach
// the caller as engine::bridge::NativeError. Instance() returns a pointer owned by the
// object; main thread only.
#include <chrono>
#include <string>

#include "engine/core/Component.h"

namespace QuorSDK {

enum class NotificationRepeatType { None = 1, Year = 2, Month = 3, Day = 4, Hour = 5, Week = 6 };

class QuorNotification : public engine::Component {
public:
  static constexpr const char* kNotificationClass = "com.marlow.Sdk.Notification.LocalNotification";
  static constexpr const char* kHostObject = "SdkBridge";

  static QuorNotification* Instance();

  // Nothing to prepare on this platform.
  void Init();
  void AddLocalNotification(int id, const std::string& title, const std::string& content,
                            const std::string& time, NotificationRepeatType repeatType, int dayOrWeek);
  void RemoveLocalNotifications();

  void OnApplicationPause(bool paused) override;

  // The first moment, in local time, after `now` by the repeat rule: `time` is a date and
  // time ("YYYY-MM-DD HH:MM[:SS]", "YYYY/MM/DD ..." or a bare "HH:MM[:SS]"), of which only
  // the time of day counts; `dayOrWeek` is the day of the week (Sunday 0) for Week and the
  // day of the month for Month. Throws std::invalid_argument on a bad time, day of the week,
  // or a day the current month lacks.
  static std::chrono::system_clock::time_point NextFireTime(std::chrono::system_clock::time_point now,
                                                            const std::string& time,
                                                            NotificationRepeatType repeatType, int dayOrWeek);
  // The local date-and-time text the plugin is given.
  static std::string LocalText(std::chrono::system_clock::time_point moment);
};

}  // namespace QuorSDK
