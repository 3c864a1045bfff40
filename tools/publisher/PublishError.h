#pragma once
// The failure of a publishing step that cannot go on: a missing build folder, a bad version
// text, a file that cannot be read, copied or written, a list name that would leave the share.
// The message names the file or the input at fault, ready for the operator's terminal.
#include <stdexcept>
#include <string>

namespace publisher {

class PublishError : public std::runtime_error {
public:
  explicit PublishError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace publisher
