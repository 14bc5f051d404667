#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/tmainfrm.h"
#include "links/tdatasetexport.h"
#include "links/tdatasetexportdialog.h"
#include "tests/export/export_fixture.h"
#include "tests/support/recording_desktop_services.h"

using quorvel::links::ExportChoice;
namespace fixture = quorvel::exports::test;

namespace {

constexpr int kHtml = 0;
constexpr int kWord = 1;
constexpr int kExcel = 2;
constexpr int kText = 3;
constexpr int kCsv = 5;
constexpr int kTabSeparated = 6;
constexpr int kClipboard = 9;
// Must equal the number of records createAwkwardTable writes, as the progress window's maximum is
// compared with it.
constexpr int kRecords = 14;

// A file that can't be opened reads as empty text, so the contains and startsWith checks of the
// callers fail rather than pass.
QString readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

class TDataSetExportTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls init before and cleanup after each test function, so no test sees another's
    // files or recorded calls.
    void init();
    void cleanup();

    void dialogOffersTheFormatsAndChoices();
    void clipboardDisablesBothChoices_data();
    void clipboardDisablesBothChoices();
    void cancelInTheDialogWritesNothing();
    void formatAndMannerAreRememberedPerGrid();
    void fileNameIsRememberedWithItsExtensionChanged();
    void cancelledSaveDialogEndsTheExport();
    void viewOnlyOpensATemporaryDocument();
    void clipboardGetsTheTextAndTheMessage();
    void progressWindowCountsTheRecords();
    void theCurrentRecordIsKeptAndOnlyFilteredRecordsGo();
    void aFailureIsShownInAnErrorBoxAndLeavesNoFile();
    void anotherFileIsReplacedOnlyWhenTheUserSaysSo_data();
    void anotherFileIsReplacedOnlyWhenTheUserSaysSo();
    void aWrittenDocumentIsReportedWithItsRecordsAndName();
    void theSaveDialogStartsWhereTheLastExportWent();
    void mainWindowExportEntriesRunTheirGridsExport();

  private:
    // An export of the awkward table whose dialog answers with `choices`, in
    // turn, and records what it was started with.
    std::unique_ptr<TDataSetExport> makeExport(QList<ExportChoice> choices,
                                               TDataSetExport::ExportFolder folder = {});

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<quorvel::widgets::RecordingDesktopServices> services_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<quorvel::engine::TDbfTable> table_;
    // The previous choice handed to the dialog at each showing, in order. Its size therefore tells
    // how often the dialog was shown, across the exporters of one test.
    QList<ExportChoice> shownWith_;
};

void TDataSetExportTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    services_ = std::make_unique<quorvel::widgets::RecordingDesktopServices>();
    window_ = std::make_unique<QWidget>();
    // A file name outside ASCII: the page title must show it as it is.
    const std::string path =
        QFile::encodeName(folder_->filePath(QStringLiteral("M\u00E4indb.dbf"))).toStdString();
    fixture::createAwkwardTable(path);
    table_ = std::make_unique<quorvel::engine::TDbfTable>("maindb");
    fixture::openForExport(*table_, path);
    shownWith_.clear();
}

void TDataSetExportTest::cleanup() {
    // The table goes first and the folder last, so the table no longer exists when the folder is
    // deleted with the file in it.
    table_.reset();
    window_.reset();
    services_.reset();
    folder_.reset();
}

std::unique_ptr<TDataSetExport> TDataSetExportTest::makeExport(
    QList<ExportChoice> choices, TDataSetExport::ExportFolder folder) {
    if (!folder) {
        folder = std::make_shared<QString>(folder_->path());
    }
    auto exporter = std::make_unique<TDataSetExport>(
        *table_, [] { return QStringLiteral("CP1252"); }, folder, *services_, window_.get());
    exporter->setChoiceDialog(
        [this, choices](const ExportChoice& previous) mutable -> std::optional<ExportChoice> {
            shownWith_ << previous;
            if (choices.isEmpty()) {
                return std::nullopt;
            }
            return choices.takeFirst();
        });
    return exporter;
}

