#pragma once
// One log stream: every line goes to standard error (unless silenced or captured) and to
// the log file when one is set, after every secret value the stream has learnt has been
// replaced by a fixed mask. Listeners see the redacted line. Safe from any thread: one lock
// serialises writes, and listeners run under it (a listener may remove itself, but must not
// wait for another thread that logs).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace base {

enum class LogLevel { Info, Warning, Error };

class LogChannel {
public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  // `tag` starts every standard-error line ("lumo-server: "); the file does not repeat it.
  explicit LogChannel(std::string tag = {});
  ~LogChannel();
  LogChannel(const LogChannel&) = delete;
  LogChannel& operator=(const LogChannel&) = delete;

  void Write(LogLevel level, std::string_view text);

  // A value that must never be shown; short values (under four characters) are not
  // recorded, since masking them would mangle ordinary text.
  void AddSecret(std::string_view value);
  std::string Redact(std::string_view text);

  // Appends to `file` from now on (creating its folder); an empty path closes it. False
  // when the file cannot be opened: the stream then writes no file.
  bool SetFile(const std::filesystem::path& file);
  void SetStandardError(bool on);

  int AddListener(Listener listener);
  void RemoveListener(int id);

  // While at least one capture is open, lines stay off standard error.
  void BeginCapture();
  void EndCapture();

  // Forgets secrets, listeners and the file: for tests that start a fresh process state.
  // Open captures stay counted: each ends with its owner.
  void Reset();

private:
  // Kept out of this header, which nearly every file of the project includes.
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace base
