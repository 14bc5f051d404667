#include "engine/table/record_cache.h"

#include <algorithm>

namespace quorvel::engine {

void RecordWindow::attach(TProxyStream* stream, std::uint32_t headerLength,
                          std::uint32_t recordLength, std::uint32_t windowRecords) {
    stream_ = stream;
    headerLength_ = headerLength;
    recordLength_ = recordLength;
    windowRecords_ = std::max<std::uint32_t>(windowRecords, 1);
    buffer_.allocate(static_cast<size_t>(windowRecords_) * recordLength_, this, "RecordWindow");
    first_ = 1;
    count_ = 0;
}

void RecordWindow::detach() {
    invalidate();
    buffer_.reset();
    stream_ = nullptr;
}

void RecordWindow::invalidate() {
    if (count_ > 0 && beforeReplace) {
        beforeReplace();
    }
    count_ = 0;
}

std::uint32_t RecordWindow::fetch(std::uint32_t start, std::uint32_t count, ReadAhead readAhead) {
    if (count == 0 || start == 0) {
        return 0;
    }
    count = std::min(count, windowRecords_);
    if (holds(start) && holds(start + count - 1)) {
        return count;
    }
    std::uint32_t readFirst = start;
    std::uint32_t readCount = readAhead == ReadAhead::none ? count : windowRecords_;
    if (readAhead == ReadAhead::backward) {
        const std::uint64_t end = static_cast<std::uint64_t>(start) + count;  // one past
        readFirst = end > windowRecords_ ? static_cast<std::uint32_t>(end - windowRecords_) : 1;
        readFirst = std::min(readFirst, start);
    }
    // Never give up the held records for a read that cannot find any: the
    // cache above may still point into them.
    const std::int64_t size = stream_->Size();
    if (size < 0 || size < headerLength_ + static_cast<std::int64_t>(start) * recordLength_) {
        return 0;
    }
    invalidate();
    const std::int64_t offset =
        headerLength_ + static_cast<std::int64_t>(readFirst - 1) * recordLength_;
    const std::int64_t got = stream_->ReadAt(offset, buffer_.data(),
                                             static_cast<std::int64_t>(readCount) * recordLength_);
    first_ = readFirst;
    count_ = got > 0 ? static_cast<std::uint32_t>(got / recordLength_) : 0;
    if (!holds(start)) {
        return 0;
    }
    return std::min(count, first_ + count_ - start);
}

void TDbfRecordCache::setup(RecordWindow* window, std::uint32_t capacity) {
    window_ = window;
    capacity_ = capacity;
    first_ = 0;
    count_ = 0;
    backFilled_ = false;
    currentSlot_ = -1;
    beforeFirst_ = true;
    afterLast_ = true;
}

void TDbfRecordCache::loadFromStart() {
    window_->invalidate();
    count_ = window_->fetch(1, capacity_, RecordWindow::ReadAhead::none);
    first_ = 1;
    backFilled_ = false;
    currentSlot_ = -1;
    beforeFirst_ = true;
    afterLast_ = count_ == 0;
}

void TDbfRecordCache::loadEnd(std::uint32_t recordCount) {
    backFilled_ = true;
    currentSlot_ = static_cast<int>(capacity_);
    beforeFirst_ = false;
    afterLast_ = true;
    if (recordCount == 0) {
        beforeFirst_ = true;
        count_ = 0;
        return;
    }
    const std::uint32_t first = recordCount >= capacity_ ? recordCount - capacity_ + 1 : 1;
    window_->invalidate();
    const std::uint32_t got =
        window_->fetch(first, recordCount - first + 1, RecordWindow::ReadAhead::none);
    first_ = first;
    count_ = got;
}

void TDbfRecordCache::loadAround(std::uint32_t recno) {
    const std::uint32_t half = capacity_ / 2;
    const std::uint32_t start = recno > half ? recno - half : 1;
    window_->invalidate();
    count_ = window_->fetch(start, capacity_, RecordWindow::ReadAhead::none);
    first_ = start;
    backFilled_ = false;
    currentSlot_ = holds(recno) ? static_cast<int>(recno - start) : 0;
    beforeFirst_ = afterLast_ = count_ == 0;
}

void TDbfRecordCache::placeForward(std::uint32_t start, std::uint32_t got) {
    first_ = start;
    count_ = got;
    backFilled_ = false;
    currentSlot_ = 0;
}

void TDbfRecordCache::readNextBlock() {
    // A cache that held nothing (the table had no records when it was
    // loaded) continues from record 1, so records added since are found.
    const std::uint32_t start = count_ == 0 ? 1 : first_ + count_;
    const std::uint32_t got = window_->fetch(start, capacity_, RecordWindow::ReadAhead::forward);
    if (got > 0) {
        placeForward(start, got);
        afterLast_ = false;
        return;
    }
    keepHeldRecords();
    currentSlot_ = highSlot();
    afterLast_ = true;
}

void TDbfRecordCache::keepHeldRecords() {
    if (count_ > 0 && !(window_->holds(first_) && window_->holds(first_ + count_ - 1))) {
        // A failed read replaced the window: read the held block again.
        count_ = window_->fetch(first_, count_, RecordWindow::ReadAhead::none);
    }
}

void TDbfRecordCache::stepBack() {
    afterLast_ = false;
    --currentSlot_;
    if (currentSlot_ >= lowSlot() && currentSlot_ < highSlot()) {
        return;
    }
    if (count_ > 0 && first_ > 1) {
        const std::uint32_t start = first_ > capacity_ ? first_ - capacity_ : 1;
        const std::uint32_t k = first_ - start;
        if (window_->fetch(start, k, RecordWindow::ReadAhead::backward) == k) {
            first_ = start;
            count_ = k;
            backFilled_ = true;
            currentSlot_ = static_cast<int>(capacity_) - 1;
            beforeFirst_ = false;
            return;
        }
    }
    keepHeldRecords();
    currentSlot_ = lowSlot() - 1;
    beforeFirst_ = true;
}

}  // namespace quorvel::engine
