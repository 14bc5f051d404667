#include "app/startup_backup.h"

#include "engine/errors.h"
#include "store/atomic_file.h"
#include "store/issue_schema.h"
#include "store/program_folder.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel::app {

namespace {

// Bytes held at a time, so memory use does not grow with the size of a table.
constexpr qint64 kCopyBlock = 64 * 1024;

}  // namespace

QStringList backupSet() {
    return {QString::fromLatin1(store::kMainTableFile),
            QString::fromLatin1(store::kSubTableFile),
            QString::fromLatin1(store::kStatusTableFile),
            QString::fromLatin1(store::kMainLayoutFile),
            QString::fromLatin1(store::kSubLayoutFile),
            QString::fromLatin1(store::kPriorityListFile),
            QString::fromLatin1(store::kSeverityListFile),
            QString::fromLatin1(store::kStatusListFile),
            QString::fromLatin1(store::kResultListFile)};
}

QString ensureBackupFolder(const QString& programFolder) {
    // With no match this is still a usable path: it names the folder to create below.
    const QString folder =
        store::findIgnoringCase(programFolder, QString::fromLatin1(kBackupFolderName));
    // A plain file of that name does not count as the folder; mkdir then fails and the exception
    // is raised.
    if (QFileInfo(folder).isDir()) {
        return store::withTrailingSeparator(folder);
    }
    // mkdir, not mkpath: a program folder that is gone is not silently rebuilt.
    if (!QDir().mkdir(folder)) {
        throw Exception("Cannot create  " + folder.toStdString());
    }
    return store::withTrailingSeparator(folder);
}

bool replaceWithCopy(const QString& source, const QString& target) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        return false;
    }
    try {
        store::AtomicFileWriter output(target);
        if (output.isReadOnly()) {
            // A copy the user keeps read-only stays as it is, unread.
            return false;
        }
        while (!input.atEnd()) {
            const QByteArray block = input.read(kCopyBlock);
            if (block.isEmpty() && input.error() != QFileDevice::NoError) {
                return false;
            }
            if (!output.write(block)) {
                return false;
            }
        }
        if (input.error() != QFileDevice::NoError) {
            return false;
        }
        return output.commit();
    } catch (const Exception&) {
        // A copy that cannot be written is skipped; the old copy stays, and
        // so does a folder, a device or a FIFO where the copy belongs.
        return false;
    }
}

bool runStartupBackup(store::SettingsFile& settings, const QString& programFolder) {
    namespace keys = store::keys;
    const int counter =
        settings.readInteger(keys::kDatabase, keys::kNeedBackup, keys::kNeedBackupCompareDefault);
    const int frequency =
        settings.readInteger(keys::kDatabase, keys::kBackupFreq, keys::kBackupFreqDefault);
    // With a frequency of 5, a counter of 5 is due: it is reset to 0 and stored as 1 below. The
    // next four starts raise it to 5, and the fifth is due again.
    const bool due = counter >= frequency;
    if (due) {
        // Reset before copying, so a refused write is raised before a backup file is touched.
        settings.writeInteger(keys::kDatabase, keys::kNeedBackup, 0);
        const QString backupFolder =
            store::findIgnoringCase(programFolder, QString::fromLatin1(kBackupFolderName));
        for (const QString& name : backupSet()) {
            const QString source = store::findIgnoringCase(programFolder, name);
            if (!QFileInfo(source).isFile()) {
                continue;
            }
            // One copy per name, whatever case an older copy was saved in.
            replaceWithCopy(source, store::findIgnoringCase(backupFolder, name));
        }
    }
    // Read again because the reset above may have changed it; the earlier value would keep every
    // later start due.
    const int starts =
        settings.readInteger(keys::kDatabase, keys::kNeedBackup, keys::kNeedBackupCountDefault);
    settings.writeInteger(keys::kDatabase, keys::kNeedBackup, starts + 1);
    return due;
}

}  // namespace quorvel::app
