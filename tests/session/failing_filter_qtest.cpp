// A filter of the main table that fails on some of its records, whichever
// way it comes into force: it is reported once with the default error display,
// the program goes on with the filter switched off, and the session that Close
// writes starts cleanly the next time.

#include "app/application_windows.h"
#include "app/startup_sequence.h"
#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_model.h"
#include "editors/date_picker.h"
#include "editors/tmainissuefrm.h"
#include "store/issue_schema.h"
#include "store/settings_keys.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <functional>

using quorvel::app::ApplicationWindows;
using quorvel::app::Tmainfrm;
using quorvel::session_testing::ProgramFolder;
namespace k = quorvel::store::keys;
namespace mt = quorvel::store::main_table;

namespace {

using Record = std::vector<std::pair<int, std::string>>;

// How the failing filter comes into force.
enum class Route {
    StartUp,        // the saved FilterString
    FilterButton,   // a column a language file renamed to a date field, a typed value
    ProductChoice,  // a table from another program, whose PRODUCT field holds dates
    AddedIssue,     // an issue added without the date the filter reads
    EditedIssue,    // an issue whose date the filter reads is taken out
};

const char kNullDate[] = "EConvertError: Could not convert variant of type (Null) into type (Date)";

Record issue(const std::string& id, const std::string& product, const std::string& due) {
    return {{mt::ISSUEID, id}, {mt::PRODUCT, product}, {mt::STATUS, "Open"}, {mt::DUE, due}};
}

// Main issues with due dates in 2025 and 2024; `withUndated` adds one without
// a due date, the record on which YEAR(DUE) fails. The last record has a date,
// so the check of the current record that compiling makes passes and the
// failure comes while the grid reads the rows.
void writeDatabase(const ProgramFolder& folder, bool withUndated) {
    std::vector<Record> issues{issue("m1", "Editor", "01/03/2025"),
                               issue("m3", "Viewer", "01/05/2025"),
                               issue("m4", "Editor", "01/01/2024")};
    if (withUndated) {
        issues.insert(issues.begin() + 1, issue("m2", "Editor", ""));
    }
    issues.push_back(issue("m5", "Viewer", "01/06/2025"));
    quorvel::session_testing::createTable(folder.path("Maindb.dbf"), mt::kFields, issues);
    quorvel::session_testing::createSubTable(folder.path("Subdb.dbf"), {"m1", "m3"});
}

// A main table that another program made: the products stand in the second
// field as usual, but under another name, and the field named PRODUCT holds
// dates, so "PRODUCT='Editor'" fails on every record that has one.
void writeForeignDatabase(const ProgramFolder& folder) {
    std::array<quorvel::store::FieldDefinition, mt::kFields.size() + 1> fields{};
    std::copy(mt::kFields.begin(), mt::kFields.end(), fields.begin());
    fields[mt::PRODUCT].name = "PRODNAME";
    fields.back() = {"PRODUCT", 'D', 8};
    const int productDate = static_cast<int>(mt::kFields.size());
    quorvel::session_testing::createTable(
        folder.path("Maindb.dbf"), fields,
        {{{mt::ISSUEID, "m1"}, {mt::PRODUCT, "Editor"}, {productDate, "01/03/2025"}},
         {{mt::ISSUEID, "m2"}, {mt::PRODUCT, "Editor"}},
         {{mt::ISSUEID, "m3"}, {mt::PRODUCT, "Viewer"}}});
    quorvel::session_testing::createSubTable(folder.path("Subdb.dbf"), {"m1"});
}

QStringList errorsShown(const ProgramFolder& folder) {
    QStringList texts;
    for (const auto& call : folder.services.callsNamed("showError")) {
        texts << call.arguments.last();
    }
    return texts;
}

// A mouse click on the product's entry, as the user chooses it.
void clickProduct(Tmainfrm& window, const QString& product) {
    QListWidgetItem* item = window.lb_projects->findItems(product, Qt::MatchExactly).value(0);
    QVERIFY2(item != nullptr, qPrintable(product));
    QTest::mouseClick(window.lb_projects->viewport(), Qt::LeftButton, {},
                      window.lb_projects->visualItemRect(item).center());
}

// Runs `command`; while the main-issue editor is shown modally, `inEditor`
// acts in it, and an editor still open afterwards is cancelled.
void withMainEditor(const std::function<void()>& command,
                    const std::function<void(quorvel::editors::Tmainissuefrm&)>& inEditor) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* editor =
            qobject_cast<quorvel::editors::Tmainissuefrm*>(QApplication::activeModalWidget());
        if (editor == nullptr) {
            return;
        }
        seen = true;
        inEditor(*editor);
        if (editor->isVisible()) {
            editor->reject();
        }
    });
    command();
    QVERIFY(seen);
}

// The program as it starts on the folder, with its own start-up steps.
ApplicationWindows startProgram(ProgramFolder& folder) {
    return quorvel::app::createApplicationWindows(folder.path(), folder.services,
                                                  quorvel::app::programStartupSequence());
}

