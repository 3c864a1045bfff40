#pragma once
// One log stream: every line goes to standard error (unless silenced or captured) and to
// the log file when one is set, after every secret value the stream has learnt has been
// replaced by a fixed mask. Listeners see the redacted line. Safe from any thread: one lock
// serialises writes, and listeners run under it (a listener may remove itself, but must not
// wait for another thread that logs). The file is the owner's only (mode 0600: logs name
// accounts and addresses) and may rotate by size: FILE, FILE.1 ... FILE.kKeptFiles. A stream
// that logs outside text (a server's request paths) escapes its lines, so that text cannot
// forge lines or hide control bytes in the file.
#include <cstdint>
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

  static constexpr int kKeptFiles = 3;
  static constexpr std::uint64_t kNoRotation = 0;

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

  // Appends to `file` from now on (creating its folder), rotating it once a line would take
  // it past `maxBytes` (at least 4 KiB; kNoRotation keeps one file); an empty path closes it.
  // False when the file cannot be opened: the stream then writes no file. A full disk drops
  // file lines, never the process.
  bool SetFile(const std::filesystem::path& file, std::uint64_t maxBytes = kNoRotation);
  void SetStandardError(bool on);
  // Lines are escaped (Escape) before they are written, listeners included.
  void SetEscaping(bool on);

  // The text as an escaping stream writes it: printable ASCII and well-formed UTF-8 of
  // printable characters stay, '\\' is doubled, every other byte is \xNN.
  static std::string Escape(std::string_view text);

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
