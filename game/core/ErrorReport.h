#pragma once
// The error report sent to analytics when an event handler fails: seven labelled
// sections, each ended by a line feed, in a fixed order that the report's readers parse.
#include <exception>
#include <string>
#include <string_view>

class ErrorReport {
public:
  static std::string Text(const std::exception& failure);
  // The failure's type and message, as one line.
  static std::string FullText(const std::exception& failure);
  // Reports the failure under `title` and asks analytics to upload at once.
  static void Send(std::string_view title, const std::exception& failure);
};
