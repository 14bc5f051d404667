#pragma once

#include <cstdint>

namespace quorvel::engine {

// Byte-range locks on a table file, as every copy of the program and the
// tool take them: open-file-description locks (fcntl F_OFD_SETLK). They are
// owned by one opening of the file, as flock locks are, so a second table
// object on the same file, in this process or another, is another opener; and
// closing some other descriptor of the file never drops them, which classic
// fcntl locks would do for the whole process. They go to the server on NFS
// and SMB like any fcntl lock, and other programs' fcntl and Windows
// byte-range locks on the same bytes see them.

// What an opener marks with the presence lock. Every opener that may be
// kept out, or keeps others out, holds one byte far beyond every lock
// protocol's record and append offsets (their highest is about 5.3e9), so
// the mark never meets a record lock: a write lock for an exclusive writer,
// a read lock for a shared writer or a reader. A write lock and a read lock
// exclude each other, read locks do not, so an exclusive writer keeps every
// other opener out and shared writers and readers open side by side.
enum class PresenceLock { none, reader, exclusive };

// One tebibyte: beyond any dBASE file and beyond every protocol's locks.
inline constexpr std::int64_t kPresenceLockOffset = std::int64_t{1} << 40;

// A byte nobody keeps locked, for TProxyStream::Revalidate's lock.
inline constexpr std::int64_t kRevalidationLockOffset = kPresenceLockOffset + 1;

// The presence lock an access number asks for (TAccessMode bits). Writers:
// ShareDenyNone alone is shared (a read lock), every other number exclusive.
// A reader cannot keep other readers or shared writers out (a read-only
// descriptor takes no write lock), so every reader takes a read lock, which
// keeps exclusive writers out; a reader with ShareDenyNone alone takes none,
// reading beside any opener, its own process's exclusive writers included.
PresenceLock presenceLockFor(unsigned accessNumber);

// Whether an access number shares the file with writers of other processes,
// so that record and append locks must reach the operating system.
bool sharesWithWriters(unsigned accessNumber);

// One byte-range lock without waiting; true when granted. `exclusive` asks
// for a write lock (the descriptor must be open for writing), else a read
// lock (open for reading).
bool lockBytes(int fd, std::int64_t offset, std::int64_t length, bool exclusive);
bool unlockBytes(int fd, std::int64_t offset, std::int64_t length);

}  // namespace quorvel::engine
