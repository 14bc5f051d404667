/*
 * Drives the sub grid commands of a real main window and checks what reaches the sub-issue table,
 * the editor and the desktop services. init writes two fresh tables and builds the windows; a test
 * then picks a main row with clickMainRow and fires a button, a menu entry or a double click.
 * Commands that open the modal editor go through withEditor, which acts inside it and notes in
 * editorSeen_ that it appeared. The recording services answer the delete question and collect the
 * error boxes until cleanup clears their calls.
 */
#include "app/application_windows.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "engine/dbf_table.h"
#include "store/issue_schema.h"
#include "tests/support/recording_desktop_services.h"
#include "tests/browser/issue_tables_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace quorvel;
namespace st = store::sub_table;

// The main window's sub grid commands reach the sub-issue editor: the buttons,
// the menu entries and the double click, with failures shown in a box.
class SubIssueWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void addButtonAddsASubIssueToTheCurrentMainIssue();
    void doubleClickAndMenuEditTheCurrentSubIssue();
    void deleteAsksFirstAndARefusalIsShown();

  private:
    // Runs `command`; while the editor is shown modally, `inEditor` acts in it.
    void withEditor(const std::function<void()>& command,
                    const std::function<void(Tsubissuefrm&)>& inEditor);
    void clickMainRow(int row);

    QTemporaryDir dir_;
    store::RecordingDesktopServices services_;
    // Declared after dir_ and services_, so it is destroyed before them: the windows are created
    // with services_ and work on tables inside dir_.
    app::ApplicationWindows windows_;
    bool editorSeen_ = false;
};

void SubIssueWiringTest::init() {
    const QString folder = dir_.path() + "/";
    using browser::testing::mainIssue;
    using browser::testing::subIssue;
    // m1 starts without sub-issues and m2 with one, s21. Row 0 therefore suits the add test, and
    // row 1 the edit and delete tests.
    browser::testing::writeMainTable(folder + "Maindb.dbf",
                                     {mainIssue("m1", "Quorvel"), mainIssue("m2", "Quorvel")});
    browser::testing::writeSubTable(folder + "Subdb.dbf", {subIssue("m2", "s21")});
    windows_ = app::createApplicationWindows(folder, services_);
    windows_.mainfrm->setLogOnName("alice");
    windows_.mainfrm->issueBrowser().reopenDatabase(folder + "Maindb.dbf");
    editorSeen_ = false;
}

void SubIssueWiringTest::cleanup() {
    windows_ = app::ApplicationWindows();
    // One recorder serves all tests of the run, so counts such as "one confirm" hold only if
    // earlier calls are dropped.
    services_.clearCalls();
}

void SubIssueWiringTest::withEditor(const std::function<void()>& command,
                                    const std::function<void(Tsubissuefrm&)>& inEditor) {
    // Queued before the command, because the command does not return while the modal editor is
    // open; the editor's own event loop fires the timer. The lambda refers to this call's
    // parameters, so the command must open its dialog before it returns.
    QTimer::singleShot(0, this, [&] {
        auto* editor = qobject_cast<Tsubissuefrm*>(QApplication::activeModalWidget());
        if (editor == nullptr) {
            return;
        }
        editorSeen_ = true;
        inEditor(*editor);
        // Closes an editor that the callback left open, for instance when a check in it failed.
        // Without this the command would never return and the test would hang.
        if (editor->isVisible()) {
            editor->reject();
        }
    });
    command();
}

void SubIssueWiringTest::clickMainRow(int row) {
    QTableView* grid = windows_.mainfrm->maingrid;
    grid->setCurrentIndex(grid->model()->index(row, 0));
    // Setting the current index is not a click, so the click handler is called by hand for the
    // moved row.
    windows_.mainfrm->issueBrowser().mainCellClick();
}

