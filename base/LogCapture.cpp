/*
 * Collects a channel's lines through a listener into two parallel vectors, text and level, which
 * the queries walk by index without taking the channel's lock.
 */
#include "base/LogCapture.h"

#include <algorithm>

namespace base {

LogCapture::LogCapture(LogChannel& channel) : channel_(channel)
{
  channel_.BeginCapture();
  // The channel calls listeners under its lock, so the lines are never written at once.
  listener_ = channel_.AddListener([this](LogLevel level, const std::string& line) {
    lines_.push_back(line);
    levels_.push_back(level);
  });
}

LogCapture::~LogCapture()
{
  // Waits for the channel's lock, so no other thread is still inside the callback when the vectors
  // it fills are destroyed.
  channel_.RemoveListener(listener_);
  channel_.EndCapture();
}

std::vector<std::string> LogCapture::Errors() const
{
  std::vector<std::string> errors;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (levels_[i] == LogLevel::Error) {
      errors.push_back(lines_[i]);
    }
  }
  return errors;
}

bool LogCapture::Contains(std::string_view fragment) const
{
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

}  // namespace base
