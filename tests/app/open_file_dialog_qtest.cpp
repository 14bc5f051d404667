#include "app/open_file_dialog.h"
#include "browser/issue_browser.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

// The open dialog of the desktop services, as it is set up before it shows
// (the offscreen platform has no native dialog, so Qt's own is inspected).
class OpenFileDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void acceptsOneFileAndShowsTypesByTheirDescription_data();
    void acceptsOneFileAndShowsTypesByTheirDescription();
    void theMainTableTypeListsMainTablesOnlyInAnyLetterCase();
    void aNameThatDoesNotExistIsLetThroughWhenNewNamesAreAsked();
};

using Names = quorvel::widgets::DesktopServices::OpenedName;
Q_DECLARE_METATYPE(Names)

namespace {

// Every entry of the dialog's combo boxes: the file type box among them.
QStringList comboEntries(const QFileDialog& dialog) {
    QStringList entries;
    for (const QComboBox* box : dialog.findChildren<QComboBox*>()) {
        for (int i = 0; i < box->count(); ++i) {
            entries << box->itemText(i);
        }
    }
    return entries;
}

}  // namespace

void OpenFileDialogTest::acceptsOneFileAndShowsTypesByTheirDescription_data() {
    QTest::addColumn<Names>("names");
    QTest::addColumn<QFileDialog::FileMode>("mode");
    // The desktop's own dialog would refuse a new name.
    QTest::addColumn<bool>("qtDialog");
    QTest::newRow("existing file") << Names::Existing << QFileDialog::ExistingFile << false;
    QTest::newRow("new name too") << Names::ExistingOrNew << QFileDialog::AnyFile << true;
}

void OpenFileDialogTest::acceptsOneFileAndShowsTypesByTheirDescription() {
    QFETCH(Names, names);
    QFETCH(QFileDialog::FileMode, mode);
    QFETCH(bool, qtDialog);
    const QString filter = quorvel::browser::mainTableDialogFilter();
    QFileDialog dialog(nullptr, QStringLiteral("Open"), QDir::tempPath(), filter);
    quorvel::app::prepareOpenFileDialog(dialog, names);

    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(dialog.fileMode(), mode);
    QCOMPARE(dialog.testOption(QFileDialog::DontUseNativeDialog), qtDialog);
    QVERIFY(dialog.testOption(QFileDialog::HideNameFilterDetails));
    // The whole filter still selects the files; only its showing is shortened.
    QCOMPARE(dialog.nameFilters(), QStringList{filter});
    const QStringList entries = comboEntries(dialog);
    QVERIFY2(entries.contains(QStringLiteral("Main dBASE File (*.dbf)")),
             qPrintable(entries.join(u'|')));
    for (const QString& entry : entries) {
        QVERIFY2(!entry.contains(u'['), qPrintable(entry));
    }
}

void OpenFileDialogTest::theMainTableTypeListsMainTablesOnlyInAnyLetterCase() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char* name :
         {"Maindb.dbf", "MAINDB.DBF", "maindb.dbf", "Subdb.dbf", "status.dbf", "maindb.dbf.bak"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path(),
                       quorvel::browser::mainTableDialogFilter());
    quorvel::app::prepareOpenFileDialog(dialog, Names::Existing);
    auto* files = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QVERIFY(files != nullptr);
    const auto listed = [&] {
        QStringList names;
        const QAbstractItemModel* model = files->model();
        for (int row = 0; row < model->rowCount(files->rootIndex()); ++row) {
            names << model->index(row, 0, files->rootIndex()).data().toString();
        }
        names.sort();
        return names;
    };
    // The folder is read in the background.
    QTRY_COMPARE(listed(), (QStringList{"MAINDB.DBF", "Maindb.dbf", "maindb.dbf"}));
}

void OpenFileDialogTest::aNameThatDoesNotExistIsLetThroughWhenNewNamesAreAsked() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path(),
                       quorvel::browser::mainTableDialogFilter());
    quorvel::app::prepareOpenFileDialog(dialog, Names::ExistingOrNew);
    dialog.selectFile(QStringLiteral("MAINDB.DBF"));
    static_cast<QDialog&>(dialog).accept();  // as the Open button does
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFiles(), QStringList{folder.filePath(QStringLiteral("MAINDB.DBF"))});
}

QTEST_MAIN(OpenFileDialogTest)
#include "open_file_dialog_qtest.moc"
