#include "engine/table/table_locks.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace quorvel::engine {

namespace {
// The pause after each refused lock.
constexpr std::chrono::milliseconds kLockRetryPause{1};
}  // namespace

void TableLocks::reset(TProxyStream* stream, LockProtocolType protocol, int waitBusyRes) {
    stream_ = stream;
    protocol_ = protocol;
    waitBusyRes_ = waitBusyRes;
    lockedRecords_.clear();
    appendLocked_ = false;
}

std::int64_t TableLocks::recordLockOffset(LockProtocolType protocol, std::uint32_t recno) {
    switch (protocol) {
        case LockProtocolType::lpDB4Lock:
            return static_cast<std::uint32_t>(0xEFFFFFFEu - recno);
        case LockProtocolType::lpClipperLock:
            return static_cast<std::uint32_t>(1000000000u + recno);
        case LockProtocolType::lpFoxLock:
            return static_cast<std::uint32_t>(0x7FFFFFFEu - recno);
        case LockProtocolType::lpClipperForFoxLob:
            return recno;
        case LockProtocolType::lpNone:
            break;
    }
    return -1;
}

std::int64_t TableLocks::appendLockOffset(LockProtocolType protocol) {
    switch (protocol) {
        case LockProtocolType::lpDB4Lock:
            return 0xEFFFFFFFu;
        case LockProtocolType::lpClipperLock:
            return 1000000000u;
        case LockProtocolType::lpFoxLock:
            return 0x7FFFFFFEu;
        case LockProtocolType::lpClipperForFoxLob:
            return 0;
        case LockProtocolType::lpNone:
            break;
    }
    return -1;
}

bool TableLocks::exclusiveAccess() const {
    return (stream_->AccessMode.AccessModeInForce() &
            (TAccessMode::kShareExclusive | TAccessMode::kShareDenyWrite)) != 0;
}

bool TableLocks::lockWithRetry(std::int64_t offset) {
    const int attempts = std::max(waitBusyRes_, 1);
    for (int i = 0; i < attempts; ++i) {
        if (stream_->LockRange(offset, 1)) {
            return true;
        }
        std::this_thread::sleep_for(kLockRetryPause);
    }
    return false;
}

bool TableLocks::lockRecord(std::uint32_t recno) {
    if (exclusiveAccess()) {
        return true;
    }
    if (std::find(lockedRecords_.begin(), lockedRecords_.end(), recno) != lockedRecords_.end()) {
        return true;
    }
    if (protocol_ != LockProtocolType::lpNone &&
        !lockWithRetry(recordLockOffset(protocol_, recno))) {
        return false;
    }
    lockedRecords_.push_back(recno);
    return true;
}

void TableLocks::unlockRecord(std::uint32_t recno) {
    if (exclusiveAccess()) {
        return;
    }
    auto it = std::find(lockedRecords_.begin(), lockedRecords_.end(), recno);
    if (it == lockedRecords_.end()) {
        return;
    }
    if (protocol_ == LockProtocolType::lpNone ||
        stream_->UnlockRange(recordLockOffset(protocol_, recno), 1)) {
        lockedRecords_.erase(it);
    }
}

bool TableLocks::holdsRecord(std::uint32_t recno) const {
    return std::find(lockedRecords_.begin(), lockedRecords_.end(), recno) != lockedRecords_.end();
}

bool TableLocks::lockHeader() {
    if (exclusiveAccess()) {
        appendLocked_ = true;
        return true;
    }
    if (appendLocked_) {
        return true;
    }
    appendLocked_ =
        protocol_ == LockProtocolType::lpNone || lockWithRetry(appendLockOffset(protocol_));
    return appendLocked_;
}

void TableLocks::unlockHeader() {
    if (exclusiveAccess() || !appendLocked_) {
        appendLocked_ = false;
        return;
    }
    if (protocol_ == LockProtocolType::lpNone ||
        stream_->UnlockRange(appendLockOffset(protocol_), 1)) {
        appendLocked_ = false;
    }
}

}  // namespace quorvel::engine
