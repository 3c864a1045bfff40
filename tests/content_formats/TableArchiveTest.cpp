/*
 * Checks the archive of named tables: name and content pairs, each string behind a varint length,
 * closed by an empty name and packed as one zlib stream. Zlib and Inflate call zlib directly, so
 * reader and writer are each tested apart from the other before round trips join them. The rest
 * covers damaged input, the limit on inflated size, where errors are located, and Open, whose
 * entries are views into bytes that its result owns.
 */
#include "content_formats/TableArchive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <type_traits>
#include <vector>

#include "FormatTestSupport.h"

namespace content {
namespace {

using test::CatchFormatError;
using test::Raw;
using test::Sized;
using test::ToBytes;
using test::ToText;

// A zlib stream of `raw`, made without the archive code, so reading is tested against the
// format rather than against our own writer.
std::vector<std::byte> Zlib(std::string_view raw)
{
  // compressBound gives the worst-case size; compress then sets size to the bytes really written,
  // and the resize cuts the rest.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::byte> out(size);
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                     static_cast<uLong>(raw.size())),
            Z_OK);
  out.resize(size);
  return out;
}

// expectedSize must be at least the real inflated size, since uncompress fails when the buffer is
// too small. The result is cut to what was written.
std::string Inflate(const std::vector<std::byte>& stream, std::size_t expectedSize)
{
  std::string out(expectedSize, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size())),
            Z_OK);
  out.resize(size);
  return out;
}

TEST(TableArchiveTest, ReadsEntriesOfAHandBuiltArchive)
{
  // The 200-byte text has a two-byte length (200 = 0x48 + 1 * 128 → 0xC8 0x01); the empty
  // name (one zero byte) closes the archive.
  const std::string longText(200, 'x');
  const std::string raw = Sized("itemTemplate") + Sized("<a/>") + Sized("language_en-ww") +
                          Raw({0xC8, 0x01}) + longText + Raw({0});
  const auto entries = TableArchive::Read(Zlib(raw));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (TableArchive::Entry{"itemTemplate", "<a/>"}));
  EXPECT_EQ(entries[1], (TableArchive::Entry{"language_en-ww", longText}));
}

TEST(TableArchiveTest, WritesTheLayoutAsAPlainZlibStream)
{
  const std::vector<TableArchive::Entry> entries = {{"Dialog", "<r/>"}, {"skipped", ""}};
  // An entry with empty content is still written: the first zero is its content length, the second
  // the closing empty name.
  const std::string expected = Sized("Dialog") + Sized("<r/>") + Sized("skipped") + Raw({0, 0});
  // The 16 spare bytes let surplus output from the writer show up as a difference in the text.
  EXPECT_EQ(Inflate(TableArchive::Write(entries), expected.size() + 16), expected);
}

TEST(TableArchiveTest, RoundTripKeepsOrderDuplicatesAndUtf8)
{
  // Both itemTemplate entries must survive, in order, and the last content holds a zero byte, so
  // nothing may be keyed by name or cut at a zero.
  const std::vector<TableArchive::Entry> entries = {
      {"language_zh-cn", "<language id=\"1\" name=\"\xE4\xBD\xA0\xE5\xA5\xBD\"/>"},
      {"itemTemplate", std::string(70000, 'q')},  // three-byte length
      {"itemTemplate", ""},
      {"x", Raw({0, 1})},
  };
  EXPECT_EQ(TableArchive::Read(TableArchive::Write(entries)), entries);
  EXPECT_TRUE(TableArchive::Read(TableArchive::Write({})).empty());
}

TEST(TableArchiveTest, WriterRefusesAnEmptyName)
{
  // An empty name would read back as the end of the archive and hide what follows it. The location
  // counts entries from 1.
  const std::vector<TableArchive::Entry> entries = {{"a", "1"}, {"", "2"}};
  const FormatError error = CatchFormatError([&] { TableArchive::Write(entries); });
  EXPECT_EQ(error.Location(), "entry 2");
}

