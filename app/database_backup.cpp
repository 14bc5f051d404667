#include "app/database_backup.h"

#include "app/startup_backup.h"
#include "store/issue_schema.h"
#include "store/program_folder.h"
#include "store/program_texts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace quorvel::app {

namespace {

constexpr char kDatabasesFolder[] = "databases";
constexpr char kPartialPrefix[] = ".partial-";

const QRegularExpression& generationPattern() {
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{6}$"));
    return pattern;
}

// The generations of one database, oldest first (their names sort by time).
QStringList generationsIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& name) {
                                   return !generationPattern().match(name).hasMatch();
                               }),
                names.end());
    return names;
}

// Whether a table and its copy in a generation are the same file: the copy
// keeps the table's size and modification time.
bool sameAsCopy(const QString& table, const QString& copy) {
    const QFileInfo original(table);
    const QFileInfo copied(copy);
    return copied.isFile() && copied.size() == original.size() &&
           copied.lastModified() == original.lastModified();
}

QString failed(const QString& database, const QString& what) {
    return store::shownText(store::texts::kBackupFailed)
        .arg(QDir::toNativeSeparators(database), what);
}

}  // namespace

QString databaseBackupName(const QString& databaseFolder) {
    const QFileInfo folder(databaseFolder);
    const QString full = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath()
                                                              : folder.canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(full), QCryptographicHash::Sha1).toHex();
    QString name = QFileInfo(full).fileName();
    if (name.isEmpty()) {
        name = QStringLiteral("root");
    }
    return name + u'-' + QString::fromLatin1(hash.left(8));
}

QString generationName(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
}

QString backUpDatabase(const QString& backupFolder, const QString& mainTable, const QDateTime& now,
                       int generations) {
    const QFileInfo main(mainTable);
    const QString database = main.absolutePath();
    QStringList tables{main.absoluteFilePath()};
    const QString sub =
        store::findIgnoringCase(database, QString::fromLatin1(store::kSubTableFile));
    if (QFileInfo(sub).isFile()) {
        tables << sub;
    }

    const QString home =
        QDir(backupFolder)
            .filePath(QString::fromLatin1(kDatabasesFolder) + u'/' + databaseBackupName(database));
    if (!QDir().mkpath(home)) {
        return failed(database, store::shownText(store::texts::kBackupCannotCreate).arg(home));
    }
    const QStringList existing = generationsIn(home);
    if (!existing.isEmpty()) {
        const QDir newest(QDir(home).filePath(existing.last()));
        const bool unchanged = std::all_of(tables.begin(), tables.end(), [&](const QString& t) {
            return sameAsCopy(t, newest.filePath(QFileInfo(t).fileName()));
        });
        if (unchanged) {
            return QString();
        }
    }

    const QString name = generationName(now);
    const QString target = QDir(home).filePath(name);
    const QString partial = QDir(home).filePath(QString::fromLatin1(kPartialPrefix) + name);
    if (QFileInfo::exists(target)) {
        return QString();  // taken this very second already
    }
    QDir(partial).removeRecursively();
    if (!QDir().mkpath(partial)) {
        return failed(database, store::shownText(store::texts::kBackupCannotCreate).arg(partial));
    }
    for (const QString& table : tables) {
        const QFileInfo source(table);
        const QString copy = QDir(partial).filePath(source.fileName());
        bool copied = replaceWithCopy(table, copy);
        if (copied) {
            QFile file(copy);
            copied = file.open(QIODevice::ReadWrite) &&
                     file.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
        }
        if (!copied) {
            QDir(partial).removeRecursively();
            return failed(database,
                          store::shownText(store::texts::kBackupNotCopied).arg(source.fileName()));
        }
    }
    if (!QDir(home).rename(QFileInfo(partial).fileName(), name)) {
        QDir(partial).removeRecursively();
        return failed(database, store::shownText(store::texts::kBackupCannotCreate).arg(target));
    }

    QStringList kept = generationsIn(home);
    const int keep = std::max(1, generations);
    while (kept.size() > keep) {
        QDir(QDir(home).filePath(kept.takeFirst())).removeRecursively();
    }
    return QString();
}

}  // namespace quorvel::app
