#include "store/attachment.h"

#include "store/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::store {

QString attachmentFilePath(const QString& programFolder, const QString& value) {
    const QString joined = joinProgramPath(programFolder, value);
    // An empty value stops here, so the search ignoring case runs only for a name without an exact
    // match.
    if (value.isEmpty() || QFileInfo::exists(joined)) {
        return joined;
    }
    return findIgnoringCase(programFolder, value);
}

bool attachmentFileExists(const QString& programFolder, const QString& value) {
    if (value.isEmpty()) {
        return false;
    }
    return QFileInfo(attachmentFilePath(programFolder, value)).isFile();
}

bool isWebLink(const QString& value) {
    return value.startsWith(QLatin1String("http://"), Qt::CaseSensitive) ||
           value.startsWith(QLatin1String("https://"), Qt::CaseSensitive);
}

QString attachmentValueFor(const QString& programFolder, const QString& pickedFile) {
    if (pickedFile.isEmpty()) {
        return {};
    }
    return QDir(withTrailingSeparator(programFolder)).relativeFilePath(pickedFile);
}

}  // namespace quorvel::store
