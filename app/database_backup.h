#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel::app {

// Backups of the database the user works in, beside the start-up backup of the
// program folder's own files: each a folder
//   backup/databases/NAME/YYYY-MM-DD_HHMMSS/
// holding that moment's Maindb.dbf and Subdb.dbf. NAME is the database
// folder's name and a short hash of its full path, so two folders of the same
// name never mix. The newest `generations` are kept; older ones are removed.
// A backup is taken only when a table changed since the newest one (its size
// or its modification time, which each copy keeps).

// "NAME-HASH8" for a database folder.
QString databaseBackupName(const QString& databaseFolder);

// The folder of one generation, e.g. "2027-01-03_153012".
QString generationName(const QDateTime& moment);

// Backs up the database whose main table is `mainTable` into
// `backupFolder`/databases/. The tables are copied into a folder of a
// temporary name, each under a temporary name of its own that is renamed
// when whole, and the folder gets its generation name only when both are
// there, so a generation is never half. Gives an empty text when the backup
// was taken or was not needed; else what failed, for the status bar, and
// nothing of the failed generation stays behind.
QString backUpDatabase(const QString& backupFolder, const QString& mainTable, const QDateTime& now,
                       int generations);

}  // namespace quorvel::app
