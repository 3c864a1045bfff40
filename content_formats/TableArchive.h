#pragma once
// The table archive: one zlib stream (RFC 1950) whose inflated bytes are entries of two
// strings, the entry name and the entry content (a table document), ended by an empty name.
// Each string is its byte length as a varint (7-bit groups, least significant first) and
// then the UTF-8 bytes. Read returns copies that own their text; Write returns bytes that
// any zlib reader inflates. Bad input throws FormatError with the byte offset (in the
// inflated data, or "zlib stream" for a stream fault); nothing is returned half-read. The
// stream is inflated whole by libdeflate (zlib words the faults of a stream it refuses).
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class TableArchive {
public:
  struct Entry {
    std::string name;
    std::string content;
    bool operator==(const Entry&) const = default;
  };

  // An archive inflating to more than this is refused, so a crafted stream cannot exhaust
  // memory; the tables of a content version are a few megabytes.
  static constexpr std::size_t kDefaultMaxInflatedBytes = std::size_t{256} << 20;

  // An entry of Contents: views into the bytes the Contents owns.
  struct EntryView {
    std::string_view name;
    std::string_view content;
  };
  // The whole archive inflated once, with its entries as views into it (no copy of any
  // document). The views live as long as the Contents that holds them; moving it keeps
  // them valid (the bytes move with it), and it cannot be copied, since a copy's views
  // would still point into the original's bytes.
  class Contents {
  public:
    Contents() = default;
    Contents(Contents&&) noexcept = default;
    Contents& operator=(Contents&&) noexcept = default;
    Contents(const Contents&) = delete;
    Contents& operator=(const Contents&) = delete;

    std::vector<EntryView> entries;

  private:
    friend class TableArchive;
    std::unique_ptr<char[]> inflated_;
  };

  // Entries in archive order, duplicates and all: the caller decides which entries it wants.
  static std::vector<Entry> Read(std::span<const std::byte> archive,
                                 std::size_t maxInflatedBytes = kDefaultMaxInflatedBytes);
  // The same entries without copying them out of the inflated bytes.
  static Contents Open(std::span<const std::byte> archive,
                       std::size_t maxInflatedBytes = kDefaultMaxInflatedBytes);

  // An entry with an empty name would end the archive early, so it is refused.
  static std::vector<std::byte> Write(std::span<const Entry> entries);
};

}  // namespace content