int visibleRecords(quorvel::browser::IssueBrowser& browser) {
    return static_cast<int>(browser.mainTable().VisibleRecordNumbers().size());
}

}  // namespace

Q_DECLARE_METATYPE(Route)

class FailingFilterTest : public QObject {
    Q_OBJECT

    // The program's one translation core, as the entry creates it.
    const quorvel::translation::TLangCore langCore_;

  private slots:
    void isReportedSwitchedOffAndNotSaved_data();
    void isReportedSwitchedOffAndNotSaved();
    void aSubIssueFilterFailingOnAClickIsReportedAndSwitchedOff();
};

void FailingFilterTest::isReportedSwitchedOffAndNotSaved_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("savedFilter");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("recordsAfter");

    QTest::newRow("start-up") << Route::StartUp << "YEAR(DUE)=2025" << kNullDate << 5;
    QTest::newRow("start-up, within a product")
        << Route::StartUp << "PRODUCT='Editor' and YEAR(DUE)=2025" << kNullDate << 5;
    // No record has a start date: compiling fails already on the current one.
    QTest::newRow("start-up, failing on every record")
        << Route::StartUp << "YEAR(STARTED)=2025" << kNullDate << 5;
    QTest::newRow("Filter button") << Route::FilterButton << ""
                                   << "EConvertError: '2025' is not a valid date" << 5;
    QTest::newRow("product choice") << Route::ProductChoice << ""
                                    << "EConvertError: 'Editor' is not a valid date" << 3;
    QTest::newRow("an issue added without the date")
        << Route::AddedIssue << "YEAR(DUE)=2025" << kNullDate << 5;
    QTest::newRow("an issue's date taken out")
        << Route::EditedIssue << "YEAR(DUE)=2025" << kNullDate << 4;
}

void FailingFilterTest::isReportedSwitchedOffAndNotSaved() {
    QFETCH(Route, route);
    QFETCH(QString, savedFilter);
    QFETCH(QString, error);
    QFETCH(int, recordsAfter);

    ProgramFolder folder;
    if (route == Route::ProductChoice) {
        writeForeignDatabase(folder);
    } else {
        // The added issue brings the undated record itself.
        writeDatabase(folder, route != Route::AddedIssue && route != Route::EditedIssue);
    }
    QByteArray settings = "[Database]\nDBOpen=1\nLastUsed=Maindb.dbf\n[Settings]\nOpenSite=1\n";
    if (!savedFilter.isEmpty()) {
        settings += "[SavedSession]\nFilteredState=1\nFilterString=" + savedFilter.toUtf8() + "\n";
    }
    folder.write("Quorvel.ini", settings);

    {
        ApplicationWindows windows = startProgram(folder);
        Tmainfrm& window = *windows.mainfrm;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto& browser = window.issueBrowser();

        switch (route) {
            case Route::StartUp:
                break;
            case Route::FilterButton:
                // A language file may rename the column entries; this one now
                // names a date field.
                window.fieldlist->setItemText(11, QStringLiteral("DUE"));
                clickProduct(window, QStringLiteral("Editor"));
                window.fieldlist->setFocus();
                QTest::keyClick(window.fieldlist, Qt::Key_End);
                QCOMPARE(window.fieldlist->currentText(), QStringLiteral("DUE"));
                QTest::keyClicks(window.filtervalue->lineEdit(), QStringLiteral("2025"));
                QVERIFY(errorsShown(folder).isEmpty());
                QTest::mouseClick(window.filterbtn, Qt::LeftButton);
                break;
            case Route::ProductChoice:
                clickProduct(window, QStringLiteral("Editor"));
                break;
            case Route::AddedIssue:
                QVERIFY(browser.mainTable().Filtered());
                QCOMPARE(browser.mainModel().rowCount(), 3);
                withMainEditor([&] { QTest::mouseClick(window.main_btn_add, Qt::LeftButton); },
                               [](quorvel::editors::Tmainissuefrm& editor) {
                                   editor.cb_product->setEditText(QStringLiteral("Editor"));
                                   editor.ed_subject->setText(QStringLiteral("No due date yet"));
                                   editor.cb_status->setEditText(QStringLiteral("Open"));
                                   QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
                                   // The issue is in the file: the editor stays
                                   // open with the failure shown, and OK goes on
                                   // without writing it again.
                                   QVERIFY(editor.isVisible());
                                   QVERIFY(!editor.ed_subject->isEnabled());
                                   QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
                                   QVERIFY(!editor.isVisible());
                               });
                QCOMPARE(browser.mainTable().RecordCount(), 5u);
                break;
            case Route::EditedIssue:
                QCOMPARE(browser.mainModel().rowCount(), 3);
                window.maingrid->setCurrentIndex(window.maingrid->model()->index(0, 0));
                QTest::mouseClick(
                    window.maingrid->viewport(), Qt::LeftButton, {},
                    window.maingrid->visualRect(window.maingrid->currentIndex()).center());
                withMainEditor([&] { QTest::mouseClick(window.main_btn_edit, Qt::LeftButton); },
                               [](quorvel::editors::Tmainissuefrm& editor) {
                                   QCOMPARE(editor.idfield->text(), QStringLiteral("m1"));
                                   auto* tick = editor.dt_due->findChild<QCheckBox*>();
                                   QVERIFY(tick != nullptr && tick->isChecked());
                                   QTest::mouseClick(tick, Qt::LeftButton);
                                   QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
                                   QVERIFY(editor.isVisible());
                                   QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
                                   QVERIFY(!editor.isVisible());
                               });
                QCOMPARE(browser.mainTable().RecordCount(), 4u);
                {
                    std::string record;
                    QVERIFY(browser.mainTable().ReadRecordBytes(1, record));
                    QCOMPARE(browser.mainTable().FieldTextOf(record, mt::DUE), std::string());
                }
                break;
        }

        QCOMPARE(errorsShown(folder), QStringList{error});
        QVERIFY(window.isVisible());
        QVERIFY(browser.mainTable().Active());
        QVERIFY(!browser.mainTable().Filtered());
        QCOMPARE(visibleRecords(browser), recordsAfter);
        QCOMPARE(browser.mainModel().rowCount(), recordsAfter);
        QVERIFY(!browser.mainTable().ControlsDisabled());

        // The program goes on: a click on an issue shows its sub-issues.
        window.maingrid->setCurrentIndex(window.maingrid->model()->index(0, 0));
        QTest::mouseClick(window.maingrid->viewport(), Qt::LeftButton, {},
                          window.maingrid->visualRect(window.maingrid->currentIndex()).center());
        QCOMPARE(browser.subModel().rowCount(), 1);
        QCOMPARE(errorsShown(folder).size(), 1);

        QVERIFY(window.close());
        QCOMPARE(folder.read(k::kSavedSession, k::kFilteredState), QStringLiteral("0"));
    }

    folder.services.clearCalls();
    ApplicationWindows next = startProgram(folder);
    QCOMPARE(errorsShown(folder), QStringList());
    auto& browser = next.mainfrm->issueBrowser();
    QVERIFY(browser.mainTable().Active());
    QCOMPARE(browser.mainModel().rowCount(), visibleRecords(browser));
}

