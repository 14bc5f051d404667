#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel::store {

// Replaces the file at `path` with `bytes` so that any reader, and the disk after
// a crash or a power cut, sees either the whole old file or the whole new one:
// the bytes go to a temporary file in the same folder, which is flushed to disk
// and then renamed over the old file. An existing file keeps its permissions; a
// symbolic link keeps pointing at the replaced file.
// Throws quorvel::Exception("Unable to write to " + path) when the folder refuses
// the write; the old file is then left untouched and no temporary file remains.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace quorvel::store
