#pragma once

#include <QString>

namespace quorvel::browser {

// The value stored under LastUsed for a chosen main table: inside the program
// folder its path relative to the folder, written with "/" ("Maindb.dbf",
// "db1/Maindb.dbf"); anywhere else its absolute path, so that start-up finds it
// again instead of joining the program folder with a cut-off path.
QString lastUsedValueFor(const QString& programFolder, const QString& mainTablePath);

// The main table a LastUsed value names: an absolute value as it stands, a
// relative one (with "/" or "\") joined to the program folder; each name looked
// up without regard to letter case.
QString mainTablePathFromLastUsed(const QString& programFolder, const QString& lastUsed);

// The sub-issue table beside a main table, "Subdb.dbf" in any letter case; empty
// when there is none.
QString subTablePathBeside(const QString& mainTablePath);

}  // namespace quorvel::browser
