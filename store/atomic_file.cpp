#include "store/atomic_file.h"

#include "engine/errors.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace quorvel::store {

namespace {

[[noreturn]] void refuse(const QString& path) {
    throw Exception("Unable to write to " + path.toStdString());
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// The file the rename must replace: the target of a symbolic link, so that a
// settings file kept elsewhere through a link is updated rather than the link
// being replaced by a plain file.
QString replacedFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty()) {
            return target;
        }
    }
    return path;
}

}  // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QString target = replacedFile(path);
    const QByteArray targetName = QFile::encodeName(target);

    // The temporary file is created with the permissions a new file of the user
    // gets (the umask applies); an existing file's permissions are copied below.
    QByteArray temporaryName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporaryName = targetName + ".tmp-" + QByteArray::number(::getpid()) + "-" +
                        QByteArray::number(QRandomGenerator::global()->generate());
        fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        refuse(path);
    }

    bool written = writeAll(fd, bytes);
    struct stat old {};
    if (written && ::stat(targetName.constData(), &old) == 0) {
        written = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    written = written && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporaryName.constData(), targetName.constData()) != 0) {
        ::unlink(temporaryName.constData());
        refuse(path);
    }
}

}  // namespace quorvel::store
