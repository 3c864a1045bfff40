#pragma once
// The screen's maps from bundle name to HashData. They keep insertion order, which is the
// order the bundles were listed in and the order they are decided and written; a later entry
// of a name replaces the earlier one where it stands. Find returns a pointer that stays valid
// until the next Put, Remove or Clear.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/publisher/HashData.h"

namespace publisher {

class HashDictionary {
public:
  void Put(HashData entry);
  bool Remove(std::string_view name);
  void Clear();

  const HashData* Find(std::string_view name) const;
  HashData* Find(std::string_view name);
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }

  const std::vector<HashData>& Entries() const { return entries_; }
  // For changing entries in place; NOTE: a name must not be changed through it (the index
  // would no longer find the entry).
  std::vector<HashData>& Entries() { return entries_; }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

private:
  std::vector<HashData> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace publisher
