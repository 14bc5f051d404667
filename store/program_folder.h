#pragma once

#include <QString>

namespace quorvel::store {

// The program's own files ("Maindb.dbf", "status.dbf", the list files, the
// layout and language files, "Quorvel.ini") come from file systems that ignore
// letter case, so they are looked up in their folder the same way.
//
// Gives the path of the existing file or folder whose name matches `relativeName`
// without regard to case, component by component ("language/langenglish.lng"
// finds "Language/langEnglish.lng"); an exact match wins over the others. Where
// nothing matches, the rest of the name is kept as given, so a new file is
// created with the program's spelling. "\" in `relativeName` separates folders
// like "/".
QString findIgnoringCase(const QString& folder, const QString& relativeName);

// The program folder joined with a relative path stored by the program
// (`LastUsed`, `ATTACHMENT`), reading "\" as a separator as well, so tables and
// settings made on Windows keep working.
QString joinProgramPath(const QString& programFolder, const QString& relativePath);

// `folder` with exactly one trailing "/".
QString withTrailingSeparator(const QString& folder);

}  // namespace quorvel::store
