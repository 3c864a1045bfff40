#include "base/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace engine {

namespace {

// Longer secrets first, so a secret that contains another is masked whole.
struct LongerFirst {
  bool operator()(const std::string& a, const std::string& b) const
  {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  }
};

struct LogState {
  std::set<std::string, LongerFirst> secrets;
  std::ofstream file;
  bool standardError = true;
  int silenced = 0;
  int nextListener = 1;
  std::map<int, Log::Listener> listeners;
};

LogState& State()
{
  static LogState state;
  return state;
}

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

void Log::Write(LogLevel level, std::string_view text)
{
  LogState& state = State();
  const std::string line = Redact(text);
  if (state.standardError && state.silenced == 0) {
    std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
  }
  if (state.file.is_open()) {
    state.file << Prefix(level) << line << '\n';
    state.file.flush();
  }
  // Copy first: a listener may remove itself.
  const auto listeners = state.listeners;
  for (const auto& [id, listener] : listeners) {
    listener(level, line);
  }
}

void Log::AddSecret(std::string_view value)
{
  if (value.size() < 4) {
    return;
  }
  State().secrets.emplace(value);
}

std::string Log::Redact(std::string_view text)
{
  std::string out(text);
  for (const std::string& secret : State().secrets) {
    for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + kMask.size())) {
      out.replace(at, secret.size(), kMask);
    }
  }
  return out;
}

void Log::SetFile(const std::filesystem::path& file)
{
  LogState& state = State();
  state.file.close();
  if (file.empty()) {
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  state.file.open(file, std::ios::app);
  if (!state.file.is_open()) {
    Warning("cannot open the log file " + file.string());
  }
}

void Log::SetStandardError(bool on) { State().standardError = on; }

int Log::AddListener(Listener listener)
{
  LogState& state = State();
  const int id = state.nextListener++;
  state.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

void Log::Reset()
{
  LogState& state = State();
  state.secrets.clear();
  state.listeners.clear();
  state.file.close();
  state.silenced = 0;
  state.standardError = true;
}

LogCapture::LogCapture()
{
  ++State().silenced;
  listener_ = Log::AddListener([this](LogLevel level, const std::string& line) {
    lines_.push_back(line);
    levels_.push_back(level);
  });
}

LogCapture::~LogCapture()
{
  Log::RemoveListener(listener_);
  --State().silenced;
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

}  // namespace engine
