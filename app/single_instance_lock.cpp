#include "app/single_instance_lock.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace quorvel::app {

namespace {
const char kLockName[] = "Quorvel";

std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}
}  // namespace

SingleInstanceLock::SingleInstanceLock(const std::string& lockFilePath) {
    // O_NOFOLLOW: in a shared temporary folder another user could plant a link
    // under our name. O_CLOEXEC: programs the user starts from here (editors,
    // the updater) must not inherit the lock and keep it after we end.
    int fd = ::open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        outcome_ = Outcome::Unavailable;
        return;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        outcome_ = errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
        ::close(fd);
        return;
    }
    fd_ = fd;
    outcome_ = Outcome::Acquired;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the last descriptor releases the flock
    }
}

std::string lockFilePathFor(const std::string& runtimeFolder, const std::string& tempFolder,
                            unsigned userId) {
    if (!runtimeFolder.empty()) {
        return withoutTrailingSlash(runtimeFolder) + "/" + kLockName + ".lock";
    }
    return withoutTrailingSlash(tempFolder) + "/" + kLockName + "-" + std::to_string(userId) +
           ".lock";
}

std::string defaultLockFilePath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string runtimeFolder = runtime ? runtime : "";
    std::error_code error;
    if (!runtimeFolder.empty() && !std::filesystem::is_directory(runtimeFolder, error)) {
        runtimeFolder.clear();
    }
    return lockFilePathFor(runtimeFolder, QDir::tempPath().toLocal8Bit().toStdString(),
                           ::geteuid());
}

}  // namespace quorvel::app
