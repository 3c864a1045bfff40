#pragma once
// The process log of the client and the tools: one LogChannel, main thread or any other.
// Every line has every secret value the process has learnt replaced by a fixed mask: a
// second line of defence behind the masking at each call site, for which Mask is the one
// rule (the game's and the SDK's logs apply it to every line they write). Listeners see
// the redacted line; tests use them, through LogCapture, to capture expected errors.
// Nothing throws.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/LogChannel.h"

namespace base {

class Log {
public:
  using Listener = LogChannel::Listener;

  static constexpr std::string_view kMask = "******";

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text) { Process().Write(level, text); }

  static void AddSecret(std::string_view value) { Process().AddSecret(value); }
  static std::string Redact(std::string_view text) { return Process().Redact(text); }

  // The text with the value of every secret field replaced by kMask: in a form
  // ("tPwd=a b&n=1", the value runs to the next '&' or the end of the line) and in JSON
  // ("session":"x", any value, objects included). A field name counts only as a whole word.
  static std::string Mask(std::string_view text);
  // Whether the value of a request or reply field of this name is never shown.
  static bool IsSecretField(std::string_view name);

  // Appends to `file` from now on; an empty path closes it. A file that cannot be opened
  // is reported as a warning and the log goes on without it.
  static void SetFile(const std::filesystem::path& file);
  static void SetStandardError(bool on) { Process().SetStandardError(on); }

  static int AddListener(Listener listener) { return Process().AddListener(std::move(listener)); }
  static void RemoveListener(int id) { Process().RemoveListener(id); }

  // Forgets secrets, listeners and the file: for tests that start a fresh process state.
  static void Reset() { Process().Reset(); }

  static LogChannel& Process();
};

}  // namespace base