void FailingFilterTest::aSubIssueFilterFailingOnAClickIsReportedAndSwitchedOff() {
    // A sub-issue table from another program, whose ISSUEID holds numbers:
    // "ISSUEID='m1'" fails on every sub-issue that has one.
    ProgramFolder folder;
    writeDatabase(folder, false);
    folder.mkdir(QStringLiteral("other"));
    quorvel::session_testing::createMainTable(folder.path(QStringLiteral("other/Maindb.dbf")),
                                              {{"m1", "Editor", "Open"}, {"m2", "Viewer", "Open"}});
    namespace st = quorvel::store::sub_table;
    std::array<quorvel::store::FieldDefinition, st::kFields.size()> subFields = st::kFields;
    subFields[st::ISSUEID] = {"ISSUEID", 'N', 5};
    quorvel::session_testing::createTable(folder.path(QStringLiteral("other/Subdb.dbf")), subFields,
                                          {{{st::SUBID, "s1"}, {st::ISSUEID, "1"}},
                                           {{st::SUBID, "s2"}},
                                           {{st::SUBID, "s3"}, {st::ISSUEID, "2"}}});
    folder.write("Quorvel.ini", "[Settings]\nOpenSite=1\n");
    ApplicationWindows windows = startProgram(folder);
    Tmainfrm& window = *windows.mainfrm;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto& browser = window.issueBrowser();
    folder.services.queueOpenFileName(folder.path(QStringLiteral("other/Maindb.dbf")));
    QTest::mouseClick(window.btn_open, Qt::LeftButton);
    QVERIFY(browser.subTable().Active());
    QCOMPARE(browser.subModel().rowCount(), 3);

    for (int row : {0, 1}) {
        window.maingrid->setCurrentIndex(window.maingrid->model()->index(row, 0));
        QTest::mouseClick(window.maingrid->viewport(), Qt::LeftButton, {},
                          window.maingrid->visualRect(window.maingrid->currentIndex()).center());
        const QString id = row == 0 ? "m1" : "m2";
        QCOMPARE(errorsShown(folder),
                 QStringList{"EConvertError: '" + id + "' is not a valid floating point value"});
        folder.services.clearCalls();
        // The sub grid is left without the failing filter, every sub-issue on
        // show, and the main side shows the clicked issue.
        QVERIFY(!browser.subTable().Filtered());
        QCOMPARE(browser.subModel().rowCount(), 3);
        QVERIFY(!browser.subTable().ControlsDisabled());
        QCOMPARE(window.main_disp->count(), 2);
        QVERIFY(window.main_btn_edit->isEnabled());
        QVERIFY(!browser.mainTable().Filtered());
    }

    QVERIFY(window.close());
    QCOMPARE(folder.read(k::kSavedSession, k::kFilteredState), QStringLiteral("0"));
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
}

QTEST_MAIN(FailingFilterTest)
#include "failing_filter_qtest.moc"
