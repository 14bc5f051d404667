#include "browser/visible_rows.h"

#include <algorithm>
#include <bit>

namespace quorvel::browser {

namespace {

std::uint32_t wordsFor(std::uint32_t records) {
    // Rounds up: 64 records need one word, 65 need two, and none need none.
    return (records + 63) / 64;
}

}  // namespace

void VisibleRows::reset(std::uint32_t recordCount) {
    words_.assign(wordsFor(recordCount), 0);
    before_.assign((words_.size() + kWordsPerBlock - 1) / kWordsPerBlock, 0);
    size_ = 0;
}

void VisibleRows::assignIntersection(const VisibleRows& rows,
                                     const std::vector<std::uint64_t>& bits) {
    words_.resize(rows.words_.size());
    before_.assign(rows.before_.size(), 0);
    size_ = 0;
    for (std::size_t w = 0; w < words_.size(); ++w) {
        words_[w] = w < bits.size() ? rows.words_[w] & bits[w] : 0;
        size_ += static_cast<std::uint32_t>(std::popcount(words_[w]));
    }
    recount(0);
}

bool VisibleRows::isSubsetOf(const VisibleRows& other) const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
        const std::uint64_t theirs = w < other.words_.size() ? other.words_[w] : 0;
        if ((words_[w] & ~theirs) != 0) {
            return false;
        }
    }
    return true;
}

void VisibleRows::ensureRoom(std::uint32_t recno) {
    // Record numbers start at 1; a 0 would wrap round to a huge word index, so callers rule it out
    // first.
    const std::size_t word = (recno - 1) / kWordBits;
    if (word < words_.size()) {
        return;
    }
    const std::size_t oldBlocks = before_.size();
    words_.resize(word + 1, 0);
    before_.resize((words_.size() + kWordsPerBlock - 1) / kWordsPerBlock, 0);
    // The new blocks start where the old ones end.
    recount(oldBlocks == 0 ? 0 : oldBlocks - 1);
}

void VisibleRows::append(std::uint32_t recno) {
    if (recno == 0 || contains(recno)) {
        return;
    }
    ensureRoom(recno);
    // Record 70 is bit 5 of word 1, since 69 is 64 + 5.
    words_[(recno - 1) / kWordBits] |= std::uint64_t{1} << ((recno - 1) % kWordBits);
    ++size_;
}

void VisibleRows::finish() {
    recount(0);
}

void VisibleRows::recount(std::size_t from) {
    if (before_.empty()) {
        return;
    }
    if (from == 0) {
        before_[0] = 0;
    }
    // Each entry builds on the one before it, so everything ahead of `from` must already be right.
    // Only blocks followed by another are summed, and those are full, so w stays inside words_.
    for (std::size_t block = std::max<std::size_t>(from, 1); block < before_.size(); ++block) {
        std::uint32_t shown = before_[block - 1];
        const std::size_t first = (block - 1) * kWordsPerBlock;
        for (std::size_t w = first; w < first + kWordsPerBlock; ++w) {
            shown += static_cast<std::uint32_t>(std::popcount(words_[w]));
        }
        before_[block] = shown;
    }
}

bool VisibleRows::contains(std::uint32_t recno) const {
    if (recno == 0) {
        return false;
    }
    const std::size_t word = (recno - 1) / kWordBits;
    return word < words_.size() && (words_[word] >> ((recno - 1) % kWordBits) & 1) != 0;
}

// Counts the shown records with a lower number. With 3, 5 and 9 shown, record 5 gives row 1;
// record 6, not shown, gives 2, the row it would take.
std::uint32_t VisibleRows::rowOf(std::uint32_t recno) const {
    if (recno == 0) {
        return 0;
    }
    const std::size_t word = (recno - 1) / kWordBits;
    if (word >= words_.size()) {
        // Every shown record lies below one past the end of the bitmap.
        return size_;
    }
    const std::size_t block = word / kWordsPerBlock;
    std::uint32_t row = before_[block];
    for (std::size_t w = block * kWordsPerBlock; w < word; ++w) {
        row += static_cast<std::uint32_t>(std::popcount(words_[w]));
    }
    // Masks the bits below the record's own, which is not counted itself.
    const std::uint64_t lower = (std::uint64_t{1} << ((recno - 1) % kWordBits)) - 1;
    return row + static_cast<std::uint32_t>(std::popcount(words_[word] & lower));
}

std::uint32_t VisibleRows::recordAt(std::uint32_t row) const {
    // The last block that starts at or before the row holds it.
    const auto after = std::upper_bound(before_.begin(), before_.end(), row);
    const auto block = static_cast<std::size_t>(after - before_.begin()) - 1;
    std::uint32_t left = row - before_[block];
    const std::size_t end = std::min(words_.size(), (block + 1) * kWordsPerBlock);
    for (std::size_t w = block * kWordsPerBlock; w < end; ++w) {
        std::uint64_t bits = words_[w];
        const auto shown = static_cast<std::uint32_t>(std::popcount(bits));
        if (left >= shown) {
            left -= shown;
            continue;
        }
        // With 3, 5 and 9 shown, row 1 drops the bit of record 3; the lowest one left is bit 4,
        // record 5.
        for (; left > 0; --left) {
            bits &= bits - 1;  // drops the lowest shown record
        }
        return static_cast<std::uint32_t>(w * kWordBits) +
               static_cast<std::uint32_t>(std::countr_zero(bits)) + 1;
    }
    return 0;  // not reached for a row below size()
}

std::uint32_t VisibleRows::insert(std::uint32_t recno) {
    if (recno != 0 && !contains(recno)) {
        ensureRoom(recno);
        words_[(recno - 1) / kWordBits] |= std::uint64_t{1} << ((recno - 1) % kWordBits);
        ++size_;
        // The block's own start is unaffected, but all later ones shift by one.
        recount((recno - 1) / kBlockBits);
    }
    return rowOf(recno);
}

std::uint32_t VisibleRows::remove(std::uint32_t recno) {
    // The row the record held, or would have held if it was not shown.
    const std::uint32_t row = rowOf(recno);
    if (contains(recno)) {
        words_[(recno - 1) / kWordBits] &= ~(std::uint64_t{1} << ((recno - 1) % kWordBits));
        --size_;
        recount((recno - 1) / kBlockBits);
    }
    return row;
}

}  // namespace quorvel::browser
