#pragma once

#include "browser/packed_numbers.h"
#include "browser/text_folding.h"
#include "browser/visible_rows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine {
class TDbfTable;
struct TDbfFieldDef;
}  // namespace quorvel::engine

namespace quorvel::browser {

class SortableAlphabet;

enum class SortDirection { Ascending, Descending };

// How a grid's rows compare by one field: text without regard to letter case
// and accents (TextFolding), dates by date, numbers by value, logicals false
// before true. A date, number or logical without a value comes last in
// either direction; empty text is the smallest text. Equal values keep the
// table's order in either direction: the order is that of (value, record
// number).
class SortKey {
  public:
    SortKey(const engine::TDbfFieldDef& field, const TextFolding& folding, SortDirection direction);

    SortDirection direction() const { return direction_; }
    // The field's value in a record as it identifies it: equal bytes, equal
    // values. A view into the record.
    std::string_view valueOf(const unsigned char* record) const;
    // Whether a value counts as none (it then comes last).
    bool isEmpty(std::string_view value) const;
    // A value's form whose byte order is the value's ascending order; for a
    // value that is not empty.
    std::string sortable(std::string_view value) const;
    // The same into `out`, whose room is used again.
    void sortableInto(std::string_view value, std::string& out) const;
    // When a value's sortable form is its bytes' weights one by one, the
    // weights; else nullptr.
    const std::uint8_t* byteWeights() const;
    // Whether record a, whose value is `a`, comes before record b.
    bool before(std::string_view a, std::uint32_t recnoA, std::string_view b,
                std::uint32_t recnoB) const;
    // The same for values already made sortable (an empty one as an empty
    // string with `emptyA` set).
    bool sortableBefore(const std::string& a, bool emptyA, std::uint32_t recnoA,
                        const std::string& b, bool emptyB, std::uint32_t recnoB) const;

  private:
    enum class Kind { Text, Date, Integer, Float, Logical };

    Kind kind_;
    std::uint32_t offset_;
    std::uint32_t width_;
    int decimals_;
    TextFolding folding_;
    SortDirection direction_;
};

// The rows of a sorted grid: the shown records (a VisibleRows, in file order)
// in the key's order, and for each record's place in file order its sorted
// row, each in as few bytes as the numbers need (PackedNumbers): three each
// way for a million records. Records added and removed one at a time take
// their sorted place.
class RowOrder {
  public:
    RowOrder() = default;

    std::uint32_t size() const { return static_cast<std::uint32_t>(records_.size()); }
    // The record of sorted row `row`; the row must exist.
    std::uint32_t recordAt(std::uint32_t row) const { return records_[row]; }
    // The sorted row of the record at place `rank` of the shown records in
    // file order.
    std::uint32_t rowOfRank(std::uint32_t rank) const { return rows_[rank]; }

    // Where record recno, whose value is `value` and whose place in file
    // order would be `rank`, takes its sorted row; `readValue` gives the
    // value of the record of a row, as the probes of a binary search need
    // (the table is read, not held).
    template <typename ReadValue>
    std::uint32_t placeOf(const SortKey& key, std::string_view value, std::uint32_t recno,
                          ReadValue&& readValue) const;
    // Adds record recno at sorted row `row` and file-order place `rank`.
    void insert(std::uint32_t row, std::uint32_t rank, std::uint32_t recno);
    // Removes the record at sorted row `row`, file-order place `rank`.
    void remove(std::uint32_t row, std::uint32_t rank);

    // The order of `fewer`, a subset of the records it orders, in the same
    // order: what a narrowing leaves of sorted rows is sorted.
    RowOrder narrowedTo(const VisibleRows& fewer) const;

    // The memory it holds, for the benchmark.
    std::size_t bytesHeld() const { return records_.bytesHeld() + rows_.bytesHeld(); }

  private:
    friend class RowOrderBuilder;

    PackedNumbers records_;  // sorted row -> record number
    PackedNumbers rows_;     // place in file order -> sorted row
};

// Sorts the shown records of a grid in one pass over them. The records are
// handed over in file order; each distinct value gets a number, so each
// record costs four bytes while the values are few. When the distinct values
// take more room than that allows, the pass only learns which bytes the
// values have at each position (SortableAlphabet); the records are then
// sorted in rounds, each a pass over the table that gives every record still
// tied with others a four-byte code of its next positions, until no two
// records with different values share one. The first round usually decides
// nearly every record: a prefix all values share costs no bit.
class RowOrderBuilder {
  public:
    RowOrderBuilder(SortKey key, std::uint32_t expected);
    ~RowOrderBuilder();
    RowOrderBuilder(RowOrderBuilder&&) noexcept;
    RowOrderBuilder& operator=(RowOrderBuilder&&) noexcept;

    // The next shown record, in file order, with its bytes.
    void add(const unsigned char* record);
    // The order of the records added, which are `shown`'s records; `table`
    // is read again only for records that share a prefix.
    RowOrder finish(const VisibleRows& shown, engine::TDbfTable& table);

  private:
    struct Values;

    void switchToCodes();
    void learn(std::string_view value);
    // The bytes of a value that is not empty, as the alphabet reads them.
    std::string_view bytesToCode(std::string_view value);
    RowOrder finishByValues(const VisibleRows& shown);
    RowOrder finishByCodes(const VisibleRows& shown, engine::TDbfTable& table);

    SortKey key_;
    std::uint32_t expected_;
    // Per record added: the number of its value (in as few bytes as the
    // numbers need), while the values are few.
    PackedNumbers perRecord_;
    std::unique_ptr<Values> values_;
    // Once they are not: the records added and what their values hold.
    std::unique_ptr<SortableAlphabet> alphabet_;
    std::uint32_t added_ = 0;
    std::string sortable_;
};

template <typename ReadValue>
std::uint32_t RowOrder::placeOf(const SortKey& key, std::string_view value, std::uint32_t recno,
                                ReadValue&& readValue) const {
    std::uint32_t low = 0;
    std::uint32_t high = size();
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::uint32_t other = records_[middle];
        const std::string otherValue = readValue(other);
        if (key.before(otherValue, other, value, recno)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

}  // namespace quorvel::browser
