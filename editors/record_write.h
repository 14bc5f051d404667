#pragma once

#include "store/issue_stamps.h"

#include <functional>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::editors {

// OK's write of one record: edit mode puts the current record into edit state,
// add mode appends a new record; `fill` writes the fields; the record is posted.
// A failure on the way (a field that does not convert, a refused lock, a full
// disk) cancels the edit or insert before it is raised, so the table is back in
// browse state with nothing half-written (the engine takes back an appended
// record whose header could not be rewritten), and the editor can report it and
// stay open with what was typed.
void postRecord(engine::TDbfTable& table, store::EditorMode mode,
                const std::function<void()>& fill);

}  // namespace quorvel::editors
