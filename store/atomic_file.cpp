#include "store/atomic_file.h"

#include "engine/errors.h"

#include <QFile>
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

// The file the rename must replace: the end of a chain of symbolic links, so
// that a settings file kept elsewhere through a link is updated rather than the
// link being replaced by a plain file. A link whose file does not exist yet
// leads to the file to create, as opening the link for writing would. A chain
// that loops is left to replace the link itself.
QString replacedFile(const QString& path) {
    constexpr int kMostLinks = 40;
    QString current = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            return current;
        }
        current = info.symLinkTarget();
        if (current.isEmpty()) {
            return path;
        }
    }
    return path;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : path_(path), targetName_(QFile::encodeName(replacedFile(path))) {
    // The temporary file is created with the permissions a new file of the user
    // gets (the umask applies); an existing file's permissions are copied at
    // the commit.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporaryName_ = targetName_ + ".tmp-" + QByteArray::number(::getpid()) + "-" +
                         QByteArray::number(QRandomGenerator::global()->generate());
        fd_ = ::open(temporaryName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        refuse(path_);
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    cancel();
}

bool AtomicFileWriter::write(const char* data, qsizetype size) {
    if (fd_ < 0 || failed_) {
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failed_ = true;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void AtomicFileWriter::commit() {
    if (fd_ < 0) {
        refuse(path_);
    }
    bool written = !failed_;
    struct stat old {};
    if (written && ::stat(targetName_.constData(), &old) == 0) {
        written = ::fchmod(fd_, old.st_mode & 07777) == 0;
    }
    written = written && ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!written || !closed || ::rename(temporaryName_.constData(), targetName_.constData()) != 0) {
        ::unlink(temporaryName_.constData());
        refuse(path_);
    }
}

void AtomicFileWriter::cancel() noexcept {
    if (fd_ < 0) {
        return;
    }
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporaryName_.constData());
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

}  // namespace quorvel::store
