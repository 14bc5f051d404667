#pragma once

#include <QString>

class QWidget;

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::editors {

struct IssueEditorContext;

// The Delete command of an issue grid: nothing when the table is not open;
// otherwise "Are you sure?" with Yes and No, `detail` on the lines under it,
// and No the default, so Enter never deletes. On Yes the table's current
// record is deleted (marked, and gone from the view). Nothing else changes: a
// main issue's sub-issues stay where they are. A table without a visible record
// refuses with its empty-table error, which is raised.
void deleteCurrentIssue(engine::TDbfTable* table, const QString& detail,
                        widgets::DesktopServices& services, QWidget* parent);

// What the question names for the current record of the context's main table:
// its identifier, subject and sub-issue count (from the context's sub-issue
// table); empty without a current record.
QString mainIssueDeleteDetail(const IssueEditorContext& context);
// The same for the current record of a sub-issue table: its identifier,
// subject and main issue. The context gives the code page and the sentences.
QString subIssueDeleteDetail(engine::TDbfTable& subdb, const IssueEditorContext& context);

}  // namespace quorvel::editors
