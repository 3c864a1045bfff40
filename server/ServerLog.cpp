#include "server/ServerLog.h"

#include <stdexcept>

namespace server {

void ServerLog::SetFile(const std::filesystem::path& file)
{
  if (!Channel().SetFile(file)) {
    throw std::runtime_error("cannot open the log file " + file.string());
  }
}

base::LogChannel& ServerLog::Channel()
{
  static base::LogChannel channel("lumo-server: ");
  return channel;
}

}  // namespace server
