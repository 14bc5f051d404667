#include "engine/table/file_locks.h"

#include <fcntl.h>

#include "engine/table/access_mode.h"

namespace quorvel::engine {

namespace {

constexpr unsigned kAccessBits = TAccessMode::kOpenWrite | TAccessMode::kOpenReadWrite;
constexpr unsigned kShareBits =
    TAccessMode::kShareExclusive | TAccessMode::kShareDenyWrite | TAccessMode::kShareDenyNone;

bool setLock(int fd, short type, std::int64_t offset, std::int64_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    lock.l_len = static_cast<off_t>(length);
    lock.l_pid = 0;  // required of open-file-description locks
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

bool sharesWithWriters(unsigned accessNumber) {
    return (accessNumber & kShareBits) == TAccessMode::kShareDenyNone;
}

PresenceLock presenceLockFor(unsigned accessNumber) {
    const bool writer = (accessNumber & kAccessBits) != 0;
    if (sharesWithWriters(accessNumber)) {
        return writer ? PresenceLock::reader : PresenceLock::none;
    }
    return writer ? PresenceLock::exclusive : PresenceLock::reader;
}

bool lockBytes(int fd, std::int64_t offset, std::int64_t length, bool exclusive) {
    return setLock(fd, exclusive ? F_WRLCK : F_RDLCK, offset, length);
}

bool unlockBytes(int fd, std::int64_t offset, std::int64_t length) {
    return setLock(fd, F_UNLCK, offset, length);
}

}  // namespace quorvel::engine
