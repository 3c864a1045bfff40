#pragma once
// The one failure of every reader and writer in this library: bad input, named by what was
// being read (subject), where in it (location, may be empty) and why (reason). The message
// reads "subject, location: reason", ready for a log line. Nothing here logs.
#include <stdexcept>
#include <string>
#include <string_view>

namespace content {

class FormatError : public std::runtime_error {
public:
  FormatError(std::string subject, std::string location, std::string reason);

  // What was read, e.g. "table itemTemplate" or "update list".
  const std::string& Subject() const { return subject_; }
  // Where in it, e.g. "line 12" or "byte 40"; empty when the whole input is at fault.
  const std::string& Location() const { return location_; }
  const std::string& Reason() const { return reason_; }

  // `text` in quotes for a reason, cut short so that a huge bad field cannot flood a log.
  static std::string Quote(std::string_view text);

private:
  std::string subject_;
  std::string location_;
  std::string reason_;
};

}  // namespace content
