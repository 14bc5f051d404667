/*
 * Builds paths below a folder, taking backslashes as separators. The lookup walks the name part by
 * part, using the spelling found on disk for each, while the plain join never touches the disk.
 */
#include "store/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::store {

namespace {

QString withSlashes(QString path) {
    return path.replace(u'\\', u'/');
}

// The entry of `folder` named `name` without regard to case, or an empty text.
QString matchingEntry(const QString& folder, const QString& name) {
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return {};
}

}  // namespace

// Repeated separators at the end shrink to one: "/a//" gives "/a/". Both "/" and an empty text
// give "/".
QString withTrailingSeparator(const QString& folder) {
    QString result = folder;
    while (result.size() > 1 && result.endsWith(u'/')) {
        result.chop(1);
    }
    if (!result.endsWith(u'/')) {
        result += u'/';
    }
    return result;
}

QString findIgnoringCase(const QString& folder, const QString& relativeName) {
    const QStringList parts = withSlashes(relativeName).split(u'/', Qt::SkipEmptyParts);
    QString current = withTrailingSeparator(folder);
    bool found = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString name = part;
        // An exact match wins over one differing in case. The dot parts are passed through, as the
        // folder listing leaves them out.
        if (found && part != QLatin1String(".") && part != QLatin1String("..") &&
            !QFileInfo::exists(current + part)) {
            name = matchingEntry(current, part);
            if (name.isEmpty()) {
                // After the first miss the remaining parts are appended as given, so the caller
                // still gets a full path to create or report.
                found = false;
                name = part;
            }
        }
        current += name;
        if (i + 1 < parts.size()) {
            current += u'/';
        }
    }
    return current;
}

QString joinProgramPath(const QString& programFolder, const QString& relativePath) {
    return withTrailingSeparator(programFolder) + withSlashes(relativePath);
}

}  // namespace quorvel::store
