/*
 * Turns the path of a main table into the text kept as LastUsed and back again, and finds the
 * sub-issue table lying beside it. Both inputs are made absolute and cleaned before they are
 * compared.
 */
#include "browser/last_used_path.h"

#include "store/issue_schema.h"
#include "store/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::browser {

QString lastUsedValueFor(const QString& programFolder, const QString& mainTablePath) {
    const QString folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    const QString table = QDir::cleanPath(QFileInfo(mainTablePath).absoluteFilePath());
    const QString relative = QDir(folder).relativeFilePath(table);
    // The slash in the test matters: a file in the program folder named "..x.dbf" is still inside.
    // An absolute result means that no relative path exists, as between two Windows drives.
    if (relative.startsWith(QLatin1String("../")) || relative == QLatin1String("..") ||
        QDir::isAbsolutePath(relative)) {
        return table;
    }
    return relative;
}

QString mainTablePathFromLastUsed(const QString& programFolder, const QString& lastUsed) {
    QString value = lastUsed;
    // Comes first so that both tests below see one kind of separator.
    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(value)) {
        return store::findIgnoringCase(QStringLiteral("/"), value.mid(1));
    }
    return store::findIgnoringCase(store::withTrailingSeparator(programFolder), value);
}

QString subTablePathBeside(const QString& mainTablePath) {
    const QString folder = QFileInfo(mainTablePath).absolutePath();
    const QString path = store::findIgnoringCase(folder, QString::fromLatin1(store::kSubTableFile));
    return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace quorvel::browser
