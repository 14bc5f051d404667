#include <sys/stat.h>

#include <cstring>

#include "engine/errors.h"
#include "engine/table/dbf_structure.h"
#include "engine/table/dbf_table.h"
#include "engine/table/file_locks.h"

namespace quorvel::engine {

// A table shared with writers of other processes trusts nothing it read
// before the lock that guards what it is about to do: an append reads the
// header under the append lock, Edit reads its record under the record lock,
// Delete writes the record as the file holds it under the same lock. Reads
// that serve views (ScanVisible, ReadRecordBytes, RecordCount) go to the
// file anyway; only the cursor's read-ahead window holds records between
// operations, and the change notice reloads it.

bool TDbfTable::LockRecord(std::uint32_t recno) {
    checkActive();
    return locks_.lockRecord(recno);
}

void TDbfTable::UnlockRecord(std::uint32_t recno) {
    checkActive();
    locks_.unlockRecord(recno);
}

void TDbfTable::rereadHeader() {
    unsigned char fresh[kHeaderSize];
    if (stream_.ReadAt(0, fresh, kHeaderSize) != kHeaderSize) {
        throw EDatabaseError("TDbfTable: the table header cannot be read");
    }
    // Only the count and the date of last update are another writer's to
    // change; the layout read at open stays in force.
    if (readU16(fresh + kHeaderLengthOffset) != headerLength_ ||
        readU16(fresh + kRecordLengthOffset) != recordLength_) {
        throw EDatabaseError("TDbfTable: the table's layout changed while it was open");
    }
    std::memcpy(header_, fresh, sizeof header_);
}

void TDbfTable::lockAndRereadCurrent() {
    const std::uint32_t n = current_.recno;
    if (!locks_.lockRecord(n)) {
        throw ERecordLocked("TDbfTable.InternalEdit: Can not lock DBF record.");
    }
    const std::vector<unsigned char> before(current_.bytes(), current_.bytes() + recordLength_);
    // Always the file's bytes, never the cached ones: the lock is what makes
    // them the record's (on a network share it also drops the client's cache).
    cache_.loadAround(n);
    const bool found = cache_.onRecord() && cache_.currentRecno() == n;
    if (!found || (setDeleted_ && cache_.currentBytes()[0] == kDeletedFlag)) {
        // Another opener deleted it (or cut the file): nothing to edit.
        locks_.unlockRecord(n);
        changeVisibleSet();
        resync();
        notifyData();
        raisePrefixed("Record not found");
    }
    takeCurrentFromCache();
    if (std::memcmp(before.data(), current_.bytes(), recordLength_) != 0) {
        // Another opener changed it: views show what is being edited.
        changeVisibleSet();
        notifyWritten(n);
    }
}

TDbfTable::FileSignature TDbfTable::fileSignature() {
    FileSignature signature;
    struct stat st {};
    if (::fstat(stream_.Handle(), &st) != 0) {
        return signature;
    }
    signature.size = st.st_size;
    signature.modifiedSeconds = st.st_mtim.tv_sec;
    signature.modifiedNanoseconds = st.st_mtim.tv_nsec;
    unsigned char count[4];
    if (stream_.ReadAt(kRecordCountOffset, count, sizeof count) == sizeof count) {
        signature.headerCount = readU32(count);
    }
    return signature;
}

bool TDbfTable::NoticeOutsideChanges() {
    if (!shared_ || state_ != TDataSetState::dsBrowse) {
        return false;
    }
    // Taking a lock makes a network client drop the attributes and pages it
    // cached, so the look below sees the server's file.
    stream_.Revalidate(kRevalidationLockOffset);
    const FileSignature now = fileSignature();
    if (now == noticed_) {
        return false;
    }
    noticed_ = now;
    noticeRecordCount(countRecords());
    refreshView();
    return true;
}

}  // namespace quorvel::engine
