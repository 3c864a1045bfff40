#pragma once
// The list text shared by the "Version", "Update" and package lists: one line of comma-
// separated fields, four per entry (name, size, version, CRC), no separator after the last
// field, the empty text for no entries. Parse also takes the line as a text editor saves
// it: line ends (LF or CR LF) after it and a UTF-8 byte-order mark before it; a line break
// anywhere inside stays an error. Entries keep file order, which is the client's
// download order; a name is held once, and a later entry of a name replaces the earlier one
// in its place (as the publishing tool reads). Parse throws FormatError naming the list, the
// entry and the field; Put refuses a name the format cannot carry, so ToString never fails.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/NamedList.h"
#include "content_formats/UpdateData.h"

namespace content {

class VersionList {
public:
  // `listName` only names the list in error messages, e.g. "Update list of 1900002".
  static VersionList Parse(std::string_view text, std::string_view listName = "version list");
  std::string ToString() const;

  // Adds the entry, or replaces the entry of the same name where it stands. Throws FormatError
  // for an empty name or one holding a comma or a line break.
  void Put(UpdateData entry);
  bool Remove(std::string_view name) { return entries_.Remove(name); }
  const UpdateData* Find(std::string_view name) const { return entries_.Find(name); }

  const std::vector<UpdateData>& Entries() const { return entries_.Entries(); }
  std::size_t Size() const { return entries_.Size(); }
  bool Empty() const { return entries_.Empty(); }

private:
  NamedList<UpdateData> entries_;
};

// The three lists differ in what they list, not in their text.
using UpdateList = VersionList;
using PackageList = VersionList;

}  // namespace content
