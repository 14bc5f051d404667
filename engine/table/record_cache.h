#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/table/dbf_mem_mgr.h"
#include "engine/table/proxy_stream.h"

namespace quorvel::engine {

// A read-ahead window of whole records under the record cache: one large
// positioned read feeds many cache blocks, so a walk costs about one system
// call per megabyte instead of one per cache block. Records are only ever
// taken whole; a short read keeps just the whole records it got.
class RecordWindow {
  public:
    void attach(TProxyStream* stream, std::uint32_t headerLength, std::uint32_t recordLength,
                std::uint32_t windowRecords);
    void detach();
    // Forgets the held records, so the next fetch reads the file again.
    void invalidate();
    // How much a fetch that misses reads: just the records asked for (the
    // cache's own loads), or a whole window after them (walking forward) or
    // before them (walking back).
    enum class ReadAhead { none, forward, backward };
    // Makes records start .. start+count-1 available as far as the file has
    // them and returns how many are.
    std::uint32_t fetch(std::uint32_t start, std::uint32_t count, ReadAhead readAhead);
    bool holds(std::uint32_t recno) const {
        return count_ > 0 && recno >= first_ && recno - first_ < count_;
    }
    unsigned char* data(std::uint32_t recno) {
        return buffer_.data() + static_cast<size_t>(recno - first_) * recordLength_;
    }
    // Called before the held bytes are replaced or dropped, so a holder of a
    // pointer into them can take a copy first.
    std::function<void()> beforeReplace;

  private:
    TProxyStream* stream_ = nullptr;
    std::uint32_t headerLength_ = 0;
    std::uint32_t recordLength_ = 0;
    std::uint32_t windowRecords_ = 0;
    std::uint32_t first_ = 1;
    std::uint32_t count_ = 0;
    DbfBlock buffer_;
};

// The cursor's record cache: capacity slots of consecutive records with the
// five loads of the engine (from the start, the end, around a record, a step
// forward, a step back). Slot contents live in the window underneath.
class TDbfRecordCache {
  public:
    void setup(RecordWindow* window, std::uint32_t capacity);

    void loadFromStart();
    // recordCount is N, the number of whole records in the file.
    void loadEnd(std::uint32_t recordCount);
    void loadAround(std::uint32_t recno);
    void stepForward() {
        beforeFirst_ = false;
        ++currentSlot_;
        if (currentSlot_ < lowSlot() || currentSlot_ >= highSlot()) {
            readNextBlock();
        }
    }
    void stepBack();

    bool beforeFirst() const { return beforeFirst_; }
    bool afterLast() const { return afterLast_; }
    // True when the current slot holds a record and neither flag is set.
    bool onRecord() const {
        return !beforeFirst_ && !afterLast_ && count_ > 0 && currentSlot_ >= lowSlot() &&
               currentSlot_ < highSlot();
    }
    std::uint32_t currentRecno() const {
        return first_ + static_cast<std::uint32_t>(currentSlot_ - lowSlot());
    }
    unsigned char* currentBytes() { return window_->data(currentRecno()); }
    bool holds(std::uint32_t recno) const {
        return count_ > 0 && recno >= first_ && recno - first_ < count_;
    }
    unsigned char* bytesOf(std::uint32_t recno) { return window_->data(recno); }

    std::uint32_t capacity() const { return capacity_; }
    std::uint32_t count() const { return count_; }
    bool backFilled() const { return backFilled_; }
    int currentSlot() const { return currentSlot_; }

  private:
    int lowSlot() const { return backFilled_ ? static_cast<int>(capacity_ - count_) : 0; }
    int highSlot() const {  // one past the last held slot
        return backFilled_ ? static_cast<int>(capacity_) : static_cast<int>(count_);
    }
    void readNextBlock();
    void placeForward(std::uint32_t start, std::uint32_t got);
    void keepHeldRecords();

    RecordWindow* window_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t first_ = 0;  // record number held in the lowest occupied slot
    std::uint32_t count_ = 0;
    bool backFilled_ = false;
    int currentSlot_ = -1;
    bool beforeFirst_ = true;
    bool afterLast_ = true;
};

}  // namespace quorvel::engine
