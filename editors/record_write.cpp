#include "editors/record_write.h"

#include "engine/dbf_table.h"

namespace quorvel::editors {

void postRecord(engine::TDbfTable& table, store::EditorMode mode,
                const std::function<void()>& fill) {
    if (mode == store::EditorMode::Edit) {
        table.Edit();
    } else {
        table.Append();
    }
    try {
        fill();
        table.Post();
    } catch (...) {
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
