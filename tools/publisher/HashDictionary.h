#pragma once
// The screen's maps from bundle name to HashData. They keep insertion order, which is the
// order the bundles were listed in and the order they are decided and written; a later entry
// of a name replaces the earlier one where it stands.
#include "content_formats/NamedList.h"
#include "tools/publisher/HashData.h"

namespace publisher {

class HashDictionary : public content::NamedList<HashData> {
public:
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
};

}  // namespace publisher
