#include "store/atomic_file.h"

#include "engine/errors.h"
#include "store/read_only_notice.h"
#include "store/write_access.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace quorvel::store {

namespace {

constexpr char kTemporaryMarker[] = ".tmp-";
constexpr qsizetype kTemporaryMarkerLength = sizeof kTemporaryMarker - 1;
// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMostLinks = 40;

[[noreturn]] void refuse(const QString& path) {
    throw Exception("Unable to write to " + path.toStdString());
}

// The writer never opens the file it replaces, but a rename over a device or
// a FIFO would replace the device node itself (/dev/zero becoming a plain
// file when run by root), so only regular files are replaced.
[[noreturn]] void refuseNotRegular(const QString& path, const QByteArray& target) {
    const std::string named = QFile::encodeName(path) == target
                                  ? std::string("it")
                                  : QFile::decodeName(target).toStdString();
    throw Exception("Unable to write to " + path.toStdString() + ": " + named +
                    " is not a regular file");
}

// What lies at the end of a chain of symbolic links.
struct ReplacedFile {
    enum class Kind { Regular, Missing, NotRegular, EndlessLinks };
    QByteArray name;
    Kind kind;
};

// The text a link holds, joined to the link's folder when it is relative, as
// the kernel reads it. Empty when the link cannot be read.
QByteArray linkDestination(const QByteArray& link) {
    std::vector<char> held(4096);
    const ssize_t length = ::readlink(link.constData(), held.data(), held.size());
    if (length <= 0 || static_cast<size_t>(length) >= held.size()) {
        return {};
    }
    const QByteArray destination(held.data(), length);
    if (destination.startsWith('/')) {
        return destination;
    }
    const qsizetype slash = link.lastIndexOf('/');
    return slash < 0 ? destination : link.left(slash + 1) + destination;
}

// The file the rename must replace: the end of a chain of symbolic links, so
// that a settings file kept elsewhere through a link is updated rather than
// the link being replaced by a plain file. A link whose file does not exist
// yet leads to the file to create, as opening the link for writing would.
ReplacedFile replacedFile(const QByteArray& path) {
    QByteArray current = path;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0) {
            // Nothing there, or a folder on the way that cannot be searched:
            // the temporary file's creation beside it finds out which.
            return {current, ReplacedFile::Kind::Missing};
        }
        if (S_ISREG(st.st_mode)) {
            return {current, ReplacedFile::Kind::Regular};
        }
        if (!S_ISLNK(st.st_mode)) {
            return {current, ReplacedFile::Kind::NotRegular};
        }
        const QByteArray next = linkDestination(current);
        if (next.isEmpty()) {
            return {current, ReplacedFile::Kind::NotRegular};
        }
        current = next;
    }
    return {current, ReplacedFile::Kind::EndlessLinks};
}

// Gives the new file the old one's owner and group, and then its permissions
// (a change of owner clears the set-user-ID bits, so the mode comes last). An
// ordinary user may not give a file away: the owner is then this user, the
// group is kept where the user is one of its members, and the mode is kept.
bool takeOverOwnerAndMode(int fd, const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

QByteArray temporaryFileName(const QByteArray& target, qint64 processId, quint32 number) {
    return target + kTemporaryMarker + QByteArray::number(processId) + '-' +
           QByteArray::number(number);
}

bool isTemporaryFileName(const QString& fileName) {
    // "<name>.tmp-<pid>-<number>", both numbers as QByteArray::number writes
    // them: decimal digits without a leading zero (a lone 0 for number 0).
    const auto isNumber = [](QStringView digits, qsizetype most) {
        if (digits.isEmpty() || digits.size() > most || (digits.size() > 1 && digits[0] == u'0')) {
            return false;
        }
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9') {
                return false;
            }
        }
        return true;
    };
    constexpr qsizetype kMostPidDigits = 19;
    constexpr qsizetype kMostNumberDigits = 10;  // a 32-bit number
    const qsizetype marker = fileName.lastIndexOf(QLatin1String(kTemporaryMarker));
    if (marker <= 0) {
        return false;
    }
    const QStringView numbers = QStringView(fileName).sliced(marker + kTemporaryMarkerLength);
    const qsizetype dash = numbers.indexOf(u'-');
    return dash >= 0 && isNumber(numbers.first(dash), kMostPidDigits) &&
           numbers.first(dash) != u"0" && isNumber(numbers.sliced(dash + 1), kMostNumberDigits);
}

AtomicFileWriter::AtomicFileWriter(const QString& path) : path_(path) {
    const ReplacedFile replaced = replacedFile(QFile::encodeName(path));
    targetName_ = replaced.name;
    switch (replaced.kind) {
        case ReplacedFile::Kind::NotRegular:
            refuseNotRegular(path_, targetName_);
        case ReplacedFile::Kind::EndlessLinks:
            throw Exception("Unable to write to " + path_.toStdString() +
                            ": too many levels of symbolic links");
        case ReplacedFile::Kind::Regular:
            if (!mayWriteFile(QFile::decodeName(targetName_))) {
                readOnly_ = true;
                return;
            }
            break;
        case ReplacedFile::Kind::Missing:
            break;
    }
    // The temporary file is created with the permissions a new file of the user
    // gets (the umask applies); an existing file's permissions are copied at
    // the commit.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporaryName_ =
            temporaryFileName(targetName_, ::getpid(), QRandomGenerator::global()->generate());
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
    if (readOnly_) {
        return true;
    }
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

bool AtomicFileWriter::commit() {
    if (readOnly_) {
        return false;
    }
    if (fd_ < 0) {
        refuse(path_);
    }
    bool written = !failed_;
    struct stat old {};
    const bool replacing = ::lstat(targetName_.constData(), &old) == 0;
    // Something other than a file may have taken the name since the writer
    // was made; it is left as it is.
    const bool regular = !replacing || S_ISREG(old.st_mode);
    if (written && regular && replacing) {
        written = takeOverOwnerAndMode(fd_, old);
    }
    written = written && regular && ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!written || !closed || ::rename(temporaryName_.constData(), targetName_.constData()) != 0) {
        ::unlink(temporaryName_.constData());
        if (!regular) {
            refuseNotRegular(path_, targetName_);
        }
        refuse(path_);
    }
    return true;
}

void AtomicFileWriter::cancel() noexcept {
    if (fd_ < 0) {
        return;
    }
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporaryName_.constData());
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicFileWriter writer(path);
    writer.write(bytes);
    if (!writer.commit()) {
        noticeReadOnlyFile(path);
        return false;
    }
    return true;
}

}  // namespace quorvel::store
