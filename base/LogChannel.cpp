/*
 * Turns each message into a redacted, optionally escaped line and hands it to standard error, the
 * file and the listeners, in that order. Write runs this whole path under the mutex in State, so a
 * setting changed by another thread takes effect between lines. The helpers inside State take no
 * lock themselves; the public methods that reach them do, except the destructor, which must run
 * when no other thread uses the channel. The file is opened by SetFile and reopened by rotation,
 * and a descriptor of -1 means there is none.
 */
#include "base/LogChannel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "base/Log.h"

namespace base {

namespace {

constexpr std::uint64_t kSmallestRotation = 4096;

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
    // The text breaks ties: by size alone the set would take two different secrets of equal length
    // for duplicates and drop one.
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  }
};

// The length of the well-formed UTF-8 sequence of a printable character at `at` (two to
// four bytes, shortest form, no surrogate, no C1 control), or 0.
std::size_t PrintableSequenceLength(std::string_view text, std::size_t at)
{
  const auto lead = static_cast<unsigned char>(text[at]);
  // C0 and C1 could only start overlong forms and F5 upwards only points past 10FFFF, so they give
  // 0, as a stray continuation byte does.
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
  // 0x07 for four.
  std::uint32_t point = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) {
      return 0;
    }
    point = (point << 6) | (next & 0x3F);
  }
  const std::uint32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  // E0 80 AF decodes to 0x2F, below the 0x800 that needs three bytes, and is refused; C2 9F is a
  // C1 control and is refused, while C2 A0 passes.
  if (point < shortest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) || point <= 0x9F) {
    return 0;
  }
  return length;
}

}  // namespace

struct LogChannel::State {
  std::string tag;
  // Recursive: a listener may remove itself while the channel calls it.
  std::recursive_mutex mutex;
  std::set<std::string, LongerFirst> secrets;
  std::filesystem::path filePath;
  int file = -1;
  std::uint64_t fileBytes = 0;
  std::uint64_t maxFileBytes = kNoRotation;
  bool standardError = true;
  bool escaping = false;
  int captures = 0;
  int nextListener = 1;
  std::map<int, Listener> listeners;

  std::string RedactLocked(std::string_view text) const
  {
    std::string out(text);
    for (const std::string& secret : secrets) {
      // The search resumes after the inserted mask; starting at the same place would loop forever
      // on a secret that occurs in the mask itself.
      for (std::size_t at = out.find(secret); at != std::string::npos;
           at = out.find(secret, at + Log::kMask.size())) {
        out.replace(at, secret.size(), Log::kMask);
      }
    }
    return out;
  }

  void CloseFile()
  {
    if (file >= 0) {
      ::close(file);
      file = -1;
    }
  }

  // Opened for the owner only; an existing file of a looser mode is narrowed.
  bool OpenFile()
  {
    const int fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
      return false;
    }
    struct stat info {};
    if (::fchmod(fd, 0600) != 0 || ::fstat(fd, &info) != 0) {
      ::close(fd);
      return false;
    }
    file = fd;
    // Starts from the size already on disk, so the rotation limit also counts lines left by an
    // earlier run.
    fileBytes = static_cast<std::uint64_t>(info.st_size);
    return true;
  }

  // FILE becomes FILE.1, FILE.1 becomes FILE.2 and so on; the oldest is dropped.
  void Rotate()
  {
    CloseFile();
    const std::string base = filePath.string();
    std::error_code ignored;
    // Goes from the oldest down, so each name is vacated before it is reused: FILE.2 to FILE.3,
    // FILE.1 to FILE.2, FILE to FILE.1. Names that do not exist yet just fail to rename.
    for (int index = kKeptFiles; index >= 1; --index) {
      const std::string older = base + "." + std::to_string(index);
      const std::string newer = index == 1 ? base : base + "." + std::to_string(index - 1);
      std::filesystem::rename(newer, older, ignored);
    }
    OpenFile();
  }

  void Append(const std::string& line)
  {
    // With a limit of 4096 and 4000 bytes written, a line of 96 still fits and one of 97 rotates
    // first. An empty file is not rotated, so a line longer than the limit goes in whole.
    if (maxFileBytes != kNoRotation && fileBytes > 0 && fileBytes + line.size() > maxFileBytes) {
      Rotate();
    }
    if (file < 0) {
      return;
    }
    for (std::size_t written = 0; written < line.size();) {
      const ssize_t count = ::write(file, line.data() + written, line.size() - written);
      if (count <= 0) {
        return;  // a full disk drops the line from the file; standard error still had it
      }
      written += static_cast<std::size_t>(count);
    }
    fileBytes += line.size();
  }
};

LogChannel::LogChannel(std::string tag) : state_(std::make_unique<State>())
{
  state_->tag = std::move(tag);
}

LogChannel::~LogChannel() { state_->CloseFile(); }

void LogChannel::Write(LogLevel level, std::string_view text)
{
  std::lock_guard lock(state_->mutex);
  // Redaction comes before escaping, because a secret holding a backslash or control byte would no
  // longer match once escaped.
  std::string line = state_->RedactLocked(text);
  if (state_->escaping) {
    line = Escape(line);
  }
  if (state_->standardError && state_->captures == 0) {
    std::fprintf(stderr, "%s%s%s\n", state_->tag.c_str(), Prefix(level), line.c_str());
  }
  if (state_->file >= 0) {
    state_->Append(Prefix(level) + line + "\n");
  }
  // Copy first: a listener may remove itself.
  const auto listeners = state_->listeners;
  // Runs in order of registration; a listener removed during this round is still called for this
  // line, as the copy holds it.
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

bool LogChannel::SetFile(const std::filesystem::path& file, std::uint64_t maxBytes)
{
  std::lock_guard lock(state_->mutex);
  state_->CloseFile();
  state_->filePath = file;
  // kNoRotation is 0, so it is tested first; the maximum alone would turn it into a 4096-byte
  // limit.
  state_->maxFileBytes = maxBytes == kNoRotation ? kNoRotation : std::max(maxBytes, kSmallestRotation);
  if (file.empty()) {
    return true;
  }
  std::error_code ignored;  // a folder that cannot be made shows as the open failing
  std::filesystem::create_directories(file.parent_path(), ignored);
  return state_->OpenFile();
}

void LogChannel::SetStandardError(bool on)
{
  std::lock_guard lock(state_->mutex);
  state_->standardError = on;
}

void LogChannel::SetEscaping(bool on)
{
  std::lock_guard lock(state_->mutex);
  state_->escaping = on;
}

std::string LogChannel::Escape(std::string_view text)
{
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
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
    if (const std::size_t length = PrintableSequenceLength(text, i); length != 0) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    // A newline becomes \x0a, while those four characters typed literally come out with a doubled
    // backslash, so the two stay distinct.
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
    ++i;
  }
  return out;
}

int LogChannel::AddListener(Listener listener)
{
  std::lock_guard lock(state_->mutex);
  // Ids are not reused, even after Reset, so removing an id that Reset already dropped cannot hit
  // a newer listener.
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
  // A count rather than a flag, so with nested captures standard error stays quiet until the last
  // one ends.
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
  state_->CloseFile();
  state_->filePath.clear();
  state_->standardError = true;
}

}  // namespace base
