#include "server/ServerLog.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace server {

namespace {

// Longer secrets first, so a secret that contains another is masked whole.
struct LongerFirst {
  bool operator()(const std::string& a, const std::string& b) const
  {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  }
};

struct LogState {
  std::mutex mutex;
  std::set<std::string, LongerFirst> secrets;
  std::ofstream file;
  bool standardError = true;
  int nextListener = 1;
  std::map<int, ServerLog::Listener> listeners;
};

LogState& State()
{
  static LogState state;
  return state;
}

const char* Prefix(ServerLog::Level level)
{
  switch (level) {
    case ServerLog::Level::Info:
      return "";
    case ServerLog::Level::Warning:
      return "[warning] ";
    case ServerLog::Level::Error:
      return "[error] ";
  }
  return "";
}

std::string RedactLocked(const LogState& state, std::string_view text)
{
  std::string out(text);
  for (const std::string& secret : state.secrets) {
    for (std::size_t at = out.find(secret); at != std::string::npos;
         at = out.find(secret, at + ServerLog::kMask.size())) {
      out.replace(at, secret.size(), ServerLog::kMask);
    }
  }
  return out;
}

}  // namespace

void ServerLog::Write(Level level, std::string_view text)
{
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const std::string line = RedactLocked(state, text);
  if (state.standardError) {
    std::fprintf(stderr, "lumo-server: %s%s\n", Prefix(level), line.c_str());
  }
  if (state.file.is_open()) {
    state.file << Prefix(level) << line << '\n';
    state.file.flush();
  }
  for (const auto& [id, listener] : state.listeners) {
    listener(level, line);
  }
}

void ServerLog::AddSecret(std::string_view value)
{
  if (value.size() < 4) {
    return;
  }
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.secrets.emplace(value);
}

std::string ServerLog::Redact(std::string_view text)
{
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return RedactLocked(state, text);
}

void ServerLog::SetFile(const std::filesystem::path& file)
{
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.file.close();
  if (file.empty()) {
    return;
  }
  state.file.open(file, std::ios::app);
  if (!state.file.is_open()) {
    throw std::runtime_error("cannot open the log file " + file.string());
  }
}

void ServerLog::SetStandardError(bool on)
{
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.standardError = on;
}

int ServerLog::AddListener(Listener listener)
{
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const int id = state.nextListener++;
  state.listeners.emplace(id, std::move(listener));
  return id;
}

void ServerLog::RemoveListener(int id)
{
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.listeners.erase(id);
}

}  // namespace server
