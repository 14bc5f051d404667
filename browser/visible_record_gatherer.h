#pragma once

#include <cstdint>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

// Takes what it needs from a table's visible records while a grid model
// reads its rows in its pass over them, so that what is needed right after
// (a product list, the reminders that have come) costs no pass of its own.
class VisibleRecordGatherer {
  public:
    virtual ~VisibleRecordGatherer() = default;
    // Starts over for a pass over the (open) table's visible records.
    virtual void restart(const engine::TDbfTable& table) = 0;
    // One visible record, in file order, with its bytes as the table's
    // record scan hands them over.
    virtual void add(std::uint32_t recno, const unsigned char* record) = 0;
    // The pass went over every visible record of this generation of the
    // table's visible set.
    virtual void complete(std::uint64_t generation) = 0;
};

}  // namespace quorvel::browser
