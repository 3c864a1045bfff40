/*
 * Finds a text by its hash in a table probed slot by slot, and copies a text not yet held into a
 * block. Prepare supplies the hash and Intern does the lookup; Store places the bytes, and Grow
 * rebuilds the table, moving slots but not the text they point to.
 */
#include "content_formats/StringPool.h"

#include <cstring>

namespace content {

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

// FNV-1a over 8-byte words with a final mix: cheap for the short names and cells of a table.
std::uint64_t Hash(std::string_view text)
{
  std::uint64_t hash = 0xcbf29ce484222325ull ^ text.size();
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    hash = (hash ^ word) * 0x100000001b3ull;
    hash ^= hash >> 29;
  }
  for (; at < text.size(); ++at) {
    hash = (hash ^ static_cast<unsigned char>(text[at])) * 0x100000001b3ull;
  }
  // The slot index is taken from the low bits, so the high bits are folded down into them.
  hash ^= hash >> 32;
  hash *= 0xd6e8feb86659fd93ull;
  hash ^= hash >> 32;
  return hash;
}

}  // namespace

std::uint64_t StringPool::Prepare(std::string_view text) const
{
  const std::uint64_t hash = Hash(text);
  if (!slots_.empty()) {
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }
  return hash;
}

std::string_view StringPool::Intern(std::string_view text, std::uint64_t hash)
{
  // Growing first keeps at least a quarter of the slots empty, so the probe below is sure to end.
  // With 256 slots, 192 strings fit; the next call doubles the table.
  if (slots_.empty() || (size_ + 1) * 4 > slots_.size() * 3) {
    Grow();
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.data == nullptr) {
      slot = {hash, Store(text), text.size()};
      ++size_;
      return {slot.data, slot.length};
    }
    if (slot.hash == hash && std::string_view(slot.data, slot.length) == text) {
      return {slot.data, slot.length};
    }
  }
}

const char* StringPool::Store(std::string_view text)
{
  // A null data pointer marks an empty slot, so the empty text needs a real address.
  static constexpr char kEmpty = '\0';
  if (text.empty()) {
    return &kEmpty;
  }
  if (text.size() > freeBytes_) {
    // A long text gets a block of its own, so the current block's rest is not wasted.
    const std::size_t bytes = text.size() > kBlockBytes / 4 ? text.size() : kBlockBytes;
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
    if (bytes != kBlockBytes) {
      std::memcpy(blocks_.back().get(), text.data(), text.size());
      return blocks_.back().get();
    }
    free_ = blocks_.back().get();
    freeBytes_ = bytes;
  }
  char* stored = free_;
  std::memcpy(stored, text.data(), text.size());
  free_ += text.size();
  freeBytes_ -= text.size();
  return stored;
}

void StringPool::Grow()
{
  // The size stays a power of two, which hash & mask relies on.
  std::vector<Slot> old(slots_.empty() ? 256 : slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.data != nullptr) {
      std::size_t at = slot.hash & mask;
      // Held texts are distinct, so the first empty slot will do and no text is compared.
      while (slots_[at].data != nullptr) {
        at = (at + 1) & mask;
      }
      slots_[at] = slot;
    }
  }
}

}  // namespace content
