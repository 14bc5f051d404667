#pragma once

#include <QString>

namespace quorvel::store {

// An ATTACHMENT value of an issue: a path relative to the program folder (written
// with "/", read with "/" or "\"), or a web link typed by the user. One value may
// be both or neither.

// The file the value names: the program folder joined with the value. Tables
// made on Windows name files without regard to letter case, so where no file has
// the exact spelling, one whose name differs only in case is taken.
QString attachmentFilePath(const QString& programFolder, const QString& value);

// Whether the value names an existing file (not a folder); an empty value never
// does. Tested afresh at each call.
bool attachmentFileExists(const QString& programFolder, const QString& value);

// Whether the value is a web link: it begins with exactly "http://" or
// "https://" (letter case counts, as in "http" alone). Only such a value goes to
// the desktop as a link: one that merely begins with "http" ("httpx:...",
// "http_log.txt") would reach the opener as some other kind of link, or be
// taken for a file; it counts as a file name.
bool isWebLink(const QString& value);

// The value to store for a file picked in the attachment dialog: its path
// relative to the program folder, written with "/" ("attachments/plan.pdf"). A
// file outside the program folder is stored with "../" steps, so that joining
// the program folder with the value still finds it. An empty pick stays empty.
QString attachmentValueFor(const QString& programFolder, const QString& pickedFile);

}  // namespace quorvel::store
