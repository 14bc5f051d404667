#pragma once

#include "store/issue_schema.h"

#include <QString>

#include <span>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

// Checks that an open issue table has every field of its layout, by name in
// any letter case. The program reads and writes the fields by position, so a
// table with fewer fields fails at the first click or edit that reaches past
// its last one, and the filters name PRODUCT and ISSUEID. A table made
// elsewhere whose fields stand in another order, or that has further fields,
// is accepted and read by position. Throws quorvel::Exception naming the file
// and the first field of the layout that it lacks, as in "Maindb.dbf has no
// field SUBJECT"; reads only the table's field list.
void checkIssueTableFields(const engine::TDbfTable& table,
                           std::span<const store::FieldDefinition> layout, const QString& fileName);

}  // namespace quorvel::browser
