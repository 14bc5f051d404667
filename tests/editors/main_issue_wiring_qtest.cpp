/*
 * Works the main grid's add, edit and delete commands in the application's own windows, on a
 * temporary folder with two main issues and one sub-issue. init writes the tables and opens new
 * windows before each test, clickMainRow makes an issue current, and withEditor starts a command
 * after queuing what to do in the modal editor. The tests then read the table, the product list
 * and the calls recorded in services_. cleanup drops the windows and the recorded calls, so that
 * no test counts those of another.
 */
#include "app/application_windows.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "engine/dbf_table.h"
#include "store/issue_schema.h"
#include "tests/support/recording_desktop_services.h"
#include "tests/browser/issue_tables_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace quorvel;
namespace mt = store::main_table;
namespace st = store::sub_table;

// The main window's main grid commands reach the main-issue editor: the
// buttons, the menu entries and the double click, with failures in a box.
class MainIssueWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void addButtonAddsAnIssueOfTheSelectedProduct();
    void doubleClickMenuAndButtonEditTheCurrentIssue();
    void deleteAsksFirstKeepsSubIssuesAndARefusalIsShown();

  private:
    // Runs `command`; while the editor is shown modally, `inEditor` acts in it.
    void withEditor(const std::function<void()>& command,
                    const std::function<void(Tmainissuefrm&)>& inEditor);
    void clickMainRow(int row);

    // Shared by all the tests in the run; init overwrites the tables in it.
    QTemporaryDir dir_;
    // The windows keep calling these services, so they must be destroyed later than windows_: keep
    // this member above it.
    store::RecordingDesktopServices services_;
    app::ApplicationWindows windows_;
    // Shows that withEditor's handler ran. The checks made inside the editor prove nothing while
    // this is false.
    bool editorSeen_ = false;
};

void MainIssueWiringTest::init() {
    const QString folder = dir_.path() + "/";
    using browser::testing::mainIssue;
    using browser::testing::subIssue;
    browser::testing::writeMainTable(folder + "Maindb.dbf",
                                     {mainIssue("m1", "Quorvel"), mainIssue("m2", "Other")});
    // The only sub-issue belongs to m1, the issue the delete test removes first, so that test can
    // see it outlive its main issue.
    browser::testing::writeSubTable(folder + "Subdb.dbf", {subIssue("m1", "s11")});
    services_.setNow(QDateTime(QDate(2025, 3, 9), QTime(14, 5, 9)));
    windows_ = app::createApplicationWindows(folder, services_);
    windows_.mainfrm->setLogOnName("alice");
    windows_.mainfrm->issueBrowser().reopenDatabase(folder + "Maindb.dbf");
    editorSeen_ = false;
}

void MainIssueWiringTest::cleanup() {
    // Dropping the windows before the calls also clears whatever they record on closing.
    windows_ = app::ApplicationWindows();
    services_.clearCalls();
}

void MainIssueWiringTest::withEditor(const std::function<void()>& command,
                                     const std::function<void(Tmainissuefrm&)>& inEditor) {
    // Queued before command() because that call does not return while the editor is open: the
    // timer fires in the editor's event loop, with both function arguments still alive.
    QTimer::singleShot(0, this, [&] {
        // Null when no modal window is open or when it is some other dialog; the flag then stays
        // false and the test fails at its own check.
        auto* editor = qobject_cast<Tmainissuefrm*>(QApplication::activeModalWidget());
        if (editor == nullptr) {
            return;
        }
        editorSeen_ = true;
        inEditor(*editor);
        // Ends the modal loop when the handler did not, be it by choice or because a failed check
        // made it return early. Rejecting writes nothing.
        if (editor->isVisible()) {
            editor->reject();
        }
    });
    command();
}

void MainIssueWiringTest::clickMainRow(int row) {
    QTableView* grid = windows_.mainfrm->maingrid;
    // The row is made current first, since the click handler called next works on the current one.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    windows_.mainfrm->issueBrowser().mainCellClick();
}

