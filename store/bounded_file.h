#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvel::store {

// The settings, list, layout and language files are small text files the user
// may edit by hand. None of them is ever larger than this; a bigger one is
// refused rather than read into memory whole.
inline constexpr qint64 kMaxSmallFileBytes = 8 * 1024 * 1024;

// The bytes of a small file, or nothing when no file exists at `path` (a link
// whose file does not exist counts as no file). Only a regular file is read:
// a FIFO, a device, a socket or a folder is refused without a byte being read,
// so that a FIFO never blocks the program and /dev/zero never fills its memory.
// Throws quorvel::Exception naming the path: "<path> is not a regular file",
// "<path> is larger than 8 MB" or "Unable to read <path>".
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes = kMaxSmallFileBytes);

}  // namespace quorvel::store
