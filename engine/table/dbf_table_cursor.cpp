#include <vector>

#include "engine/errors.h"
#include "engine/table/dbf_structure.h"
#include "engine/table/dbf_table.h"
#include "engine/table/file_locks.h"

namespace quorvel::engine {

namespace {
// Puts the table into the filter-evaluation state for one visibility test and
// back, also when the filter raises.
class FilterStateScope {
  public:
    FilterStateScope(TDataSetState& state, const unsigned char*& test, const unsigned char* record)
        : state_(state), test_(test), saved_(state), savedTest_(test) {
        state_ = TDataSetState::dsFilter;
        test_ = record;
    }
    ~FilterStateScope() {
        state_ = saved_;
        test_ = savedTest_;
    }
    FilterStateScope(const FilterStateScope&) = delete;
    FilterStateScope& operator=(const FilterStateScope&) = delete;

  private:
    TDataSetState& state_;
    const unsigned char*& test_;
    TDataSetState saved_;
    const unsigned char* savedTest_;
};
}  // namespace

void TDbfTable::materializeCurrent() {
    if (current_.present && current_.view != nullptr) {
        current_.own.assign(current_.view, current_.view + recordLength_);
        current_.view = nullptr;
    }
}

bool TDbfTable::isVisible(const unsigned char* record) {
    if (filtered_) {
        // A hidden deleted record needs no filter test: the answer is known.
        if (setDeleted_ && record[0] == kDeletedFlag) {
            return false;
        }
        // A text for which nothing is compiled (no tokens, or never prepared)
        // hides nothing.
        if (!filter_.empty() && expression_->HasExpression()) {
            FilterStateScope scope(state_, testRecord_, record);
            // The record is handed over rather than asked back through the
            // host: this runs once per record of every filtered pass.
            return expression_->PassesRecord(record, trimCType_);
        }
        return true;
    }
    if (setDeleted_) {
        return record[0] != kDeletedFlag;
    }
    return true;
}

void TDbfTable::takeCurrentFromCache() {
    current_.present = true;
    current_.recno = cache_.currentRecno();
    current_.view = cache_.currentBytes();
    current_.own.clear();
}

void TDbfTable::setNoCurrent() {
    current_ = CurrentRecord{};
    eof_ = bof_ = true;
}

TDbfTable::FetchResult TDbfTable::fetchNext() {
    const bool test = filtered_ || setDeleted_;
    for (;;) {
        cache_.stepForward();
        if (cache_.afterLast()) {
            return FetchResult::end;
        }
        if (!test || isVisible(cache_.currentBytes())) {
            takeCurrentFromCache();
            return FetchResult::ok;
        }
    }
}

TDbfTable::FetchResult TDbfTable::fetchPrior() {
    const bool test = filtered_ || setDeleted_;
    for (;;) {
        cache_.stepBack();
        if (cache_.beforeFirst()) {
            return FetchResult::end;
        }
        if (!test || isVisible(cache_.currentBytes())) {
            takeCurrentFromCache();
            return FetchResult::ok;
        }
    }
}

TDbfTable::FetchResult TDbfTable::fetchCurrent() {
    if (!cache_.onRecord()) {
        return FetchResult::error;
    }
    if ((filtered_ || setDeleted_) && !isVisible(cache_.currentBytes())) {
        return FetchResult::error;
    }
    takeCurrentFromCache();
    return FetchResult::ok;
}

void TDbfTable::resync() {
    if (fetchCurrent() == FetchResult::ok || fetchNext() == FetchResult::ok ||
        fetchPrior() == FetchResult::ok) {
        eof_ = bof_ = false;
        return;
    }
    setNoCurrent();
}

void TDbfTable::positionOnCurrent() {
    const std::uint32_t n = current_.recno;
    if (n == 0) {
        return;
    }
    if (!(cache_.onRecord() && cache_.currentRecno() == n)) {
        cache_.loadAround(n);
    }
}

void TDbfTable::settle() {
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        if (modified_) {
            Post();
        } else {
            Cancel();
        }
    }
}

std::uint32_t TDbfTable::wholeRecordsIn(std::int64_t fileSize) const {
    return fileSize > headerLength_
               ? static_cast<std::uint32_t>((fileSize - headerLength_) / recordLength_)
               : 0;
}

std::uint32_t TDbfTable::countRecords() {
    // Every read of the engine, opened for writing or not, stops at the last
    // whole record, whatever the header counts (see Open in dbf_table.h).
    return wholeRecordsIn(stream_.Size());
}

