#include "store/leftover_temporary_files.h"

#include "store/atomic_file.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::store {

namespace {

std::chrono::system_clock::time_point changedAt(const struct stat& st) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) +
            std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

}  // namespace

int removeLeftoverTemporaryFiles(const QString& folder,
                                 std::chrono::system_clock::time_point changedBefore) {
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (listing == nullptr) {
        return 0;
    }
    // Names are looked up and removed relative to the open folder, so a
    // folder renamed meanwhile cannot send the removal elsewhere.
    const int folderFd = ::dirfd(listing);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryFileName(QFile::decodeName(entry->d_name))) {
            continue;
        }
        struct stat st {};
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || changedAt(st) >= changedBefore) {
            continue;
        }
        if (::unlinkat(folderFd, entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

}  // namespace quorvel::store
