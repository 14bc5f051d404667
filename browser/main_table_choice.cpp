#include "browser/main_table_choice.h"

#include "browser/issue_browser.h"
#include "engine/errors.h"
#include "store/issue_schema.h"
#include "store/latin.h"
#include "store/new_database.h"
#include "store/program_folder.h"
#include "store/program_texts.h"
#include "store/write_access.h"
#include "widgets/desktop_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel::browser {

namespace {

using store::latin;
namespace texts = store::texts;

bool isMainTableName(const QString& fileName) {
    return fileName.compare(latin(store::kMainTableFile), Qt::CaseInsensitive) == 0;
}

void refuse(QWidget& parent, widgets::DesktopServices& services, const QString& text) {
    services.showInformation(&parent, store::shownText(texts::kInformationTitle), text);
}

// Asks whether to make a new database in `folder`, and makes it on Yes.
ChosenMainTable offerNewDatabase(QWidget& parent, const QString& folder,
                                 widgets::DesktopServices& services) {
    if (!store::mayWriteFile(folder)) {
        throw Exception(
            store::shownText(texts::kNewDatabaseUnwritable).arg(folder).toUtf8().toStdString());
    }
    if (!services.confirm(&parent, store::shownText(texts::kConfirmTitle),
                          store::shownText(texts::kNewDatabaseQuestion).arg(folder))) {
        return {};
    }
    store::createIssueDatabase(QFile::encodeName(folder).toStdString());
    return {QDir(folder).filePath(latin(store::kMainTableFile)), true};
}

}  // namespace

ChosenMainTable chooseMainTable(QWidget& parent, const QString& programFolder,
                                widgets::DesktopServices& services) {
    QString startFolder = programFolder;
    for (;;) {
        const QString typed = services.openFileName(
            &parent, store::shownText(texts::kOpenCaption), startFolder, mainTableDialogFilter(),
            widgets::DesktopServices::OpenedName::ExistingOrNew);
        if (typed.isEmpty()) {
            return {};
        }
        const QFileInfo name(typed);
        const QString folder = name.absolutePath();
        const QString found = store::findIgnoringCase(folder, name.fileName());
        const QFileInfo table(found);
        if (table.exists() && !table.isDir()) {
            return {found, false};
        }
        const bool folderExists = QFileInfo(folder).isDir();
        if (folderExists && !table.exists() && isMainTableName(name.fileName())) {
            return offerNewDatabase(parent, folder, services);
        }
        refuse(parent, services,
               folderExists ? store::shownText(texts::kMainTableMissing).arg(typed)
                            : store::shownText(texts::kFolderMissing).arg(folder));
        // As the dialog would have stayed where the user was.
        startFolder = folderExists ? store::withTrailingSeparator(folder) : programFolder;
    }
}

}  // namespace quorvel::browser
