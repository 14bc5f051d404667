#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel::store {

// Replaces the file at `path` so that any reader, and the disk after a crash or
// a power cut, sees either the whole old file or the whole new one: the bytes
// go to a temporary file in the same folder, which is flushed to disk and then
// renamed over the old file. An existing file keeps its permissions; a symbolic
// link keeps pointing at the replaced file, which is the one written.
//
// Written piece by piece, so that a large file (a table copied to the backup
// folder) never has to be held in memory whole. Nothing replaces the old file
// until commit(); a writer destroyed without it removes its temporary file.
class AtomicFileWriter {
  public:
    // Throws quorvel::Exception("Unable to write to " + path) when the folder
    // refuses the temporary file.
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends bytes; false once a write has failed (commit then refuses too).
    bool write(const char* data, qsizetype size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes the bytes to disk and renames them over the old file. Throws
    // quorvel::Exception("Unable to write to " + path) when any step failed;
    // the old file is then left untouched and no temporary file remains.
    void commit();
    // Drops what was written; the old file stays.
    void cancel() noexcept;

  private:
    QString path_;
    QByteArray targetName_;
    QByteArray temporaryName_;
    int fd_ = -1;
    bool failed_ = false;
};

// The whole of `bytes` as the new content of `path`, as AtomicFileWriter
// writes it.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace quorvel::store
