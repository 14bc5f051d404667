#include "engine/table/proxy_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/errors.h"
#include "engine/table/file_locks.h"

namespace quorvel::engine {

namespace {

// LoadFromFile reads its source in pieces of this size.
constexpr std::size_t kLoadChunkSize = 61440;

int openFlags(unsigned accessNumber) {
    switch (accessNumber & 0x03) {
        case 1:
            return O_WRONLY;
        case 2:
        case 3:
            return O_RDWR;
        default:
            return O_RDONLY;
    }
}

bool openForWriting(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

TProxyStream::~TProxyStream() {
    CloseStream();
}

void TProxyStream::OpenStream() {
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        innerPos_ = 0;
        innerOpen_ = true;
        return;
    }
    CloseStream();
    const unsigned number = AccessMode.GetAccessMode();
    const int fd = ::open(FileName.c_str(), openFlags(number) | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const PresenceLock presence = presenceLockFor(number);
    if (presence != PresenceLock::none &&
        !lockBytes(fd, kPresenceLockOffset, 1, presence == PresenceLock::exclusive)) {
        // Another opener holds the file in a way that excludes us.
        ::close(fd);
        return;
    }
    handle_ = fd;
}

void TProxyStream::CreateStream() {
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        inner_.clear();
        innerPos_ = 0;
        innerOpen_ = true;
        return;
    }
    CloseStream();
    // Take the exclusive presence lock before truncating, so that a table
    // another opener holds is never emptied under it.
    const int fd = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    if (!lockBytes(fd, kPresenceLockOffset, 1, true) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return;
    }
    handle_ = fd;
}

void TProxyStream::CloseStream() {
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        innerOpen_ = false;
    }
    if (handle_ >= 0) {
        ::close(handle_);  // also drops every lock of this opening
        handle_ = -1;
    }
}

bool TProxyStream::IsOpen() const {
    return ProxyStreamType == TProxyStreamType::pstInnerStream ? innerOpen_ : handle_ >= 0;
}

std::int64_t TProxyStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                            : origin == TSeekOrigin::soCurrent
                                ? innerPos_
                                : static_cast<std::int64_t>(inner_.size());
        if (base + offset < 0) {
            return -1;
        }
        innerPos_ = base + offset;
        return innerPos_;
    }
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    return ::lseek(handle_, offset, whence);
}

std::int64_t TProxyStream::Read(void* buffer, std::int64_t count) {
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        const std::int64_t got = ReadAt(innerPos_, buffer, count);
        innerPos_ += std::max<std::int64_t>(got, 0);
        return got;
    }
    return ::read(handle_, buffer, static_cast<size_t>(count));
}

bool TProxyStream::writeRefused(std::int64_t offset, std::int64_t count) {
    if (!WriteFault) {
        return false;
    }
    const int error = WriteFault(offset, count);
    if (error != 0) {
        errno = error;
    }
    return error != 0;
}

std::int64_t TProxyStream::Write(const void* buffer, std::int64_t count) {
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        const std::int64_t put = WriteAt(innerPos_, buffer, count);
        innerPos_ += std::max<std::int64_t>(put, 0);
        return put;
    }
    const std::int64_t position = ::lseek(handle_, 0, SEEK_CUR);
    if (writeRefused(position, count)) {
        return -1;
    }
    const std::int64_t put = ::write(handle_, buffer, static_cast<size_t>(count));
    if (OnTrace && put >= 0) {
        ProxyStreamEvent e;
        e.offset = position;
        e.bytes.assign(static_cast<const char*>(buffer), static_cast<size_t>(put));
        OnTrace(e);
    }
    return put;
}

std::int64_t TProxyStream::ReadAt(std::int64_t offset, void* buffer, std::int64_t count) {
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        if (!innerOpen_ || offset < 0) {
            return -1;
        }
        const std::int64_t size = static_cast<std::int64_t>(inner_.size());
        const std::int64_t n = std::clamp<std::int64_t>(size - offset, 0, count);
        if (n > 0) {
            std::memcpy(buffer, inner_.data() + offset, static_cast<size_t>(n));
        }
        return n;
    }
    // A read may come back short for reasons other than the end of the file;
    // keep reading until the count is met or the file ends.
    std::int64_t total = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (total < count) {
        const ssize_t got =
            ::pread(handle_, out + total, static_cast<size_t>(count - total), offset + total);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return total > 0 ? total : -1;
        }
        if (got == 0) {
            break;
        }
        total += got;
    }
    return total;
}

