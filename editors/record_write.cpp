#include "editors/record_write.h"

#include "engine/table/dbf_table.h"

namespace quorvel::editors {

namespace {

// Post leaves insert and edit state only once the record is in the file.
bool recordWritten(const engine::TDbfTable& table) {
    return table.State() == engine::TDataSetState::dsBrowse;
}

void switchFilterOffAfterFailure(engine::TDbfTable& table) noexcept {
    try {
        table.SetFiltered(false);
    } catch (...) {
        // The views could not re-read the file either; the first failure is
        // the one to report.
    }
}

}  // namespace

void postRecord(engine::TDbfTable& table, store::EditorMode mode, const std::function<void()>& fill,
                bool& posted) {
    posted = false;
    if (mode == store::EditorMode::Edit) {
        table.Edit();
    } else {
        table.Append();
    }
    try {
        fill();
        table.Post();
        posted = true;
    } catch (...) {
        if (recordWritten(table)) {
            // The record is in the file; what failed is placing the cursor
            // on it: the table's filter cannot be evaluated on the record
            // written (a date it reads was left empty). The filter goes, so
            // the views show every record, the written one among them.
            posted = true;
            switchFilterOffAfterFailure(table);
            throw;
        }
        try {
            table.Cancel();
        } catch (...) {
            // The first failure is the one to report; cancelling only drops
            // the record buffer and leaves the file alone.
        }
        throw;
    }
}

}  // namespace quorvel::editors
