#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel::browser {

// A narrowing of a grid's rows beyond its table's filter: of the records the
// table shows, only those the narrowing lets through are rows. It answers
// for records by number, so a filter that changes under it composes with it
// without asking it anew.
class RowNarrowing {
  public:
    virtual ~RowNarrowing() = default;
    // Whether record recno is let through.
    virtual bool shows(std::uint32_t recno) const = 0;
    // Record recno was written (changed, added, deleted); `record` holds its
    // bytes as in the file, deletion flag first, or nothing when it could
    // not be read. The record is tested anew from it.
    virtual void recordWritten(std::uint32_t recno, std::string_view record) = 0;
};

}  // namespace quorvel::browser
