#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::store {
class SettingsFile;
}

namespace quorvel::app {

// The program folder's files that a start-up backup copies, in this order.
QStringList backupSet();

// The name of the backup folder in the program folder.
inline constexpr char kBackupFolderName[] = "backup";

// The backup folder of a program folder, found whatever the letter case of its
// name; created as "backup" when there is none. A folder that cannot be made
// fails with quorvel::Exception "Cannot create  <path>".
QString ensureBackupFolder(const QString& programFolder);

// Counts this start and, every BackupFreq starts, copies the backup set into
// the backup folder (which must exist). A counter at or above BackupFreq is
// due, so lowering the frequency below the counter cannot stop backups for
// good. A file that is missing or cannot be copied is passed over silently and
// leaves its older copy as it was: each copy is written under a temporary name
// and only then renamed over the old one. A refused write of the counter is
// raised. Gives whether a backup was taken.
bool runStartupBackup(store::SettingsFile& settings, const QString& programFolder);

// Copies one file over `target` through a temporary file in the target's
// folder; the old target stays whole unless the copy is complete. A target
// that is read-only, or that is no regular file (store/atomic_file.h), is left
// as it is without a word. Gives whether it succeeded.
bool replaceWithCopy(const QString& source, const QString& target);

}  // namespace quorvel::app
