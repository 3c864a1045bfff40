#include "base/LogChannel.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "base/Log.h"

namespace base {

namespace {

const char* Prefix(LogLevel level)
{
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

// Longer secrets first, so a secret that contains another is masked whole.
struct LongerFirst {
  bool operator()(const std::string& a, const std::string& b) const
  {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  }
};

}  // namespace

struct LogChannel::State {
  std::string tag;
  // Recursive: a listener may remove itself while the channel calls it.
  std::recursive_mutex mutex;
  std::set<std::string, LongerFirst> secrets;
  std::ofstream file;
  bool standardError = true;
  int captures = 0;
  int nextListener = 1;
  std::map<int, Listener> listeners;

  std::string RedactLocked(std::string_view text) const
  {
    std::string out(text);
    for (const std::string& secret : secrets) {
      for (std::size_t at = out.find(secret); at != std::string::npos;
           at = out.find(secret, at + Log::kMask.size())) {
        out.replace(at, secret.size(), Log::kMask);
      }
    }
    return out;
  }
};

LogChannel::LogChannel(std::string tag) : state_(std::make_unique<State>())
{
  state_->tag = std::move(tag);
}

LogChannel::~LogChannel() = default;

void LogChannel::Write(LogLevel level, std::string_view text)
{
  std::lock_guard lock(state_->mutex);
  const std::string line = state_->RedactLocked(text);
  if (state_->standardError && state_->captures == 0) {
    std::fprintf(stderr, "%s%s%s\n", state_->tag.c_str(), Prefix(level), line.c_str());
  }
  if (state_->file.is_open()) {
    state_->file << Prefix(level) << line << '\n';
    state_->file.flush();
  }
  // Copy first: a listener may remove itself.
  const auto listeners = state_->listeners;
  for (const auto& [id, listener] : listeners) {
    listener(level, line);
  }
}

void LogChannel::AddSecret(std::string_view value)
{
  if (value.size() < 4) {
    return;
  }
  std::lock_guard lock(state_->mutex);
  state_->secrets.emplace(value);
}

std::string LogChannel::Redact(std::string_view text)
{
  std::lock_guard lock(state_->mutex);
  return state_->RedactLocked(text);
}

bool LogChannel::SetFile(const std::filesystem::path& file)
{
  std::lock_guard lock(state_->mutex);
  state_->file.close();
  if (file.empty()) {
    return true;
  }
  std::error_code ignored;  // a folder that cannot be made shows as the open failing
  std::filesystem::create_directories(file.parent_path(), ignored);
  state_->file.open(file, std::ios::app);
  return state_->file.is_open();
}

void LogChannel::SetStandardError(bool on)
{
  std::lock_guard lock(state_->mutex);
  state_->standardError = on;
}

int LogChannel::AddListener(Listener listener)
{
  std::lock_guard lock(state_->mutex);
  const int id = state_->nextListener++;
  state_->listeners.emplace(id, std::move(listener));
  return id;
}

void LogChannel::RemoveListener(int id)
{
  std::lock_guard lock(state_->mutex);
  state_->listeners.erase(id);
}

void LogChannel::BeginCapture()
{
  std::lock_guard lock(state_->mutex);
  ++state_->captures;
}

void LogChannel::EndCapture()
{
  std::lock_guard lock(state_->mutex);
  --state_->captures;
}

void LogChannel::Reset()
{
  std::lock_guard lock(state_->mutex);
  state_->secrets.clear();
  state_->listeners.clear();
  state_->file.close();
  state_->standardError = true;
}

}  // namespace base
