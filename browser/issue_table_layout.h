#pragma once

#include "store/issue_schema.h"

#include <QString>

#include <span>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

// Checks that an open issue table holds every field of its layout at the
// layout's position. The program reads and writes these fields by position, so
// a table that lacks one, or holds it elsewhere, would show one field's text
// under another's name and write a subject into a date. Fields behind the
// layout's last one are allowed and left alone. Throws quorvel::Exception
// naming the file and the first field that is wrong, as in "Maindb.dbf has no
// field SUBJECT"; reads only the table's field list.
void checkIssueTableLayout(const engine::TDbfTable& table,
                           std::span<const store::FieldDefinition> layout, const QString& fileName);

}  // namespace quorvel::browser