std::int64_t TProxyStream::WriteAt(std::int64_t offset, const void* buffer, std::int64_t count) {
    if (writeRefused(offset, count)) {
        return -1;
    }
    std::int64_t total = 0;
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        if (!innerOpen_ || offset < 0) {
            return -1;
        }
        const size_t end = static_cast<size_t>(offset + count);
        if (inner_.size() < end) {
            inner_.resize(end, 0);
        }
        std::memcpy(inner_.data() + offset, buffer, static_cast<size_t>(count));
        total = count;
    } else {
        const auto* in = static_cast<const unsigned char*>(buffer);
        while (total < count) {
            const ssize_t put =
                ::pwrite(handle_, in + total, static_cast<size_t>(count - total), offset + total);
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                total = -1;
                break;
            }
            if (put == 0) {
                errno = ENOSPC;
                total = -1;
                break;
            }
            total += put;
        }
    }
    if (OnTrace && total >= 0) {
        ProxyStreamEvent e;
        e.offset = offset;
        e.bytes.assign(static_cast<const char*>(buffer), static_cast<size_t>(total));
        OnTrace(e);
    }
    return total;
}

std::int64_t TProxyStream::Size() {
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        return static_cast<std::int64_t>(inner_.size());
    }
    struct stat st {};
    if (::fstat(handle_, &st) != 0) {
        return -1;
    }
    return st.st_size;
}

bool TProxyStream::Truncate() {
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        inner_.resize(static_cast<size_t>(innerPos_));
        return true;
    }
    const off_t position = ::lseek(handle_, 0, SEEK_CUR);
    return position >= 0 && ::ftruncate(handle_, position) == 0;
}

void TProxyStream::traceLock(ProxyStreamEvent::Kind kind, std::int64_t offset, std::int64_t length,
                             bool granted) {
    if (OnTrace) {
        ProxyStreamEvent e;
        e.kind = kind;
        e.offset = offset;
        e.length = length;
        e.granted = granted;
        OnTrace(e);
    }
}

bool TProxyStream::LockRange(std::int64_t offset, std::int64_t length) {
    bool granted = true;
    if (ProxyStreamType == TProxyStreamType::pstFile) {
        granted = lockBytes(handle_, offset, length, openForWriting(handle_));
    }
    traceLock(ProxyStreamEvent::lock, offset, length, granted);
    return granted;
}

bool TProxyStream::UnlockRange(std::int64_t offset, std::int64_t length) {
    bool done = true;
    if (ProxyStreamType == TProxyStreamType::pstFile) {
        done = unlockBytes(handle_, offset, length);
    }
    traceLock(ProxyStreamEvent::unlock, offset, length, done);
    return done;
}

bool TProxyStream::Revalidate(std::int64_t offset) {
    if (ProxyStreamType != TProxyStreamType::pstFile || handle_ < 0) {
        return true;
    }
    if (!lockBytes(handle_, offset, 1, false)) {
        return false;
    }
    unlockBytes(handle_, offset, 1);
    return true;
}

void TProxyStream::LoadFromFile(const std::string& name) {
    const int source = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        throw EDatabaseError("TProxyStream.LoadFromFile: Open error \"" + name + "\"");
    }
    // The whole source is read before the content is touched: a read error
    // part way leaves the content as it was.
    std::vector<unsigned char> content;
    std::vector<unsigned char> chunk(kLoadChunkSize);
    for (;;) {
        const ssize_t got = ::read(source, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(source);
            throw EDatabaseError("TProxyStream.LoadFromFile: Read error \"" + name +
                                 "\": " + std::strerror(error));
        }
        if (got == 0) {
            break;
        }
        content.insert(content.end(), chunk.begin(), chunk.begin() + got);
    }
    ::close(source);
    if (ProxyStreamType == TProxyStreamType::pstInnerStream) {
        inner_ = std::move(content);
        innerPos_ = 0;
        return;
    }
    errno = 0;
    const auto size = static_cast<std::int64_t>(content.size());
    if (Seek(0, TSeekOrigin::soBeginning) != 0 || !Truncate() ||
        (size > 0 && WriteAt(0, content.data(), size) != size)) {
        throw EDatabaseError(std::string("TDbfTable: ") + std::strerror(errno != 0 ? errno : EIO));
    }
}

}  // namespace quorvel::engine
