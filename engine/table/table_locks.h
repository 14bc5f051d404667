#pragma once

#include <cstdint>
#include <vector>

#include "engine/table/proxy_stream.h"

namespace quorvel::engine {

// Where record and append locks are placed in the file.
enum class LockProtocolType { lpNone, lpDB4Lock, lpClipperLock, lpFoxLock, lpClipperForFoxLob };

// The record and append locks of one open table under its lock protocol:
// where each lock sits in the file, the retries of a refused lock, and which
// locks the table holds. Under an exclusive or deny-write access number every
// lock is granted at once without asking the system.
class TableLocks {
  public:
    // At open: the table's file access object and settings; nothing is held.
    void reset(TProxyStream* stream, LockProtocolType protocol, int waitBusyRes);
    void setWaitBusyRes(int attempts) { waitBusyRes_ = attempts; }

    // False when the lock stayed refused for WaitBusyRes tries.
    bool lockRecord(std::uint32_t recno);
    void unlockRecord(std::uint32_t recno);
    bool lockHeader();
    void unlockHeader();
    // Whether this table holds record recno's lock (never under the
    // exclusive shortcut, which holds nothing).
    bool holdsRecord(std::uint32_t recno) const;
    // Whether locks reach the operating system: the access number in force
    // has neither ShareExclusive nor ShareDenyWrite.
    bool reachSystem() const { return stream_ != nullptr && !exclusiveAccess(); }

    // The file offsets of the locks (-1 for lpNone).
    static std::int64_t recordLockOffset(LockProtocolType protocol, std::uint32_t recno);
    static std::int64_t appendLockOffset(LockProtocolType protocol);

  private:
    bool exclusiveAccess() const;
    bool lockWithRetry(std::int64_t offset);

    TProxyStream* stream_ = nullptr;
    LockProtocolType protocol_ = LockProtocolType::lpNone;
    int waitBusyRes_ = 3000;
    std::vector<std::uint32_t> lockedRecords_;
    bool appendLocked_ = false;
};

}  // namespace quorvel::engine
