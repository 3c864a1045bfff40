#pragma once
// Stores each distinct string once. Intern returns a view of the pooled copy; the view stays
// valid for the pool's whole lifetime (pooled strings never move and are never dropped), so
// whatever holds such views must keep the pool alive (DataTable holds it by shared_ptr).
// Not thread-safe: one owner at a time.
//
// The texts sit back to back in large blocks and the index is an open-addressing table of
// (hash, view): a table of 20,000 rows interns a few hundred thousand cells, so a node and
// a heap block per string would cost more than most of the strings themselves.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace content {

class StringPool {
public:
  std::string_view Intern(std::string_view text) { return Intern(text, Prepare(text)); }

  // Interning in two steps, for a caller with several texts at hand (the cells of a row):
  // Prepare each first (it hashes the text and starts loading its place in the index), then
  // Intern each with its hash, so the memory waits of the texts overlap. `hash` must be
  // Prepare's answer for `text`; any Intern may come between the two steps.
  std::uint64_t Prepare(std::string_view text) const;
  std::string_view Intern(std::string_view text, std::uint64_t hash);

  // Number of distinct strings held.
  std::size_t Size() const { return size_; }

private:
  struct Slot {
    std::uint64_t hash = 0;
    const char* data = nullptr;  // nullptr: empty slot
    std::size_t length = 0;
  };

  const char* Store(std::string_view text);
  void Grow();

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t freeBytes_ = 0;
};

}  // namespace content
