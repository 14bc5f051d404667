#pragma once

#include "engine/errors.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvel::store {

// The settings, list, layout and language files are small text files the user
// may edit by hand. None of them is ever larger than this; a bigger one is
// refused rather than read into memory whole.
inline constexpr qint64 kMaxSmallFileBytes = 8 * 1024 * 1024;

// A small file that is there but was not read. Its own type lets a reader tell
// "the file was refused" from "the file's text is broken", so that a file it
// never read is never replaced by what the program holds instead. Shown as
// any failure of the program ("Exception: <path> is not a regular file").
class RefusedSmallFile : public Exception {
  public:
    using Exception::Exception;
};

// The bytes of a small file, or nothing when no file exists at `path` (a link
// whose file does not exist counts as no file). Only a regular file is read:
// a FIFO, a device, a socket or a folder is refused without a byte being read,
// so that a FIFO never blocks the program and /dev/zero never fills its memory.
// Throws RefusedSmallFile naming the path: "<path> is not a regular file",
// "<path> is larger than 8 MB" or "Unable to read <path>".
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes = kMaxSmallFileBytes);

}  // namespace quorvel::store
