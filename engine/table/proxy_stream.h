#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/table/access_mode.h"

namespace quorvel::engine {

enum class TProxyStreamType { pstFile, pstInnerStream };

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// One file operation as seen by a trace hook: tests use it to check the exact
// writes and locks of an operation without looking into the file system.
struct ProxyStreamEvent {
    enum Kind { write, lock, unlock };
    Kind kind = write;
    std::int64_t offset = 0;
    std::string bytes;        // the written bytes (write only)
    std::int64_t length = 0;  // the locked length (lock, unlock)
    bool granted = true;      // result of a lock or unlock
};

// The file access object of a table: a disk file or an in-memory stream of
// its own, with byte-range locks. All table I/O goes through it.
class TProxyStream {
  public:
    TProxyStream() = default;
    ~TProxyStream();
    TProxyStream(const TProxyStream&) = delete;
    TProxyStream& operator=(const TProxyStream&) = delete;

    TProxyStreamType ProxyStreamType = TProxyStreamType::pstFile;
    std::string FileName;
    TAccessMode AccessMode;
    // Called for every write, lock and unlock (optional).
    std::function<void(const ProxyStreamEvent&)> OnTrace;
    // Asked before every write (optional): a result other than 0 fails the
    // write with that errno before any byte reaches the file. Tests use it
    // to fail a chosen write, as a full disk or a broken medium would.
    std::function<int(std::int64_t offset, std::int64_t count)> WriteFault;

    // pstFile: opens FileName with the access number (never creates it) and
    // takes the presence lock the number asks for (file_locks.h); when that
    // is refused, the file stays closed. pstInnerStream: rewinds the inner
    // stream.
    void OpenStream();
    // Creates (or truncates) the file for reading and writing, no sharing:
    // a file that another opener holds is left as it is and stays closed.
    void CreateStream();
    void CloseStream();
    bool IsOpen() const;

    // New position, or -1 on failure.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin);
    // Bytes moved, or -1 on failure (errno tells why for pstFile).
    std::int64_t Read(void* buffer, std::int64_t count);
    std::int64_t Write(const void* buffer, std::int64_t count);
    // Positioned I/O that leaves the stream position alone; the same results.
    std::int64_t ReadAt(std::int64_t offset, void* buffer, std::int64_t count);
    std::int64_t WriteAt(std::int64_t offset, const void* buffer, std::int64_t count);
    // Size of the file or stream, -1 on failure.
    std::int64_t Size();
    // Ends the file at the current position.
    bool Truncate();

    // Byte-range lock of this opening without waiting (file_locks.h): a
    // write lock, or a read lock on a file open for reading only; true when
    // granted.
    bool LockRange(std::int64_t offset, std::int64_t length);
    bool UnlockRange(std::int64_t offset, std::int64_t length);
    // Takes and drops a read lock on one byte. A network file system's client
    // treats a lock as the point where what it cached of the file may be
    // stale, so the reads after it see what other clients wrote; on a local
    // disk it costs two system calls. False when the byte is write-locked
    // elsewhere (the cache is then left as it was). Never for a byte this
    // opening holds locked: the read lock would replace that lock and the
    // unlock drop it; tables use kRevalidationLockOffset. Not traced.
    bool Revalidate(std::int64_t offset);

    // Replaces the content by the named file's content. A file that cannot be
    // opened or read raises EDatabaseError and leaves the content as it was.
    void LoadFromFile(const std::string& name);

    // The owned in-memory stream (pstInnerStream).
    std::vector<unsigned char>& InnerStream() { return inner_; }
    int Handle() const { return handle_; }

  private:
    // Whether WriteFault fails this write (errno is set then).
    bool writeRefused(std::int64_t offset, std::int64_t count);
    // Reports a lock or unlock to OnTrace, when a test listens.
    void traceLock(ProxyStreamEvent::Kind kind, std::int64_t offset, std::int64_t length,
                   bool granted);
    int handle_ = -1;
    bool innerOpen_ = false;
    std::vector<unsigned char> inner_;
    std::int64_t innerPos_ = 0;
};

}  // namespace quorvel::engine
