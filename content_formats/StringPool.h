#pragma once
// Stores each distinct string once. Intern returns a view of the pooled copy; the view stays
// valid for the pool's whole lifetime (pooled strings never move and are never dropped), so
// whatever holds such views must keep the pool alive (DataTable holds it by shared_ptr).
// Not thread-safe: one owner at a time.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace content {

class StringPool {
public:
  std::string_view Intern(std::string_view text);

  // Number of distinct strings held.
  std::size_t Size() const { return strings_.size(); }

private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  // Node-based: rehashing relinks nodes without moving the strings, so views stay valid.
  std::unordered_set<std::string, Hash, std::equal_to<>> strings_;
};

}  // namespace content
