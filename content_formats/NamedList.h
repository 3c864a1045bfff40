#pragma once
// Entries kept in insertion order and unique by their `name` member: a later entry of a
// name replaces the earlier one where it stands. The order is the order lists are written
// and bundles fetched, so it is part of the formats. Find returns a pointer that stays valid
// until the next Put, Remove or Clear.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace content {

template <class Entry>
class NamedList {
public:
  void Put(Entry entry)
  {
    const auto [found, added] = index_.try_emplace(entry.name, entries_.size());
    if (added) {
      entries_.push_back(std::move(entry));
    } else {
      entries_[found->second] = std::move(entry);
    }
  }

  bool Remove(std::string_view name)
  {
    const auto found = index_.find(std::string(name));
    if (found == index_.end()) {
      return false;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found->second));
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      index_.emplace(entries_[i].name, i);
    }
    return true;
  }

  void Clear()
  {
    entries_.clear();
    index_.clear();
  }

  const Entry* Find(std::string_view name) const
  {
    const auto found = index_.find(std::string(name));
    return found == index_.end() ? nullptr : &entries_[found->second];
  }
  Entry* Find(std::string_view name)
  {
    const auto found = index_.find(std::string(name));
    return found == index_.end() ? nullptr : &entries_[found->second];
  }

  const std::vector<Entry>& Entries() const { return entries_; }
  // For changing entries in place; NOTE: a name must not be changed through it (the index
  // would no longer find the entry).
  std::vector<Entry>& Entries() { return entries_; }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace content
