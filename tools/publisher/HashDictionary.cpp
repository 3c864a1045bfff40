/*
 * Keeps the entries in a vector and a map from name to position beside it; lookups go through the
 * map, so both must change together.
 */
#include "tools/publisher/HashDictionary.h"

namespace publisher {

void HashDictionary::Put(HashData entry)
{
  // The size before the push is the position a new entry will take.
  const auto [found, added] = index_.try_emplace(entry.name, entries_.size());
  if (added) {
    entries_.push_back(std::move(entry));
  } else {
    entries_[found->second] = std::move(entry);
  }
}

bool HashDictionary::Remove(std::string_view name)
{
  const auto found = index_.find(std::string(name));
  if (found == index_.end()) {
    return false;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found->second));
  // Erasing moves later entries down: without b, the c of a, b, c goes from 2 to 1, so the
  // positions are rebuilt.
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    index_.emplace(entries_[i].name, i);
  }
  return true;
}

void HashDictionary::Clear()
{
  entries_.clear();
  index_.clear();
}

// The pointer leads into the vector; a later Put, Remove or Clear can invalidate it.
const HashData* HashDictionary::Find(std::string_view name) const
{
  const auto found = index_.find(std::string(name));
  return found == index_.end() ? nullptr : &entries_[found->second];
}

HashData* HashDictionary::Find(std::string_view name)
{
  const auto found = index_.find(std::string(name));
  return found == index_.end() ? nullptr : &entries_[found->second];
}

}  // namespace publisher
