#pragma once
// What the client needs of each table beyond well-formed XML: the columns it reads, and the
// cells it parses as numbers or splits. A table that breaks a rule would load but show
// wrong or missing content, so the packer stops at it: Check throws PackError naming the
// file, the line of the offending row, the row key and the rule. Nothing is changed.
#include "tools/packer/TableSource.h"

namespace packer {

class TableRules {
public:
  static void Check(const TableDocument& doc);
};

}  // namespace packer
