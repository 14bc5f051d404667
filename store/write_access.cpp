#include "store/write_access.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <utility>

namespace quorvel::store {

namespace {

std::mutex checkLock;
std::function<bool(const QString&)> standIn;

bool operatingSystemAllowsWriting(const QString& path) {
    // AT_EACCESS: the effective user decides, as it does for the write itself.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0) {
        return true;
    }
    // Only a refusal makes the file read-only; any other failure (the file
    // gone in between) is left to the write to find out.
    return errno != EACCES && errno != EPERM && errno != EROFS;
}

}  // namespace

bool mayWriteFile(const QString& path) {
    std::function<bool(const QString&)> check;
    {
        const std::lock_guard lock(checkLock);
        check = standIn;
    }
    return check ? check(path) : operatingSystemAllowsWriting(path);
}

ScopedWriteAccessCheck::ScopedWriteAccessCheck(std::function<bool(const QString& path)> mayWrite) {
    const std::lock_guard lock(checkLock);
    previous_ = std::exchange(standIn, std::move(mayWrite));
}

ScopedWriteAccessCheck::~ScopedWriteAccessCheck() {
    const std::lock_guard lock(checkLock);
    standIn = std::move(previous_);
}

}  // namespace quorvel::store
