/*
 * Creates the back end's single log channel on first use and directs it to a file.
 */
#include "server/ServerLog.h"

#include <stdexcept>

namespace server {

void ServerLog::SetFile(const std::filesystem::path& file, std::uint64_t maxBytes)
{
  if (!Channel().SetFile(file, maxBytes)) {
    throw std::runtime_error("cannot open the log file " + file.string());
  }
}

base::LogChannel& ServerLog::Channel()
{
  static base::LogChannel& channel = []() -> base::LogChannel& {
    static base::LogChannel made("lumo-server: ");
    // Set inside the initialiser, so escaping is on before any caller gets the channel.
    made.SetEscaping(true);
    return made;
  }();
  return channel;
}

}  // namespace server