void TDataSetExportTest::dialogOffersTheFormatsAndChoices() {
    TDataSetExportDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Exporting DataSet"));
    QCOMPARE(dialog.formatsgroup->title(), QStringLiteral(" E&xport formats: "));
    QStringList captions;
    for (int i = 0; i < dialog.lb_formats->count(); ++i) {
        captions << dialog.lb_formats->item(i)->text();
    }
    QCOMPARE(captions, (QStringList{"HTML", "Microsoft Word", "Microsoft Excel", "Text",
                                    "Rich Text", "Comma-Separated Text", "Tab-Separated Text",
                                    "Data Interchange Format", "SYLK Format", "Clipboard"}));
    QCOMPARE(dialog.lb_formats->accessibleName(), QStringLiteral("Export formats:"));
    QCOMPARE(dialog.rb_viewonly->text(), QStringLiteral("&View only"));
    QCOMPARE(dialog.rb_tofile->text(), QStringLiteral("Export &to file"));
    QCOMPARE(dialog.btn_export->text(), QStringLiteral("&Export"));
    QCOMPARE(dialog.btn_cancel->text(), QStringLiteral("&Cancel"));
    // The first export: HTML, view only.
    QCOMPARE(dialog.choice(), (ExportChoice{kHtml, true}));
    // Sets both parts to values other than the defaults, so that reading them back can't succeed
    // by leaving the dialog untouched.
    dialog.setChoice({kExcel, false});
    QCOMPARE(dialog.lb_formats->currentItem()->text(), QStringLiteral("Microsoft Excel"));
    QVERIFY(dialog.rb_tofile->isChecked());
    QCOMPARE(dialog.choice(), (ExportChoice{kExcel, false}));
}

void TDataSetExportTest::clipboardDisablesBothChoices_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("choicesEnabled");
    QTest::newRow("Clipboard") << kClipboard << false;
    QTest::newRow("HTML") << kHtml << true;
    // Row 8 is the neighbour of the clipboard row and guards against a boundary that is off by
    // one.
    QTest::newRow("SYLK") << 8 << true;
}

void TDataSetExportTest::clipboardDisablesBothChoices() {
    QFETCH(int, format);
    QFETCH(bool, choicesEnabled);
    TDataSetExportDialog dialog;
    // Going through the clipboard row first disables the buttons, so the HTML and SYLK cases prove
    // that they are enabled again. Without this step HTML might already be the current row and
    // nothing would change.
    dialog.lb_formats->setCurrentRow(kClipboard);
    dialog.lb_formats->setCurrentRow(format);
    QCOMPARE(dialog.rb_viewonly->isEnabled(), choicesEnabled);
    QCOMPARE(dialog.rb_tofile->isEnabled(), choicesEnabled);
}

void TDataSetExportTest::cancelInTheDialogWritesNothing() {
    auto exporter = makeExport({});
    exporter->execute();
    QCOMPARE(shownWith_.size(), 1);
    // No call at all is recorded: no save dialog, no opened file and no message.
    QVERIFY(services_->calls().isEmpty());
    QCOMPARE(exporter->previousChoice(), (ExportChoice{kHtml, true}));
}

void TDataSetExportTest::formatAndMannerAreRememberedPerGrid() {
    const QString target = folder_->filePath("issues.csv");
    // One name is enough for two exports, because the second is view only and asks for none.
    services_->queueSaveFileName(target);
    auto mainExport = makeExport({{kCsv, false}, {kWord, true}});
    mainExport->execute();
    mainExport->execute();
    // The first showing gets the default, the second what the first export chose. The Word choice
    // is not in the list yet, as it was only the answer to the second showing.
    QCOMPARE(shownWith_, (QList<ExportChoice>{{kHtml, true}, {kCsv, false}}));
    // The other grid's export starts afresh.
    shownWith_.clear();
    auto subExport = makeExport({});
    subExport->execute();
    QCOMPARE(shownWith_, (QList<ExportChoice>{{kHtml, true}}));
    // The cancelled export of the other grid must leave this one's memory alone.
    QCOMPARE(mainExport->previousChoice(), (ExportChoice{kWord, true}));
}

void TDataSetExportTest::fileNameIsRememberedWithItsExtensionChanged() {
    const QString first = folder_->filePath("report.htm");
    services_->queueSaveFileName(first);
    auto exporter = makeExport({{kHtml, false}, {kExcel, false}});
    exporter->execute();
    const auto asked = services_->callsNamed("saveFileName");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].arguments,
             (QStringList{"Save document", folder_->path(), "HTML Documents (*.htm)"}));
    QVERIFY(readAll(first).contains("<td>quotes</td>"));
    QVERIFY(readAll(first).contains("<title>M\u00E4indb.dbf</title>"));
    exporter->execute();
    QCOMPARE(services_->callsNamed("saveFileName").size(), 1);
    const QString second = folder_->filePath("report.xls");
    QCOMPARE(exporter->fileName(), second);
    QVERIFY(QFileInfo::exists(first));
    QFile workbook(second);
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    QVERIFY(workbook.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"M\u00E4indb.dbf", "report.htm", "report.xls"}));
}

