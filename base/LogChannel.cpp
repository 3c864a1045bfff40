#include "base/LogChannel.h"

#include <cstdio>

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

}  // namespace

bool LogChannel::LongerFirst::operator()(const std::string& a, const std::string& b) const
{
  return a.size() != b.size() ? a.size() > b.size() : a < b;
}

LogChannel::LogChannel(std::string tag) : tag_(std::move(tag)) {}

void LogChannel::Write(LogLevel level, std::string_view text)
{
  std::lock_guard lock(mutex_);
  const std::string line = RedactLocked(text);
  if (standardError_ && captures_ == 0) {
    std::fprintf(stderr, "%s%s%s\n", tag_.c_str(), Prefix(level), line.c_str());
  }
  if (file_.is_open()) {
    file_ << Prefix(level) << line << '\n';
    file_.flush();
  }
  // Copy first: a listener may remove itself.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    listener(level, line);
  }
}

void LogChannel::AddSecret(std::string_view value)
{
  if (value.size() < 4) {
    return;
  }
  std::lock_guard lock(mutex_);
  secrets_.emplace(value);
}

std::string LogChannel::Redact(std::string_view text)
{
  std::lock_guard lock(mutex_);
  return RedactLocked(text);
}

std::string LogChannel::RedactLocked(std::string_view text) const
{
  std::string out(text);
  for (const std::string& secret : secrets_) {
    for (std::size_t at = out.find(secret); at != std::string::npos;
         at = out.find(secret, at + Log::kMask.size())) {
      out.replace(at, secret.size(), Log::kMask);
    }
  }
  return out;
}

bool LogChannel::SetFile(const std::filesystem::path& file)
{
  std::lock_guard lock(mutex_);
  file_.close();
  if (file.empty()) {
    return true;
  }
  std::error_code ignored;  // a folder that cannot be made shows as the open failing
  std::filesystem::create_directories(file.parent_path(), ignored);
  file_.open(file, std::ios::app);
  return file_.is_open();
}

void LogChannel::SetStandardError(bool on)
{
  std::lock_guard lock(mutex_);
  standardError_ = on;
}

int LogChannel::AddListener(Listener listener)
{
  std::lock_guard lock(mutex_);
  const int id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void LogChannel::RemoveListener(int id)
{
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

void LogChannel::BeginCapture()
{
  std::lock_guard lock(mutex_);
  ++captures_;
}

void LogChannel::EndCapture()
{
  std::lock_guard lock(mutex_);
  --captures_;
}

void LogChannel::Reset()
{
  std::lock_guard lock(mutex_);
  secrets_.clear();
  listeners_.clear();
  file_.close();
  standardError_ = true;
}

}  // namespace base
