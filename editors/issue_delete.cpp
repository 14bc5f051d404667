/*
 * Deletes a table's current record after a confirmation. The table is tested first, so an absent
 * or closed one never brings up the question.
 */
#include "editors/issue_delete.h"

#include "engine/dbf_table.h"
#include "store/desktop_services.h"

#include <QString>

namespace quorvel::editors {

void deleteCurrentIssue(engine::TDbfTable* table, store::DesktopServices& services,
                        QWidget* parent) {
    if (table == nullptr || !table->Active()) {
        return;
    }
    if (!services.confirm(parent, QStringLiteral("Confirm"), QStringLiteral("Are you sure?"))) {
        return;
    }
    table->Delete();
}

}  // namespace quorvel::editors
