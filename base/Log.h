#pragma once
// The process log. Every line goes to standard error (unless silenced) and to the log
// file when one is set, after every secret the process has learnt has been replaced by
// a fixed mask: a second line of defence behind the masking at each call site.
// Listeners see the redacted line too; tests use them to capture expected errors.
// Main thread only, like the rest of the engine.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  static constexpr std::string_view kMask = "******";

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // A value that must never be shown; short values (under four characters) are not
  // recorded, since masking them would mangle ordinary text.
  static void AddSecret(std::string_view value);
  static std::string Redact(std::string_view text);

  // Appends to `file` from now on; an empty path closes it.
  static void SetFile(const std::filesystem::path& file);
  static void SetStandardError(bool on);

  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Forgets secrets, listeners and the file: for tests that start a fresh process state.
  static void Reset();
};

// Captures the log lines written during its lifetime and keeps them off standard error.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string> Errors() const;
  bool Contains(std::string_view fragment) const;

private:
  std::vector<std::string> lines_;
  std::vector<LogLevel> levels_;
  int listener_;
};

}  // namespace engine
