#include "server/ServerLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <algorithm>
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
  std::filesystem::path filePath;
  int file = -1;
  std::uint64_t fileBytes = 0;
  std::uint64_t maxFileBytes = ServerLog::kDefaultMaxFileBytes;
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


// The length of the well-formed UTF-8 sequence of a printable character at `at` (two to
// four bytes, shortest form, no surrogate, no C1 control), or 0.
std::size_t ValidSequenceLength(std::string_view text, std::size_t at)
{
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4                                 ? 4
                                                                                            : 0;
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  std::uint32_t point = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) {
      return 0;
    }
    point = (point << 6) | (next & 0x3F);
  }
  const std::uint32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (point < shortest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) || point <= 0x9F) {
    return 0;
  }
  return length;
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

void CloseFileLocked(LogState& state)
{
  if (state.file >= 0) {
    ::close(state.file);
    state.file = -1;
  }
}

// Opened for the owner only: the log names accounts and addresses. An existing file of a
// looser mode is narrowed.
void OpenFileLocked(LogState& state)
{
  const int fd = ::open(state.filePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw std::runtime_error("cannot open the log file " + state.filePath.string());
  }
  struct stat info {};
  if (::fchmod(fd, 0600) != 0 || ::fstat(fd, &info) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot set up the log file " + state.filePath.string());
  }
  state.file = fd;
  state.fileBytes = static_cast<std::uint64_t>(info.st_size);
}

// server.log becomes server.log.1, .1 becomes .2 and so on; the oldest is dropped.
void RotateLocked(LogState& state)
{
  CloseFileLocked(state);
  const std::string base = state.filePath.string();
  std::error_code ignored;
  for (int index = ServerLog::kKeptFiles; index >= 1; --index) {
    const std::string older = base + "." + std::to_string(index);
    const std::string newer = index == 1 ? base : base + "." + std::to_string(index - 1);
    std::filesystem::rename(newer, older, ignored);
  }
  OpenFileLocked(state);
}

void AppendLocked(LogState& state, const std::string& line)
{
  if (state.fileBytes + line.size() > state.maxFileBytes && state.fileBytes > 0) {
    RotateLocked(state);
  }
  std::size_t written = 0;
  while (written < line.size()) {
    const ssize_t count = ::write(state.file, line.data() + written, line.size() - written);
    if (count <= 0) {
      // A full disk must not stop the server; the line still went to standard error.
      return;
    }
    written += static_cast<std::size_t>(count);
  }
  state.fileBytes += line.size();
}

}  // namespace

void ServerLog::Write(Level level, std::string_view text)
{
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const std::string line = Escape(RedactLocked(state, text));
  if (state.standardError) {
    std::fprintf(stderr, "lumo-server: %s%s\n", Prefix(level), line.c_str());
  }
  if (state.file >= 0) {
    AppendLocked(state, Prefix(level) + line + "\n");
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

void ServerLog::SetFile(const std::filesystem::path& file, std::uint64_t maxBytes)
{
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  CloseFileLocked(state);
  state.filePath = file;
  state.maxFileBytes = std::max<std::uint64_t>(maxBytes, 4096);
  if (file.empty()) {
    return;
  }
  OpenFileLocked(state);
}

std::string ServerLog::Escape(std::string_view text)
{
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  auto escapeByte = [&](unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      if (byte == '\\') {
        out += '\\';
      }
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    const std::size_t length = ValidSequenceLength(text, i);
    if (length == 0) {
      escapeByte(byte);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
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