void MainIssueWiringTest::addButtonAddsAnIssueOfTheSelectedProduct() {
    Tmainfrm& window = *windows_.mainfrm;
    QCOMPARE(window.lb_projects->count(), 2);
    window.lb_projects->item(0)->setSelected(true);
    // click() on a disabled button is ignored, and the failure would then look like a missing
    // editor.
    QVERIFY(window.main_btn_add->isEnabled());
    withEditor([&] { window.main_btn_add->click(); },
               [](Tmainissuefrm& editor) {
                   QCOMPARE(editor.cb_product->currentText(), QString("Quorvel"));
                   // Typing starts in the product box, not in the ID display.
                   QVERIFY(editor.focusWidget() == editor.cb_product ||
                           editor.focusWidget() == editor.cb_product->lineEdit());
                   // A product the list lacks, so that saving has to add a third entry to it.
                   editor.cb_product->setEditText("Brand new");
                   editor.ed_subject->setText("Added from the button");
                   editor.cb_status->setEditText("Open");
                   editor.btn_ok->click();
               });
    QVERIFY(editorSeen_);
    engine::TDbfTable& maindb = window.issueBrowser().mainTable();
    QCOMPARE(maindb.RecordCount(), 3u);
    std::string record;
    // The new record is addressed by number: the fixture wrote two, so the added one is the third.
    QVERIFY(maindb.ReadRecordBytes(3, record));
    QCOMPARE(maindb.FieldTextOf(record, mt::SUBJECT), std::string("Added from the button"));
    // Made of m, the record number 3 and the time 14:05:09 set in init.
    QCOMPARE(maindb.FieldTextOf(record, mt::ISSUEID), std::string("m3140509"));
    QCOMPARE(maindb.FieldTextOf(record, mt::CREATEDBY), std::string("alice"));
    QCOMPARE(window.lb_projects->count(), 3);
    QCOMPARE(window.lb_projects->item(2)->text(), QString("Brand new"));

    editorSeen_ = false;
    // Nothing is done in this editor; withEditor rejects it, as the test only asks whether the
    // menu entry opens it.
    withEditor([&] { window.Add1->trigger(); }, [](Tmainissuefrm&) {});
    QVERIFY(editorSeen_);
}

void MainIssueWiringTest::doubleClickMenuAndButtonEditTheCurrentIssue() {
    Tmainfrm& window = *windows_.mainfrm;
    // Row 1 holds m2, record 2, so loading or saving the first record by mistake would show.
    clickMainRow(1);
    withEditor([&] { window.issueBrowser().mainDoubleClick(); },
               [](Tmainissuefrm& editor) {
                   QCOMPARE(editor.mode(), store::EditorMode::Edit);
                   QCOMPARE(editor.idfield->text(), QString("m2"));
                   editor.ed_subject->setText("Edited by double click");
                   editor.btn_ok->click();
               });
    QVERIFY(editorSeen_);
    engine::TDbfTable& maindb = window.issueBrowser().mainTable();
    QCOMPARE(maindb.RecordCount(), 2u);
    // The two reads after this one use the current record, which must still be the edited one.
    QCOMPARE(maindb.RecNo(), 2);
    QCOMPARE(maindb.GetEditText(mt::SUBJECT), std::string("Edited by double click"));
    QCOMPARE(maindb.GetEditText(mt::MODIFIEDBY), std::string("alice"));

    // The menu entry and the button each have to load the saved subject. Both editors are left
    // without OK.
    for (const std::function<void()>& edit :
         {std::function<void()>([&] { window.Edit1->trigger(); }),
          std::function<void()>([&] { window.main_btn_edit->click(); })}) {
        editorSeen_ = false;
        withEditor(edit, [](Tmainissuefrm& editor) {
            QCOMPARE(editor.ed_subject->text(), QString("Edited by double click"));
        });
        QVERIFY(editorSeen_);
    }
}

void MainIssueWiringTest::deleteAsksFirstKeepsSubIssuesAndARefusalIsShown() {
    Tmainfrm& window = *windows_.mainfrm;
    clickMainRow(0);
    window.main_btn_delete->click();  // answered No
    // The question was asked, but no row went on the answer No.
    QCOMPARE(services_.callsNamed("confirm").size(), 1);
    QCOMPARE(window.maingrid->model()->rowCount(), 2);
    services_.queueConfirmation(true);
    window.Delete1->trigger();
    QCOMPARE(window.maingrid->model()->rowCount(), 1);
    // Deleting m1 must not reach into the other table: s11 is still counted and, what matters
    // more, still visible.
    engine::TDbfTable& subdb = window.issueBrowser().subTable();
    QCOMPARE(subdb.RecordCount(), 1u);
    QVERIFY(subdb.IsRecordVisible(1));
    QVERIFY(services_.callsNamed("showError").isEmpty());

    // Removes m2, the last row, to reach the empty grid that the refusal below needs.
    services_.queueConfirmation(true);
    window.main_btn_delete->click();
    QCOMPARE(window.maingrid->model()->rowCount(), 0);
    // Nothing left to delete: the table refuses after the question, in a box.
    services_.queueConfirmation(true);
    window.Delete1->trigger();
    const auto errors = services_.callsNamed("showError");
    QCOMPARE(errors.size(), 1);
    // Compares only the fixed start of the message, the error's class and the table's name.
    QVERIFY2(errors.first().arguments.at(1).startsWith("EDatabaseError: maindb: "),
             qPrintable(errors.first().arguments.at(1)));
}

QTEST_MAIN(MainIssueWiringTest)
#include "main_issue_wiring_qtest.moc"