void SubIssueWiringTest::addButtonAddsASubIssueToTheCurrentMainIssue() {
    Tmainfrm& window = *windows_.mainfrm;
    clickMainRow(0);
    QVERIFY(window.sub_btn_add->isEnabled());
    // The main-issue editor's mode is its own: an edit prepared there does not
    // make the sub-issue an edit.
    QVERIFY(windows_.mainissuefrm->prepareEdit());
    withEditor([&] { window.sub_btn_add->click(); },
               [](Tsubissuefrm& editor) {
                   QCOMPARE(editor.ed_mainissueid->text(), QString("m1"));
                   editor.ed_subject->setText("Added from the button");
                   editor.cb_status->setEditText("Open");
                   editor.btn_ok->click();
               });
    QVERIFY(editorSeen_);
    engine::TDbfTable& subdb = window.issueBrowser().subTable();
    // The count covers the whole table, s21 plus the new record, while the grid below shows just
    // the one belonging to m1. The GetEditText checks read the current record, so they also prove
    // that the table stands on the new one.
    QCOMPARE(subdb.RecordCount(), 2u);
    // The sub grid shows the main issue's new sub-issue.
    QCOMPARE(window.subgrid->model()->rowCount(), 1);
    QCOMPARE(subdb.GetEditText(st::SUBJECT), std::string("Added from the button"));
    QCOMPARE(subdb.GetEditText(st::ISSUEID), std::string("m1"));
    QCOMPARE(subdb.GetEditText(st::CREATEDBY), std::string("alice"));
    QCOMPARE(subdb.GetEditText(st::MODIFIEDBY), std::string());
    QCOMPARE(windows_.mainissuefrm->mode(), store::EditorMode::Edit);

    // The menu entry does the same.
    editorSeen_ = false;
    withEditor([&] { window.Add2->trigger(); }, [](Tsubissuefrm&) {});
    QVERIFY(editorSeen_);
}

void SubIssueWiringTest::doubleClickAndMenuEditTheCurrentSubIssue() {
    Tmainfrm& window = *windows_.mainfrm;
    clickMainRow(1);
    QCOMPARE(window.subgrid->model()->rowCount(), 1);
    window.subgrid->setCurrentIndex(window.subgrid->model()->index(0, 0));
    withEditor([&] { window.issueBrowser().subDoubleClick(); },
               [](Tsubissuefrm& editor) {
                   QCOMPARE(editor.mode(), editors::EditorMode::Edit);
                   QCOMPARE(editor.ed_subject->text(), QString("Sub subject s21"));
                   editor.ed_subject->setText("Edited by double click");
                   editor.btn_ok->click();
               });
    QVERIFY(editorSeen_);
    engine::TDbfTable& subdb = window.issueBrowser().subTable();
    QCOMPARE(subdb.RecordCount(), 1u);
    QCOMPARE(subdb.GetEditText(st::SUBJECT), std::string("Edited by double click"));
    QCOMPARE(subdb.GetEditText(st::MODIFIEDBY), std::string("alice"));

    for (const std::function<void()>& edit :
         {std::function<void()>([&] { window.Edit2->trigger(); }),
          std::function<void()>([&] { window.sub_btn_edit->click(); })}) {
        editorSeen_ = false;
        // click() does nothing on a disabled button, so the button is enabled first whatever state
        // the previous round left.
        window.sub_btn_edit->setEnabled(true);
        withEditor(edit, [](Tsubissuefrm& editor) {
            QCOMPARE(editor.ed_subject->text(), QString("Edited by double click"));
        });
        QVERIFY(editorSeen_);
    }
}

void SubIssueWiringTest::deleteAsksFirstAndARefusalIsShown() {
    Tmainfrm& window = *windows_.mainfrm;
    clickMainRow(1);
    window.subgrid->setCurrentIndex(window.subgrid->model()->index(0, 0));
    window.issueBrowser().subCellClick();
    // The answer is queued before the click, since the question is asked and answered while the
    // click is being handled.
    services_.queueConfirmation(true);
    window.sub_btn_delete->click();
    QCOMPARE(services_.callsNamed("confirm").size(), 1);
    QCOMPARE(window.subgrid->model()->rowCount(), 0);
    QVERIFY(services_.callsNamed("showError").isEmpty());

    // Nothing left to delete: the table refuses after the question, in a box.
    services_.queueConfirmation(true);
    window.Delete2->trigger();
    const auto errors = services_.callsNamed("showError");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().arguments.at(1).startsWith("EDatabaseError: subdb: "),
             qPrintable(errors.first().arguments.at(1)));
}

QTEST_MAIN(SubIssueWiringTest)
#include "sub_issue_wiring_qtest.moc"
