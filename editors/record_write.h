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
//
// `posted` tells whether the record reached the file, also when a failure
// follows: the table's filter may fail on the record just written, when the
// cursor is placed on it. The record then stays, the filter is switched off
// and the failure is raised; the editor must not write the record again.
void postRecord(engine::TDbfTable& table, store::EditorMode mode, const std::function<void()>& fill,
                bool& posted);

}  // namespace quorvel::editors
