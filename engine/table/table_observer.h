#pragma once

#include <cstdint>

namespace quorvel::engine {

class TDbfTable;

// Change notifications for views attached to a table (grids, detail lines).
// Nothing is delivered while DisableControls is in force; the EnableControls
// that ends it reports stateChanged (when the state differs) and dataChanged.
class TableObserver {
  public:
    virtual ~TableObserver() = default;
    // The table's State() changed (open, close, edit, insert, browse).
    virtual void stateChanged(TDbfTable&) {}
    // The set of visible records may have changed: re-read the whole view
    // (open, close, filter or SetDeleted switched, Refresh, First, Last).
    virtual void dataChanged(TDbfTable&) {}
    // The current record is another one (Next, Prior, RecNo, resync).
    virtual void currentRecordMoved(TDbfTable&) {}
    // Record recno was written to the file (Post of an edit, Post of a new
    // record, Delete); only that record needs to be tested again.
    virtual void recordWritten(TDbfTable&, std::uint32_t /*recno*/) {}
    // A field of the current record buffer was set by SetEditText.
    virtual void fieldChanged(TDbfTable&, int /*field*/) {}
};

}  // namespace quorvel::engine
