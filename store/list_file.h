#pragma once

#include "store/text_codec.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::store {

// The list files of the program folder ("priority.dat", "severity.dat",
// "result.dat", "status.dat"): 8-bit text in the code page, one entry a line.

// Splits at CR, LF or CR LF and keeps every line, blank ones included, in file
// order; a final line terminator adds no entry. A missing file gives no list
// (as opposed to an empty list for an empty file). Only a regular file of at
// most 8 MB is read (store/bounded_file.h): anything else there, or a file that
// cannot be read, throws RefusedSmallFile naming the path, so that a list is
// never rewritten from less than the file held.
std::optional<QStringList> readListFile(const QString& path, const TextCodec& codec);

// Writes every entry followed by CR LF (an empty list gives an empty file),
// atomically like the settings file; CR and LF inside an entry are written as
// blanks, so that an entry never turns into two. Throws
// quorvel::Exception("Unable to write to <path>") and keeps the old file when
// the write is refused.
void writeListFile(const QString& path, const QStringList& entries, const TextCodec& codec);

}  // namespace quorvel::store
