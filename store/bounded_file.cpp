#include "store/bounded_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quorvel::store {

namespace {

[[noreturn]] void refuse(const QString& path, const char* reason) {
    throw RefusedSmallFile(path.toStdString() + reason);
}

[[noreturn]] void unreadable(const QString& path) {
    throw RefusedSmallFile("Unable to read " + path.toStdString());
}

// Closes the descriptor on every way out of the read.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

QString sizeText(qint64 bytes) {
    constexpr qint64 kMebibyte = 1024 * 1024;
    if (bytes % kMebibyte == 0) {
        return QString::number(bytes / kMebibyte) + QStringLiteral(" MB");
    }
    return QString::number(bytes) + QStringLiteral(" bytes");
}

}  // namespace

std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    // The kind is told before the open, since a socket cannot be opened at all;
    // the descriptor is checked again in case the name changed in between.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        unreadable(path);
    }
    if (!S_ISREG(st.st_mode)) {
        refuse(path, " is not a regular file");
    }
    // O_NONBLOCK: opening a FIFO that has no writer must not wait for one. It
    // has no effect on a regular file, the only kind that is read.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        unreadable(path);
    }
    if (::fstat(fd.get(), &st) != 0) {
        unreadable(path);
    }
    if (!S_ISREG(st.st_mode)) {
        refuse(path, " is not a regular file");
    }
    const auto tooLarge = [&] {
        throw RefusedSmallFile(path.toStdString() + " is larger than " +
                               sizeText(maxBytes).toStdString());
    };
    if (st.st_size > maxBytes) {
        tooLarge();
    }

    // The file may grow while it is read: read at most one byte past the limit
    // to tell.
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(st.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) {
                tooLarge();
            }
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n =
            ::read(fd.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            unreadable(path);
        }
        if (n == 0) {
            break;
        }
        filled += n;
    }
    if (filled > maxBytes) {
        tooLarge();
    }
    bytes.truncate(filled);
    return bytes;
}

}  // namespace quorvel::store
