/*
 * Collects language file names by walking a folder tree recursively. One result list and one set
 * of visited folders are passed by reference through the whole walk, so names gather in visiting
 * order and a folder is read once.
 */
#include "settings/language_scan.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace quorvel::settings {

namespace {

const QLatin1String kLanguageExtension(".lng");

bool isDotName(const QString& name) {
    return name.startsWith(QLatin1Char('.'));
}

void scanFolder(const QString& folder, QStringList& found, QSet<QString>& visited) {
    // The canonical path resolves links, so two routes to one folder compare equal. It is empty
    // for a folder that does not exist, which ends the scan there.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical)) {
        return;
    }
    // Entered before the descent, so a link back to this folder from below finds it already
    // visited.
    visited.insert(canonical);

    const QDir dir(folder);
    // Without QDir::Hidden the file system's dot names stay out; the explicit
    // test below also keeps them out where Qt's idea of hidden differs.
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (!isDotName(name) && name.endsWith(kLanguageExtension, Qt::CaseInsensitive)) {
            found.append(name);
        }
    }
    const QFileInfoList subfolders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& subfolder : subfolders) {
        if (!isDotName(subfolder.fileName())) {
            scanFolder(subfolder.filePath(), found, visited);
        }
    }
}

}  // namespace

QStringList scanLanguageFiles(const QString& folder) {
    QStringList found;
    QSet<QString> visited;
    scanFolder(folder, found, visited);
    return found;
}

}  // namespace quorvel::settings