void TDataSetExportTest::cancelledSaveDialogEndsTheExport() {
    auto exporter = makeExport({{kCsv, false}, {kCsv, false}});
    // No name is queued, so the save dialog counts as cancelled. Nothing is written and no name is
    // remembered, which is why the next export asks again and the count reaches 2.
    exporter->execute();
    QVERIFY(exporter->fileName().isEmpty());
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{"M\u00E4indb.dbf"});
    const QString target = folder_->filePath("later");
    services_->queueSaveFileName(target);
    exporter->execute();
    QCOMPARE(services_->callsNamed("saveFileName").size(), 2);
    // A name without extension gets the format's.
    QCOMPARE(exporter->fileName(), target + ".csv");
    QVERIFY(QFileInfo::exists(target + ".csv"));
}

void TDataSetExportTest::viewOnlyOpensATemporaryDocument() {
    auto exporter = makeExport({{kWord, true}});
    exporter->execute();
    const auto opened = services_->callsNamed("openFile");
    QCOMPARE(opened.size(), 1);
    const QFileInfo document(opened[0].arguments.value(0));
    // Both sides are turned into absolute paths, so a different spelling of the temporary folder
    // doesn't fail the comparison.
    QCOMPARE(document.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY(document.fileName().startsWith("EXP"));
    QCOMPARE(document.suffix(), QStringLiteral("doc"));
    // The document named .doc holds RTF text.
    QVERIFY(readAll(document.filePath()).startsWith("{\\rtf1"));
    // A view-only export must not leave its temporary name behind as the one to save under next
    // time.
    QVERIFY(exporter->fileName().isEmpty());
    // The document lies outside folder_, so cleanup would not delete it.
    QFile::remove(document.filePath());
}

void TDataSetExportTest::clipboardGetsTheTextAndTheMessage() {
    // Emptied first, so that text left by an earlier test can't satisfy the checks.
    QApplication::clipboard()->clear();
    auto exporter = makeExport({{kClipboard, true}});
    exporter->execute();
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    QCOMPARE(lines.value(0), QStringLiteral("NAME\tTEXT\tQTY\tWHEN\tDONE"));
    // Text holding quotes is put in quotes with the inner ones doubled, so "hi" becomes ""hi""
    // even though the separator is a tab.
    QCOMPARE(
        lines.value(1),
        QStringLiteral("quotes\t\"He said \"\"hi\"\", then; left\"\t12.50\t2024.05.02.\tTrue"));
    QVERIFY(lines.contains(
        QStringLiteral("accents\tCaf\u00E9 \u20AC \u00F1 \u00DF\t0.00\t2000.02.29.\tTrue")));
    QCOMPARE(services_->callsNamed("showInformation").value(0).arguments,
             (QStringList{"Exporting DataSet", "Data was copied to clipboard!"}));
}

void TDataSetExportTest::progressWindowCountsTheRecords() {
    auto exporter = makeExport({{kCsv, true}});
    exporter->execute();
    // The window outlives the export, hidden and with its final count, which is what lets the test
    // look at it afterwards.
    QProgressDialog* progress = exporter->progressWindow();
    QVERIFY(progress != nullptr);
    QCOMPARE(progress->windowTitle(), QStringLiteral("Exporting DataSet"));
    QCOMPARE(progress->labelText(), QStringLiteral("Processing..."));
    QCOMPARE(progress->maximum(), kRecords);
    QCOMPARE(progress->value(), kRecords);
    QVERIFY(progress->isHidden());
    QFile::remove(services_->callsNamed("openFile").value(0).arguments.value(0));
}

void TDataSetExportTest::theCurrentRecordIsKeptAndOnlyFilteredRecordsGo() {
    table_->SetFilter("DONE = .F.");
    table_->SetFiltered(true);
    table_->First();
    // Leaves the table on the second of the two filtered records. The export must still begin with
    // the first, "script", and then come back here.
    table_->Next();
    const std::int64_t current = table_->RecNo();
    auto exporter = makeExport({{kClipboard, true}});
    exporter->execute();
    QCOMPARE(table_->RecNo(), current);
    QVERIFY(!table_->ControlsDisabled());
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    // Three lines are the heading and two records; the empty piece after a final line break is
    // skipped.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[1].startsWith("script\t"));
    QVERIFY(lines[2].startsWith("long\t"));
}

void TDataSetExportTest::aFailureIsShownInAnErrorBoxAndLeavesNoFile() {
    // The folder "nofolder" is never created, so creating the file fails. execute has to report
    // this through showError and not let the exception out.
    const QString target = folder_->filePath("nofolder/report.htm");
    services_->queueSaveFileName(target);
    auto exporter = makeExport({{kHtml, false}});
    exporter->execute();
    const auto errors = services_->callsNamed("showError");
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].arguments.value(1),
             "EFCreateError: Cannot create file \"" + target + "\". No such file or directory");
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"M\u00E4indb.dbf"});
    // The table was on record 1 and must be there after a failed export too.
    QCOMPARE(table_->RecNo(), std::int64_t{1});
}

