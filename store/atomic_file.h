#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel::store {

// Replaces the file at `path` so that any reader, and the disk after a crash or
// a power cut, sees either the whole old file or the whole new one: the bytes
// go to a temporary file in the same folder, which is flushed to disk and then
// renamed over the old file. An existing file keeps its permissions, and its
// owner and group as far as this process may give them.
//
// A symbolic link (or a chain of them) is followed to the file it leads to,
// which is the one replaced; the link stays. Only a regular file, or a name
// where nothing exists yet, is ever replaced: a folder, a device, a FIFO or a
// socket, named directly or through a link, is refused and left as it is.
//
// A file this process may not write (see write_access.h) is left byte for byte
// as it is: the writer takes the bytes and drops them, and commit() says that
// nothing was replaced. The program goes on with what it holds in memory.
//
// Written piece by piece, so that a large file (a table copied to the backup
// folder) never has to be held in memory whole. Nothing replaces the old file
// until commit(); a writer destroyed without it removes its temporary file.
class AtomicFileWriter {
  public:
    // Throws quorvel::Exception("Unable to write to " + path) when the folder
    // refuses the temporary file, and "Unable to write to <path>: ... is not a
    // regular file" for a folder, device, FIFO or socket.
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // True when the file exists and this process may not write it: every
    // write is then dropped and commit() leaves the file as it is.
    bool isReadOnly() const { return readOnly_; }

    // Appends bytes; false once a write has failed (commit then refuses too).
    bool write(const char* data, qsizetype size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes the bytes to disk and renames them over the old file. Gives true
    // when the file was replaced, false when it is read-only and was left as
    // it is. Throws quorvel::Exception("Unable to write to " + path) when any
    // step failed; the old file is then left untouched and no temporary file
    // remains.
    bool commit();
    // Drops what was written; the old file stays.
    void cancel() noexcept;

  private:
    QString path_;
    QByteArray targetName_;
    QByteArray temporaryName_;
    int fd_ = -1;
    bool failed_ = false;
    bool readOnly_ = false;
};

// The whole of `bytes` as the new content of `path`, as AtomicFileWriter
// writes it. A read-only file is left as it is and told once per run through
// the read-only notice (read_only_notice.h); gives whether the file was
// replaced.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// The name of the writer's temporary file for `target`, "<target>.tmp-<pid>-
// <number>", and whether a file name (without its folder) has that form, so
// that the temporary files a killed program left behind can be found.
QByteArray temporaryFileName(const QByteArray& target, qint64 processId, quint32 number);
bool isTemporaryFileName(const QString& fileName);

}  // namespace quorvel::store
