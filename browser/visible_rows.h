#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace quorvel::browser {

// The record numbers a grid shows, in file order: one bit per record of the
// file, and the count of shown records before every run of 512 records. A
// million records take 130 KB instead of the 4 MB of a list of numbers, which
// a grid would allocate and fill afresh at every re-read; the row of a record
// and the record of a row are still found in a few steps.
class VisibleRows {
  public:
    // Empties the set and makes room for records 1 .. recordCount.
    void reset(std::uint32_t recordCount);
    // Adds record recno (1-based) after every record added so far. The counts
    // are brought up to date by finish().
    void append(std::uint32_t recno);
    // Ends a run of append().
    void finish();

    std::uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool contains(std::uint32_t recno) const;
    // The record shown in row `row` (0-based); the row must exist.
    std::uint32_t recordAt(std::uint32_t row) const;
    // The row of record recno when it is shown, or the row it would take.
    std::uint32_t rowOf(std::uint32_t recno) const;

    // Makes the set the records of `rows` that are also in `bits` (one bit
    // per record, as the set keeps them).
    void assignIntersection(const VisibleRows& rows, const std::vector<std::uint64_t>& bits);

    // Whether every record of this set is also in `other`.
    bool isSubsetOf(const VisibleRows& other) const;

    // Calls visit(recno) for every record shown, in file order.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (std::size_t w = 0; w < words_.size(); ++w) {
            for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1) {
                visit(static_cast<std::uint32_t>(w * kWordBits) +
                      static_cast<std::uint32_t>(std::countr_zero(bits)) + 1);
            }
        }
    }

    // Adds or removes one record anywhere; both give the record's row.
    std::uint32_t insert(std::uint32_t recno);
    std::uint32_t remove(std::uint32_t recno);

  private:
    static constexpr std::uint32_t kWordBits = 64;
    static constexpr std::uint32_t kWordsPerBlock = 8;
    static constexpr std::uint32_t kBlockBits = kWordBits * kWordsPerBlock;

    void ensureRoom(std::uint32_t recno);
    // The counts of shown records before each block, from block `from` on.
    void recount(std::size_t from);

    std::vector<std::uint64_t> words_;
    std::vector<std::uint32_t> before_;  // shown records before each block
    std::uint32_t size_ = 0;
};

}  // namespace quorvel::browser