TEST(TableArchiveTest, BadArchivesFailWithTheReason)
{
  const std::string body = Sized("a") + Sized("b");
  const std::vector<std::byte> good = Zlib(body + Raw({0}));
  std::vector<std::byte> badTrailer = good;
  // The last byte belongs to the Adler-32 checksum that ends a zlib stream, so the packed data is
  // intact and only the check can fail.
  badTrailer.back() ^= std::byte{0xFF};
  std::vector<std::byte> trailing = good;
  trailing.push_back(std::byte{0});

  struct Case {
    const char* label;
    std::vector<std::byte> bytes;
    const char* reason;
  };
  // Cutting 3 bytes leaves the four-byte checksum incomplete. FF FF 7F claims 2097151 bytes where
  // 3 follow. In the run of eleven FF bytes each one adds 7 bits and asks for another, so the
  // length passes 64 bits at the tenth.
  const std::vector<Case> cases = {
      {"empty input", {}, "truncated"},
      {"not zlib", ToBytes("PK" + Raw({3, 4}) + " not a zlib stream"), "corrupt"},
      {"cut short", {good.begin(), good.end() - 3}, "truncated"},
      {"bad Adler-32", badTrailer, "corrupt"},
      {"bytes after the stream", trailing, "after the end of the stream"},
      {"empty body", Zlib(""), "without the empty name"},
      {"no closing name", Zlib(body), "without the empty name"},
      {"name without content", Zlib(Sized("a")), "has no content"},
      {"name length past the end", Zlib(Raw({5}) + "ab"), "exceeds"},
      {"content length past the end", Zlib(Sized("a") + Raw({0xFF, 0xFF, 0x7F}) + "abc"), "exceeds"},
      {"length over 64 bits", Zlib(std::string(11, '\xFF')), "64 bits"},
      {"bytes after the closing name", Zlib(body + Raw({0}) + "z"), "after the closing empty name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const FormatError error = CatchFormatError([&] { TableArchive::Read(c.bytes); });
    EXPECT_EQ(error.Subject(), "table archive");
    EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
  }
}

TEST(TableArchiveTest, RefusesToInflateBeyondTheLimit)
{
  // 1 MiB of zeros deflates to about a kilobyte: the limit, not the input size, must stop it.
  const std::vector<std::byte> bomb = TableArchive::Write({{{"a", std::string(1 << 20, '\0')}}});
  const FormatError error = CatchFormatError([&] { TableArchive::Read(bomb, 64 * 1024); });
  EXPECT_NE(error.Reason().find("more than 65536 bytes"), std::string::npos) << error.what();
  // The same bytes read in full under the default limit, so the failure above came from the limit
  // and not from the data.
  EXPECT_EQ(TableArchive::Read(bomb).at(0).content.size(), std::size_t{1} << 20);
}

TEST(TableArchiveTest, OffsetsOfBodyErrorsPointIntoTheInflatedBytes)
{
  // The third string, at byte 4, claims 9 bytes of the 3 that remain.
  const FormatError error =
      CatchFormatError([] { TableArchive::Read(Zlib(Sized("a") + Sized("b") + Raw({9}) + "abc")); });
  // "a" and "b" take two bytes each, so the error points at the length byte of the faulty string,
  // not at its text.
  EXPECT_EQ(error.Location(), "byte 4");
}

TEST(TableArchiveTest, LimitHoldsAtExactlyTheInflatedSize)
{
  const std::vector<TableArchive::Entry> entries = {{"itemTemplate", std::string(200000, 'x')}, {"b", "c"}};
  const std::vector<std::byte> archive = TableArchive::Write(entries);
  // 13 bytes for the first name, 3 + 200000 for its content, 4 for "b" and "c" with their lengths,
  // and 1 for the closing name: 200021.
  const std::size_t inflated = Sized("itemTemplate").size() + Sized(entries[0].content).size() + 4 + 1;
  EXPECT_EQ(TableArchive::Read(archive, inflated), entries);
  // The limit is inclusive, so one byte less must fail; a limit of 0 means no bytes at all, not
  // "no limit".
  EXPECT_THROW(TableArchive::Read(archive, inflated - 1), FormatError);
  EXPECT_THROW(TableArchive::Read(archive, 0), FormatError);
}

TEST(TableArchiveTest, OpenViewsTheSameEntriesAsRead)
{
  const std::vector<TableArchive::Entry> entries = {{"a", "<x/>"}, {"a", ""}, {"言語", "テキスト"}};
  // The archive passed in is a temporary, so the views can only stay valid if Contents holds the
  // inflated bytes itself.
  TableArchive::Contents contents = TableArchive::Open(TableArchive::Write(entries));
  const TableArchive::Contents moved = std::move(contents);  // the views follow the bytes
  TableArchive::Contents assigned;
  assigned = TableArchive::Open(TableArchive::Write(entries));
  // The list needs one pointer type: &moved already points to const, &assigned does not, hence the
  // cast. Both move construction and move assignment are checked this way.
  for (const TableArchive::Contents* held : {&moved, static_cast<const TableArchive::Contents*>(&assigned)}) {
    ASSERT_EQ(held->entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(held->entries[i].name, entries[i].name);
      EXPECT_EQ(held->entries[i].content, entries[i].content);
    }
  }
  // A copy would hold views into the bytes of the original, gone with it.
  EXPECT_FALSE(std::is_copy_constructible_v<TableArchive::Contents>);
  EXPECT_FALSE(std::is_copy_assignable_v<TableArchive::Contents>);
}

}  // namespace
}  // namespace content
