#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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
    // The same as one bit per record (record n is bit (n-1) % 64 of word
    // (n-1) / 64; records beyond the words are not let through), for a
    // narrowing that keeps them so; nullptr when it asks shows() only.
    virtual const std::vector<std::uint64_t>* bits() const { return nullptr; }
    // Record recno was written (changed, added, deleted); `record` holds its
    // bytes as in the file, deletion flag first, or nothing when it could
    // not be read. The record is tested anew from it.
    virtual void recordWritten(std::uint32_t recno, std::string_view record) = 0;
};

}  // namespace quorvel::browser
