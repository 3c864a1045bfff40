#pragma once
// The back end's log. Unlike the client's, it is written from the HTTP worker threads, so
// every call takes one lock. Each line goes to standard error (unless silenced) and to the
// log file when one is set, after every secret value handed to AddSecret has been replaced
// by a fixed mask: a second line of defence, since call sites never log field values.
// Every line is escaped before it is written (control bytes, invalid UTF-8 and backslashes
// become \xNN / \\), so outside text cannot forge lines or hide in the file. The file is
// the owner's only (0600) and rotates by size: FILE, FILE.1 .. FILE.kKeptFiles.
// Listeners see the redacted line; they run under the lock and must not log themselves.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace server {

class ServerLog {
public:
  enum class Level { Info, Warning, Error };
  using Listener = std::function<void(Level, const std::string&)>;

  static constexpr std::string_view kMask = "******";
  static constexpr std::uint64_t kDefaultMaxFileBytes = 64ULL << 20;
  static constexpr int kKeptFiles = 3;

  static void Info(std::string_view text) { Write(Level::Info, text); }
  static void Warning(std::string_view text) { Write(Level::Warning, text); }
  static void Error(std::string_view text) { Write(Level::Error, text); }
  static void Write(Level level, std::string_view text);

  // Values shorter than four characters are not recorded: masking them would mangle text.
  static void AddSecret(std::string_view value);
  static std::string Redact(std::string_view text);

  // Appends to `file` from now on, rotating it once it would pass `maxBytes`; an empty path
  // closes it. Throws when it cannot open.
  static void SetFile(const std::filesystem::path& file, std::uint64_t maxBytes = kDefaultMaxFileBytes);
  // The text as it is written: printable ASCII and well-formed UTF-8 stay, '\\' is doubled,
  // every other byte is \xNN.
  static std::string Escape(std::string_view text);
  static void SetStandardError(bool on);

  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace server
