#include "content_formats/TableArchive.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "content_formats/ByteReader.h"
#include "content_formats/ByteWriter.h"
#include "content_formats/FormatError.h"

namespace content {

namespace {

constexpr const char* kSubject = "table archive";
constexpr std::size_t kChunk = 64 * 1024;

[[noreturn]] void FailStream(const std::string& reason)
{
  throw FormatError(kSubject, "zlib stream", reason);
}

// Owns a z_stream for inflating, so every exit path ends it.
class Inflater {
public:
  Inflater()
  {
    if (inflateInit(&stream_) != Z_OK) {
      FailStream("cannot start the decompressor");
    }
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // The whole stream into one buffer. The output space grows by doubling and zlib writes
  // straight into it: small fixed chunks would make zlib copy every chunk into its window.
  std::vector<char> Run(std::span<const std::byte> input, std::size_t maxOutput)
  {
    std::vector<char> out;
    std::size_t used = 0;
    std::size_t consumed = 0;
    // Tables compress about tenfold; the first guess usually holds the whole archive.
    const std::size_t limit = maxOutput < SIZE_MAX ? maxOutput + 1 : maxOutput;  // one past: passed
    const std::size_t capacity = std::clamp<std::size_t>(input.size() * 12, std::min(kChunk, limit), limit);
    int status = Z_OK;
    while (status != Z_STREAM_END) {
      if (stream_.avail_in == 0 && consumed < input.size()) {
        const std::size_t feed = std::min<std::size_t>(input.size() - consumed, UINT_MAX);
        // zlib's interface takes a non-const pointer but does not write through it.
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(input.data() + consumed));
        stream_.avail_in = static_cast<uInt>(feed);
        consumed += feed;
      }
      if (used == out.size()) {
        out.resize(std::min(std::max(capacity, out.size() * 2), limit));
      }
      const std::size_t space = std::min<std::size_t>(out.size() - used, UINT_MAX);
      stream_.next_out = reinterpret_cast<Bytef*>(out.data() + used);
      stream_.avail_out = static_cast<uInt>(space);
      status = inflate(&stream_, Z_NO_FLUSH);
      used += space - stream_.avail_out;
      CheckStatus(status, stream_.avail_in == 0 && consumed == input.size());
      if (used > maxOutput) {
        FailStream("inflates to more than " + std::to_string(maxOutput) + " bytes");
      }
    }
    if (stream_.avail_in != 0 || consumed != input.size()) {
      FailStream("unexpected bytes after the end of the stream");
    }
    out.resize(used);
    return out;
  }

private:
  void CheckStatus(int status, bool inputExhausted)
  {
    switch (status) {
      case Z_OK:
      case Z_STREAM_END: return;
      case Z_BUF_ERROR:
        // No progress was possible: with all input given, the stream is cut short.
        if (inputExhausted) {
          FailStream("truncated (no end of stream)");
        }
        return;
      case Z_NEED_DICT: FailStream("needs a preset dictionary, which archives never use");
      case Z_MEM_ERROR: FailStream("out of memory");
      default: FailStream(std::string("corrupt data (") + (stream_.msg ? stream_.msg : "unknown") + ")");
    }
  }

  z_stream stream_{};
};

// The whole stream in one call of libdeflate, into a buffer that grows until the stream fits
// (or the limit is passed). A stream libdeflate refuses is inflated again by zlib, which tells
// what is wrong with it (truncated, corrupt, a preset dictionary) the way it always has.
std::size_t InflateWhole(std::span<const std::byte> input, std::size_t maxOutput, std::unique_ptr<char[]>& out)
{
  struct Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  const std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) {
    FailStream("out of memory");
  }
  const std::size_t limit = maxOutput < SIZE_MAX ? maxOutput + 1 : maxOutput;  // one past: passed
  // Tables compress about tenfold; this first guess holds a whole archive nearly always.
  std::size_t capacity = std::clamp<std::size_t>(input.size() * 16, std::min(kChunk, limit), limit);
  for (;;) {
    out = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    const libdeflate_result result = libdeflate_zlib_decompress_ex(
        decompressor.get(), input.data(), input.size(), out.get(), capacity, &consumed, &produced);
    if (result == LIBDEFLATE_SUCCESS) {
      if (produced > maxOutput) {
        FailStream("inflates to more than " + std::to_string(maxOutput) + " bytes");
      }
      if (consumed != input.size()) {
        FailStream("unexpected bytes after the end of the stream");
      }
      return produced;
    }
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE) {
      const std::vector<char> inflated = Inflater().Run(input, maxOutput);
      out = std::make_unique_for_overwrite<char[]>(inflated.size());
      std::memcpy(out.get(), inflated.data(), inflated.size());
      return inflated.size();
    }
    if (capacity >= limit) {
      FailStream("inflates to more than " + std::to_string(maxOutput) + " bytes");
    }
    capacity = capacity > limit / 2 ? limit : capacity * 2;
  }
}

std::vector<std::byte> Deflate(std::span<const std::byte> input)
{
  uLongf size = compressBound(static_cast<uLong>(input.size()));
  std::vector<std::byte> out(size);
  const int status =
      compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(input.data()),
                static_cast<uLong>(input.size()), Z_BEST_COMPRESSION);
  if (status != Z_OK) {
    throw FormatError(kSubject, "", "compression failed (zlib status " + std::to_string(status) + ")");
  }
  out.resize(size);
  return out;
}

}  // namespace

TableArchive::Contents TableArchive::Open(std::span<const std::byte> archive, std::size_t maxInflatedBytes)
{
  Contents contents;
  const std::size_t size = InflateWhole(archive, maxInflatedBytes, contents.inflated_);
  ByteReader reader(std::as_bytes(std::span(contents.inflated_.get(), size)), kSubject);
  for (;;) {
    if (reader.AtEnd()) {
      reader.Fail("ends without the empty name that closes the archive");
    }
    const std::string_view name = reader.ReadString();
    if (name.empty()) {
      break;
    }
    if (reader.AtEnd()) {
      reader.Fail("entry " + FormatError::Quote(name) + " has no content");
    }
    contents.entries.push_back({name, reader.ReadString()});
  }
  reader.ExpectEnd("the closing empty name");
  return contents;
}

std::vector<TableArchive::Entry> TableArchive::Read(std::span<const std::byte> archive,
                                                    std::size_t maxInflatedBytes)
{
  const Contents contents = Open(archive, maxInflatedBytes);
  std::vector<Entry> entries;
  entries.reserve(contents.entries.size());
  for (const EntryView& entry : contents.entries) {
    entries.push_back({std::string(entry.name), std::string(entry.content)});
  }
  return entries;
}

std::vector<std::byte> TableArchive::Write(std::span<const Entry> entries)
{
  ByteWriter writer;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name.empty()) {
      throw FormatError(kSubject, "entry " + std::to_string(i + 1),
                        "an empty name would end the archive here");
    }
    writer.WriteString(entries[i].name);
    writer.WriteString(entries[i].content);
  }
  writer.WriteString("");
  return Deflate(writer.Take());
}

}  // namespace content
