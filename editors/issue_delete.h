#pragma once

class QWidget;

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class DesktopServices;
}

namespace quorvel::editors {

// The Delete command of an issue grid: nothing when the table is not open;
// otherwise "Are you sure?" with Yes and No, and on Yes the table's current
// record is deleted (marked, and gone from the view). Nothing else changes: a
// main issue's sub-issues stay where they are. A table without a visible record
// refuses with its empty-table error, which is raised.
void deleteCurrentIssue(engine::TDbfTable* table, store::DesktopServices& services,
                        QWidget* parent);

}  // namespace quorvel::editors