void TDbfTable::noticeRecordCount(std::uint32_t count) {
    if (count != knownRecordCount_) {
        // Records came or went behind the cursor's back (another process).
        knownRecordCount_ = count;
        changeVisibleSet();
    }
}

std::int64_t TDbfTable::recordOffset(std::uint32_t recno) const {
    return headerLength_ + static_cast<std::int64_t>(recno - 1) * recordLength_;
}

std::uint32_t TDbfTable::RecordCount() {
    return Active() ? countRecords() : 0;
}

std::int64_t TDbfTable::RecNo() const {
    if (!Active() || !current_.present) {
        return -1;
    }
    return state_ == TDataSetState::dsInsert ? 0 : current_.recno;
}

void TDbfTable::First() {
    checkActive();
    settle();
    cache_.loadFromStart();
    const FetchResult found = fetchNext();
    if (found != FetchResult::ok) {
        setNoCurrent();
    }
    bof_ = true;
    eof_ = found != FetchResult::ok;
    notifyData();
}

void TDbfTable::Last() {
    checkActive();
    settle();
    const std::uint32_t count = countRecords();
    noticeRecordCount(count);
    cache_.loadEnd(count);
    const FetchResult found = fetchPrior();
    if (found != FetchResult::ok) {
        setNoCurrent();
    }
    eof_ = true;
    bof_ = found != FetchResult::ok;
    notifyData();
}

void TDbfTable::Next() {
    checkActive();
    settle();
    if (eof_ || !current_.present) {
        return;
    }
    // Continue from the current record even when the engine's position went
    // elsewhere (a walk that ran to the end, a bookmark that failed).
    positionOnCurrent();
    if (fetchNext() == FetchResult::ok) {
        bof_ = false;
        notifyMoved();
    } else {
        eof_ = true;
    }
}

void TDbfTable::Prior() {
    checkActive();
    settle();
    if (bof_ || !current_.present) {
        return;
    }
    positionOnCurrent();
    if (fetchPrior() == FetchResult::ok) {
        eof_ = false;
        notifyMoved();
    } else {
        bof_ = true;
    }
}

void TDbfTable::SetRecNo(std::int64_t n) {
    checkActive();
    settle();
    const std::uint32_t count = countRecords();
    noticeRecordCount(count);
    if (n < 1 || n > static_cast<std::int64_t>(count)) {
        return;
    }
    const std::uint32_t recno = static_cast<std::uint32_t>(n);
    std::vector<unsigned char> direct(recordLength_);
    if (stream_.ReadAt(recordOffset(recno), direct.data(), recordLength_) !=
        static_cast<std::int64_t>(recordLength_)) {
        return;
    }
    if ((filtered_ || setDeleted_) && !isVisible(direct.data())) {
        return;
    }
    cache_.loadAround(recno);
    resync();
    notifyMoved();
}

void TDbfTable::refreshView() {
    changeVisibleSet();
    if (current_.present) {
        cache_.loadAround(current_.recno);  // re-reads the block from the file
    }
    resync();
    notifyData();
}

void TDbfTable::Refresh() {
    checkActive();
    settle();
    if (shared_) {
        stream_.Revalidate(kRevalidationLockOffset);  // see NoticeOutsideChanges
        noticed_ = fileSignature();
    }
    refreshView();
}

void TDbfTable::SetFiltered(bool on) {
    if (!Active()) {
        filtered_ = on;
        return;
    }
    settle();
    if (on == filtered_) {
        return;
    }
    if (on && !filter_.empty()) {
        expression_->Prepare(filter_, filterOptions_);  // raises; Filtered stays false
    }
    filtered_ = on;
    refreshView();
}

void TDbfTable::SetSetDeleted(bool hide) {
    if (!Active()) {
        setDeleted_ = hide;
        return;
    }
    settle();
    setDeleted_ = hide;
    refreshView();
}

TBookmark TDbfTable::GetBookmark() const {
    if (!Active() || !current_.present || state_ == TDataSetState::dsInsert) {
        return std::nullopt;
    }
    return current_.recno;
}

void TDbfTable::GotoBookmark(const TBookmark& bookmark) {
    if (!bookmark) {
        return;
    }
    checkActive();
    settle();
    cache_.loadAround(*bookmark);
    if (!cache_.onRecord() || cache_.currentRecno() != *bookmark ||
        ((filtered_ || setDeleted_) && !isVisible(cache_.currentBytes()))) {
        raisePrefixed("Record not found");
    }
    takeCurrentFromCache();
    eof_ = bof_ = false;
    notifyData();
}

}  // namespace quorvel::engine
