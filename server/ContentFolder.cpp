/*
 * Reads the published content tree to tell which version is newest and which file a relative path
 * names. Current joins NewestVersion, which tries the numbered folders, with TableVersionId, which
 * reads XML/Version, and throws a RequestError if either finds nothing. Find works separately and
 * maps a requested path to a real file under the root. Nothing is cached, so newly published
 * content is seen on the next call.
 */
#include "server/ContentFolder.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "base/DecimalText.h"
#include "content_formats/FormatError.h"
#include "content_formats/VersionList.h"
#include "content_formats/VersionNumber.h"
#include "server/RequestError.h"
#include "server/ServerLog.h"

namespace server {

namespace {

constexpr std::size_t kMaxTableIdLength = 64;

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file)
{
  std::error_code error;
  // The limit is 16777216 bytes, inclusive. If the size cannot be read, file_size returns the
  // largest uintmax_t, which fails the same test.
  if (!std::filesystem::is_regular_file(file, error) ||
      std::filesystem::file_size(file, error) > (1u << 24)) {
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::int32_t> FolderNumber(const std::string& name)
{
  const std::optional<std::int32_t> number = base::ParseDecimal<std::int32_t>(name);
  if (!number || *number < 0) {
    return std::nullopt;
  }
  // Only the canonical spelling: "01900000" would name a folder the client never asks for.
  if (std::to_string(*number) != name) {
    return std::nullopt;
  }
  return number;
}

bool IsTableId(std::string_view id)
{
  if (id.empty() || id.size() > kMaxTableIdLength) {
    return false;
  }
  for (const char c : id) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) {
      return false;
    }
  }
  return true;
}

RequestError NothingPublished(std::string detail)
{
  return {ErrorCode::kNothingPublished, "No game content has been published yet. Please try again later.",
          std::move(detail)};
}

}  // namespace

ContentFolder::ContentFolder(std::filesystem::path root, std::string platform)
    : root_(std::move(root)), platform_(std::move(platform))
{
}

ContentFolder::Published ContentFolder::Current() const
{
  const auto number = NewestVersion();
  if (!number) {
    throw NothingPublished("no version folder with a readable " + platform_ + "/Version list in " +
                           root_.string());
  }
  const auto tableId = TableVersionId();
  if (!tableId) {
    throw NothingPublished("no table version id in " + (root_ / "XML" / "Version").string());
  }
  return {*number, content::VersionNumber::ToText(*number), *tableId};
}

std::optional<std::int32_t> ContentFolder::NewestVersion() const
{
  std::error_code error;
  std::optional<std::int32_t> newest;
  // With the error code given, a root that cannot be opened yields an empty walk, so the result is
  // no version. The order of entries is unspecified, hence the comparison with the best so far.
  for (const auto& entry : std::filesystem::directory_iterator(root_, error)) {
    const auto number = FolderNumber(entry.path().filename().string());
    // Compared before any file is read: once 1900000 is accepted, 1800000 is skipped unopened,
    // while 2000000 is still tried.
    if (!number || (newest && *number <= *newest)) {
      continue;
    }
    const auto list = ReadSmallFile(entry.path() / platform_ / "Version");
    if (!list) {
      continue;
    }
    try {
      // Parsed only to see whether it throws; the result is dropped. newest is set afterwards, so
      // a newer folder with an unreadable list leaves the older version in force.
      content::VersionList::Parse(*list, "Version list of " + std::to_string(*number));
      newest = number;
    } catch (const content::FormatError& failure) {
      ServerLog::Warning(std::string("passing over a version that does not read: ") + failure.what());
    }
  }
  return newest;
}

std::optional<std::string> ContentFolder::TableVersionId() const
{
  auto text = ReadSmallFile(root_ / "XML" / "Version");
  if (!text) {
    return std::nullopt;
  }
  // Publishing tools and editors add a final line break; the id itself never has blanks.
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == ' ')) {
    text->pop_back();
  }
  // Checked after trimming, so a file of nothing but line breaks ends up empty and is refused.
  if (!IsTableId(*text)) {
    ServerLog::Warning("the table version file holds no valid id");
    return std::nullopt;
  }
  return text;
}

std::optional<std::filesystem::path> ContentFolder::Find(std::string_view relative) const
{
  std::filesystem::path file = root_;
  std::size_t start = 0;
  // The bound includes size() so that an empty last part is still a valid substr. For "a/b" the
  // parts start at 0 and 2, and start then becomes 4 and ends the loop.
  while (start <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', start), relative.size());
    const std::string_view part = relative.substr(start, end - start);
    start = end + 1;
    // Leading, doubled and trailing slashes add nothing: "/a//b/" names the same file as "a/b".
    if (part.empty()) {
      continue;
    }
    // The leading-dot test refuses ".", ".." and hidden files alike. A backslash is a separator on
    // Windows, and a NUL would cut the path short in system calls.
    if (part.front() == '.' || part.find('\\') != std::string_view::npos ||
        part.find('\0') != std::string_view::npos) {
      return std::nullopt;
    }
    file /= std::string(part);
  }
  if (file == root_) {
    return std::nullopt;
  }
  // A link inside the folder may point anywhere (a link to the data folder would serve the
  // database): only the real path counts, and it must lie inside the real root.
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(file, error);
  if (error || !std::filesystem::is_regular_file(real, error)) {
    return std::nullopt;
  }
  const std::filesystem::path realRoot = std::filesystem::canonical(root_, error);
  if (error) {
    return std::nullopt;
  }
  // Compared part by part, not as text: with the root /srv/content, the file /srv/content2/x
  // differs at the second name, though its text begins the same.
  const auto [rootEnd, fileAt] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
  if (rootEnd != realRoot.end() || fileAt == real.end()) {
    return std::nullopt;
  }
  // The resolved path is returned, so the caller opens the file that was checked and does not
  // follow the link again.
  return real;
}

}  // namespace server
