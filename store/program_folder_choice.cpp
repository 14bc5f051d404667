#include "store/program_folder_choice.h"

#include "engine/errors.h"
#include "store/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel::store {

namespace {

constexpr char kSettingsFile[] = "Quorvel.ini";
constexpr char kProgramFolderName[] = "Quorvel";

bool holdsSettingsFile(const QString& folder) {
    return QFileInfo(findIgnoringCase(folder, QString::fromLatin1(kSettingsFile))).isFile();
}

[[noreturn]] void refuse(const QString& path) {
    throw Exception("Unable to write to " + QFile::encodeName(path).toStdString());
}

}  // namespace

QString installedDataFolder(const QString& executableFolder) {
    return QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral("../share/quorvel")));
}

ProgramFolderChoice chooseProgramFolder(const QString& executableFolder, const QString& dataHome,
                                        bool executableFolderWritable) {
    const QString shared = installedDataFolder(executableFolder);
    const bool installed = QFileInfo(shared).isDir() && !holdsSettingsFile(executableFolder);
    if (!installed && executableFolderWritable) {
        return {withTrailingSeparator(executableFolder), QString()};
    }
    // A program folder that cannot be written is laid out in the user's data
    // folder from its own files.
    return {withTrailingSeparator(QDir(dataHome).filePath(QString::fromLatin1(kProgramFolderName))),
            installed ? shared : executableFolder};
}

void layOutMissingFiles(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) {
        refuse(to);
    }
    const QDir source(from);
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == QLatin1String(".keep")) {
            continue;
        }
        const QString existing = findIgnoringCase(to, entry.fileName());
        if (entry.isDir()) {
            layOutMissingFiles(entry.filePath(), QFileInfo::exists(existing)
                                                     ? existing
                                                     : QDir(to).filePath(entry.fileName()));
            continue;
        }
        if (QFileInfo::exists(existing) || !entry.isFile() || entry.isExecutable()) {
            continue;
        }
        const QString target = QDir(to).filePath(entry.fileName());
        if (!QFile::copy(entry.filePath(), target)) {
            refuse(target);
        }
        // A copy of a read-only shipped file (an install's files belong to
        // root) must still be the user's to change.
        QFile::setPermissions(target,
                              QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
}

}  // namespace quorvel::store
