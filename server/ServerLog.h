#pragma once
// The back end's log: a channel of its own beside the process log, so that a back end
// started inside a client test keeps its lines apart from the client's. It masks as every
// log does (every value handed to AddSecret) and is written from the HTTP worker threads:
// one lock serialises lines, and listeners run under it, so they must not log themselves.
// Its lines are escaped (request paths are outside text), its file is the owner's only and
// rotates by size. Standard-error lines start with "lumo-server: ".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "base/LogChannel.h"

namespace server {

class ServerLog {
public:
  using Level = base::LogLevel;
  using Listener = base::LogChannel::Listener;

  static constexpr std::string_view kMask = base::Log::kMask;
  static constexpr std::uint64_t kDefaultMaxFileBytes = 64ULL << 20;

  static void Info(std::string_view text) { Write(Level::Info, text); }
  static void Warning(std::string_view text) { Write(Level::Warning, text); }
  static void Error(std::string_view text) { Write(Level::Error, text); }
  static void Write(Level level, std::string_view text) { Channel().Write(level, text); }

  static void AddSecret(std::string_view value) { Channel().AddSecret(value); }
  static std::string Redact(std::string_view text) { return Channel().Redact(text); }

  // Appends to `file` from now on, rotating it once it would pass `maxBytes`; an empty path
  // closes it. Throws std::runtime_error when it cannot open: a back end must not run
  // without the log it was told to keep.
  static void SetFile(const std::filesystem::path& file, std::uint64_t maxBytes = kDefaultMaxFileBytes);
  static std::string Escape(std::string_view text) { return base::LogChannel::Escape(text); }
  static void SetStandardError(bool on) { Channel().SetStandardError(on); }

  static int AddListener(Listener listener) { return Channel().AddListener(std::move(listener)); }
  static void RemoveListener(int id) { Channel().RemoveListener(id); }

  static base::LogChannel& Channel();
};

}  // namespace server