// The remembered name with another format's extension may name a document of
// the user's own ("Text" and "Tab-Separated Text" both end in .txt).
void TDataSetExportTest::anotherFileIsReplacedOnlyWhenTheUserSaysSo_data() {
    QTest::addColumn<bool>("userFileThere");
    QTest::addColumn<QList<bool>>("answers");  // to "Replace FILE?", in turn
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no file there: nothing asked") << false << QList<bool>{} << 0 << true;
    QTest::newRow("the user's file, No") << true << QList<bool>{false} << 1 << false;
    QTest::newRow("the user's file, Yes") << true << QList<bool>{true} << 1 << true;
}

void TDataSetExportTest::anotherFileIsReplacedOnlyWhenTheUserSaysSo() {
    QFETCH(bool, userFileThere);
    QFETCH(QList<bool>, answers);
    QFETCH(int, asked);
    QFETCH(bool, replaced);
    const QString target = folder_->filePath("issues.txt");
    if (userFileThere) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own notes");
    }
    for (bool answer : answers) {
        services_->queueConfirmation(answer);
    }
    // The dialog gives the name without an extension: it asked about nothing.
    services_->queueSaveFileName(folder_->filePath("issues"));
    auto exporter = makeExport({{kText, false}, {kTabSeparated, false}});
    exporter->execute();
    const auto questions = services_->callsNamed("confirm");
    QCOMPARE(questions.size(), asked);
    if (asked > 0) {
        QCOMPARE(questions[0].arguments,
                 (QStringList{"Exporting DataSet", "Replace " + target + "?"}));
    }
    QCOMPARE(readAll(target) != "the user's own notes", replaced);
    // The export wrote that file itself now (or left it): the next export of
    // the same name asks only about a file it did not write.
    services_->clearCalls();
    services_->queueConfirmation(true);
    exporter->execute();
    QCOMPARE(services_->callsNamed("confirm").size(), replaced ? 0 : 1);
    QVERIFY(readAll(target).contains("NAME\tTEXT"));
}

void TDataSetExportTest::aWrittenDocumentIsReportedWithItsRecordsAndName() {
    const QString target = folder_->filePath("issues.csv");
    services_->queueSaveFileName(target);
    auto exporter = makeExport({{kCsv, false}, {kCsv, true}});
    QStringList told;
    exporter->setWrittenReport([&](const QString& message) { told << message; });
    exporter->execute();
    QCOMPARE(told, QStringList{QString::number(kRecords) + " records written to " + target});
    // View only writes no document of the user's.
    exporter->execute();
    QCOMPARE(told.size(), 1);
    QFile::remove(services_->callsNamed("openFile").value(0).arguments.value(0));
}

void TDataSetExportTest::theSaveDialogStartsWhereTheLastExportWent() {
    const auto folder = std::make_shared<QString>("/home/someone/Documents");
    QVERIFY(QDir(folder_->path()).mkdir("reports"));
    const QString target = folder_->filePath("reports/issues.csv");
    services_->queueSaveFileName(target);
    auto mainExport = makeExport({{kCsv, false}}, folder);
    auto subExport = makeExport({{kCsv, false}}, folder);
    mainExport->execute();
    subExport->execute();
    const auto asked = services_->callsNamed("saveFileName");
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].arguments.value(1), QStringLiteral("/home/someone/Documents"));
    QCOMPARE(asked[1].arguments.value(1), folder_->filePath("reports"));
}

void TDataSetExportTest::mainWindowExportEntriesRunTheirGridsExport() {
    Tmainfrm frm(folder_->path() + "/", *services_);
    QVERIFY(frm.mainexport != nullptr && frm.subexport != nullptr);
    QCOMPARE(frm.mainexport->objectName(), QStringLiteral("mainexport"));
    QCOMPARE(frm.subexport->objectName(), QStringLiteral("subexport"));
    int mainShown = 0;
    int subShown = 0;
    // Returning no choice cancels the export, so triggering the menu entry only counts which
    // grid's dialog was shown and writes nothing.
    frm.mainexport->setChoiceDialog([&](const ExportChoice&) {
        ++mainShown;
        return std::optional<ExportChoice>();
    });
    frm.subexport->setChoiceDialog([&](const ExportChoice&) {
        ++subShown;
        return std::optional<ExportChoice>();
    });
    frm.Export1->trigger();
    QCOMPARE(mainShown, 1);
    QCOMPARE(subShown, 0);
    frm.Export2->trigger();
    QCOMPARE(subShown, 1);
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after it
// for the test to link.
QTEST_MAIN(TDataSetExportTest)
#include "tdatasetexport_qtest.moc"
