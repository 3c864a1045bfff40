#pragma once
// Captures the lines a log channel (the process log unless told) writes during its
// lifetime and keeps them off standard error. Lines from other threads are captured too;
// read them once those threads are done.
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"

namespace base {

class LogCapture {
public:
  explicit LogCapture(LogChannel& channel = Log::Process());
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string> Errors() const;
  bool Contains(std::string_view fragment) const;

private:
  LogChannel& channel_;
  std::vector<std::string> lines_;
  std::vector<LogLevel> levels_;
  int listener_;
};

}  // namespace base
