#include "app/application_windows.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "tests/browser/issue_tables_fixture.h"
#include "tests/support/program_windows_harness.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

using namespace quorvel;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

// Goes through the test data as a plain int, which QTest can store without further declarations;
// the tests turn it back with Side(side).
enum Side { MainSide, SubSide };

// One side of the main window: a grid's commands and the table they work on,
// with the positions of the fields every issue has.
struct GridCommands {
    // The pointers are borrowed from the window and its browser. Get them afresh in each test,
    // since init makes new windows for every row.
    QToolButton* add;
    QToolButton* edit;
    QToolButton* remove;
    QAction* addEntry;
    QAction* editEntry;
    QAction* deleteEntry;
    QTableView* grid;
    engine::TDbfTable* table;
    // The name that the table puts into its error messages, as in "EDatabaseError: maindb: ".
    std::string tableName;
    // Positions come from the side's own schema, so they fit only the table in this same struct.
    // On the sub side this field is the link to the main issue, which is why a new sub-issue holds
    // "m1" here.
    int issueId;
    int subject;
    int createdBy;
    int modifiedBy;
};

// The values are matched to the fields of GridCommands by position alone. Two neighbours of one
// type, such as the add and edit buttons, would still compile when swapped and the tests would
// press the wrong one, so both lists must keep the order of the struct.
GridCommands commandsOf(Tmainfrm& window, Side side) {
    browser::IssueBrowser& browser = window.issueBrowser();
    if (side == MainSide) {
        return {window.main_btn_add, window.main_btn_edit, window.main_btn_delete,
                window.Add1,         window.Edit1,         window.Delete1,
                window.maingrid,     &browser.mainTable(), "maindb",
                mt::ISSUEID,         mt::SUBJECT,          mt::CREATEDBY,
                mt::MODIFIEDBY};
    }
    return {
        window.sub_btn_add, window.sub_btn_edit, window.sub_btn_delete, window.Add2, window.Edit2,
        window.Delete2,     window.subgrid,      &browser.subTable(),   "subdb",     st::ISSUEID,
        st::SUBJECT,        st::CREATEDBY,       st::MODIFIEDBY};
}

// Looks a control up by its object name, so that one test body can work in both editors. A missing
// control ends the program with its name, where a null pointer would only crash later.
template <typename Child>
Child* child(QDialog& editor, const char* name) {
    Child* found = editor.findChild<Child*>(name);
    if (found == nullptr) {
        qFatal("the editor has no %s", name);
    }
    return found;
}

// Both editor classes have a mode() of their own. A dialog that is not the main-issue editor is
// taken for the sub-issue editor without a check, so pass only one of these two.
store::EditorMode modeOf(QDialog& editor) {
    if (auto* main = qobject_cast<Tmainissuefrm*>(&editor)) {
        return main->mode();
    }
    return qobject_cast<Tsubissuefrm*>(&editor)->mode();
}

}  // namespace

// The main window's grid commands reach the grid's editor: the buttons, the
// menu entries and the double click, with failures in a box. Every test runs
// on the main grid with the main-issue editor and on the sub grid with the
// sub-issue editor.
class IssueWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void addButtonAddsAnIssue_data() { sides(); }
    void addButtonAddsAnIssue();
    void doubleClickMenuAndButtonEditTheCurrentIssue_data() { sides(); }
    void doubleClickMenuAndButtonEditTheCurrentIssue();
    void deleteAsksFirstAndARefusalIsShown_data() { sides(); }
    void deleteAsksFirstAndARefusalIsShown();
    void anAddShowsTheIssueItAddedBeforeAnyPick_data();
    void anAddShowsTheIssueItAddedBeforeAnyPick();

  private:
    static void sides();
    // Runs `command`; while the side's editor is shown modally, `inEditor`
    // acts in it.
    void withEditor(Side side, const std::function<void()>& command,
                    const std::function<void(QDialog&)>& inEditor);
    void clickMainRow(int row);
    // Clicks a main issue, then the first of its sub-issues on the sub side.
    void selectIssue(Side side, int mainRow);

    std::unique_ptr<editors::testing::ProgramWindowsHarness> h_;
    // Set only from withEditor's timer. Without it a command that opens nothing would pass, since
    // the checks inside the editor would never run.
    bool editorSeen_ = false;
};

void IssueWiringTest::sides() {
    QTest::addColumn<int>("side");
    QTest::newRow("main") << int(MainSide);
    QTest::newRow("sub") << int(SubSide);
}

void IssueWiringTest::init() {
    using browser::testing::mainIssue;
    using browser::testing::subIssue;
    h_ = std::make_unique<editors::testing::ProgramWindowsHarness>(
        std::vector<browser::testing::Record>{mainIssue("m1", "Quorvel"), mainIssue("m2", "Other")},
        std::vector<browser::testing::Record>{subIssue("m1", "s11"), subIssue("m2", "s21")});
    h_->openDatabase();
    editorSeen_ = false;
}

void IssueWiringTest::cleanup() {
    h_.reset();
}

void IssueWiringTest::withEditor(Side side, const std::function<void()>& command,
                                 const std::function<void(QDialog&)>& inEditor) {
    // A modal command returns only after its dialog has closed, so the handler is queued first and
    // runs in the dialog's own event loop, inside command(). The side is copied because it is read
    // before an editor is known to be open; inEditor is touched only once one was found.
    QTimer::singleShot(0, this, [&, side] {
        QWidget* modal = QApplication::activeModalWidget();
        // The cast gives null for no modal window and for the other side's editor alike, so a
        // command that opens the wrong editor counts as one that opened none.
        QDialog* editor = side == MainSide
                              ? static_cast<QDialog*>(qobject_cast<Tmainissuefrm*>(modal))
                              : static_cast<QDialog*>(qobject_cast<Tsubissuefrm*>(modal));
        if (editor == nullptr) {
            return;
        }
        editorSeen_ = true;
        inEditor(*editor);
        // A handler that only looks, or that left early at a failed check, leaves the dialog open.
        // Rejecting it ends the modal loop, which would otherwise hold the test for good.
        if (editor->isVisible()) {
            editor->reject();
        }
    });
    command();
}

void IssueWiringTest::clickMainRow(int row) {
    QTableView* grid = h_->windows.mainfrm->maingrid;
    grid->setCurrentIndex(grid->model()->index(row, 0));
    h_->windows.mainfrm->issueBrowser().mainCellClick();
}

void IssueWiringTest::selectIssue(Side side, int mainRow) {
    clickMainRow(mainRow);
    if (side == SubSide) {
        QTableView* grid = h_->windows.mainfrm->subgrid;
        QCOMPARE(grid->model()->rowCount(), 1);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        h_->windows.mainfrm->issueBrowser().subCellClick();
    }
}

void IssueWiringTest::addButtonAddsAnIssue() {
    QFETCH(int, side);
    Tmainfrm& window = *h_->windows.mainfrm;
    const GridCommands commands = commandsOf(window, Side(side));
    if (side == MainSide) {
        QCOMPARE(window.lb_projects->count(), 2);
        window.lb_projects->item(0)->setSelected(true);
    } else {
        clickMainRow(0);
        // The main-issue editor's mode is its own: an edit prepared there
        // does not make the sub-issue an edit.
        QVERIFY(h_->windows.mainissuefrm->prepareEdit());
    }
    QVERIFY(commands.add->isEnabled());
    withEditor(
        Side(side), [&] { commands.add->click(); },
        [side](QDialog& editor) {
            if (side == MainSide) {
                auto* product = child<QComboBox>(editor, "cb_product");
                QCOMPARE(product->currentText(), QString("Quorvel"));
                // Typing starts in the product box, not in the ID display.
                QVERIFY(editor.focusWidget() == product ||
                        editor.focusWidget() == product->lineEdit());
                product->setEditText("Brand new");
            } else {
                QCOMPARE(child<QLineEdit>(editor, "ed_mainissueid")->text(), QString("m1"));
            }
            child<QLineEdit>(editor, "ed_subject")->setText("Added from the button");
            child<QComboBox>(editor, "cb_status")->setEditText("Open");
            child<QPushButton>(editor, "btn_ok")->click();
        });
    QVERIFY(editorSeen_);
    engine::TDbfTable& table = *commands.table;
    QCOMPARE(table.RecordCount(), 3u);
    std::string record;
    QVERIFY(table.ReadRecordBytes(3, record));
    QCOMPARE(table.FieldTextOf(record, commands.subject), std::string("Added from the button"));
    QCOMPARE(table.FieldTextOf(record, commands.createdBy),
             std::string(editors::testing::kLogOnName));
    QCOMPARE(table.FieldTextOf(record, commands.modifiedBy), std::string());
    if (side == MainSide) {
        QCOMPARE(table.FieldTextOf(record, commands.issueId), std::string("m3140509"));
        QCOMPARE(window.lb_projects->count(), 3);
        QCOMPARE(window.lb_projects->item(2)->text(), QString("Brand new"));
    } else {
        // Linked to the clicked main issue, and shown in the sub grid.
        QCOMPARE(table.FieldTextOf(record, commands.issueId), std::string("m1"));
        QCOMPARE(window.subgrid->model()->rowCount(), 2);
        QCOMPARE(h_->windows.mainissuefrm->mode(), store::EditorMode::Edit);
    }

    // The menu entry does the same.
    editorSeen_ = false;
    withEditor(
        Side(side), [&] { commands.addEntry->trigger(); }, [](QDialog&) {});
    QVERIFY(editorSeen_);
}

void IssueWiringTest::anAddShowsTheIssueItAddedBeforeAnyPick_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("product");  // the main issue's; "" for a sub-issue
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("shown");
    QTest::newRow("main issue of the chosen product") << int(MainSide) << "Quorvel" << true << true;
    QTest::newRow("main issue the product hides") << int(MainSide) << "Other" << true << false;
    QTest::newRow("main, cancelled") << int(MainSide) << "Quorvel" << false << false;
    QTest::newRow("sub-issue") << int(SubSide) << "" << true << true;
    QTest::newRow("sub, cancelled") << int(SubSide) << "" << false << false;
}

void IssueWiringTest::anAddShowsTheIssueItAddedBeforeAnyPick() {
    QFETCH(int, side);
    QFETCH(QString, product);
    QFETCH(bool, ok);
    QFETCH(bool, shown);
    Tmainfrm& window = *h_->windows.mainfrm;
    const GridCommands commands = commandsOf(window, Side(side));
    QListWidget* details = side == MainSide ? window.main_disp : window.sub_disp;
    if (side == MainSide) {
        // A product chosen, and no row picked since.
        window.lb_projects->item(0)->setSelected(true);
        window.issueBrowser().chooseProduct();
        QCOMPARE(window.maingrid->model()->rowCount(), 1);
    } else {
        clickMainRow(0);
    }
    QCOMPARE(details->count(), 0);
    QVERIFY(!commands.edit->isEnabled());
    withEditor(
        Side(side), [&] { commands.add->click(); },
        [&](QDialog& editor) {
            if (side == MainSide) {
                child<QComboBox>(editor, "cb_product")->setEditText(product);
            }
            child<QLineEdit>(editor, "ed_subject")->setText("Added and shown");
            child<QComboBox>(editor, "cb_status")->setEditText("Open");
            if (ok) {
                child<QPushButton>(editor, "btn_ok")->click();
            }
        });
    QVERIFY(editorSeen_);
    QCOMPARE(commands.table->RecordCount(), ok ? 3u : 2u);
    if (shown) {
        // As a click on it would show it: its lines, and Edit and Delete on it.
        QCOMPARE(commands.table->RecNo(), 3);
        QCOMPARE(details->count() > 0 ? details->item(0)->text() : QString(),
                 QString("Subject: Added and shown"));
        QVERIFY(commands.edit->isEnabled());
        QVERIFY(commands.remove->isEnabled());
    } else {
        QCOMPARE(details->count(), 0);
        QVERIFY(!commands.edit->isEnabled());
    }
}

void IssueWiringTest::doubleClickMenuAndButtonEditTheCurrentIssue() {
    QFETCH(int, side);
    Tmainfrm& window = *h_->windows.mainfrm;
    const GridCommands commands = commandsOf(window, Side(side));
    selectIssue(Side(side), 1);
    browser::IssueBrowser& browser = window.issueBrowser();
    withEditor(
        Side(side),
        [&] { side == MainSide ? browser.mainDoubleClick() : browser.subDoubleClick(); },
        [side](QDialog& editor) {
            QCOMPARE(modeOf(editor), store::EditorMode::Edit);
            auto* subject = child<QLineEdit>(editor, "ed_subject");
            QCOMPARE(subject->text(),
                     QString(side == MainSide ? "Subject of m2" : "Sub subject s21"));
            subject->setText("Edited by double click");
            child<QPushButton>(editor, "btn_ok")->click();
        });
    QVERIFY(editorSeen_);
    engine::TDbfTable& table = *commands.table;
    QCOMPARE(table.RecordCount(), 2u);
    QCOMPARE(table.RecNo(), 2);
    QCOMPARE(table.GetEditText(commands.subject), std::string("Edited by double click"));
    QCOMPARE(table.GetEditText(commands.modifiedBy), std::string(editors::testing::kLogOnName));

    for (const std::function<void()>& edit :
         {std::function<void()>([&] { commands.editEntry->trigger(); }),
          std::function<void()>([&] { commands.edit->click(); })}) {
        editorSeen_ = false;
        QVERIFY(commands.edit->isEnabled());
        withEditor(Side(side), edit, [](QDialog& editor) {
            QCOMPARE(child<QLineEdit>(editor, "ed_subject")->text(),
                     QString("Edited by double click"));
        });
        QVERIFY(editorSeen_);
    }
}

void IssueWiringTest::deleteAsksFirstAndARefusalIsShown() {
    QFETCH(int, side);
    Tmainfrm& window = *h_->windows.mainfrm;
    const GridCommands commands = commandsOf(window, Side(side));
    selectIssue(Side(side), 0);
    const int rows = commands.grid->model()->rowCount();
    commands.remove->click();  // answered No
    QCOMPARE(h_->services.callsNamed("confirm").size(), 1);
    QCOMPARE(commands.grid->model()->rowCount(), rows);

    h_->services.queueConfirmation(true);
    commands.deleteEntry->trigger();
    QCOMPARE(h_->services.callsNamed("confirm").size(), 2);
    QCOMPARE(commands.grid->model()->rowCount(), rows - 1);
    QVERIFY(!commands.table->IsRecordVisible(1));
    if (side == MainSide) {
        // The deleted main issue's sub-issues stay.
        engine::TDbfTable& subdb = window.issueBrowser().subTable();
        QCOMPARE(subdb.RecordCount(), 2u);
        QVERIFY(subdb.IsRecordVisible(1));
    }
    QVERIFY(h_->services.callsNamed("showError").isEmpty());

    for (int left = commands.grid->model()->rowCount(); left > 0; --left) {
        h_->services.queueConfirmation(true);
        commands.remove->click();
        QCOMPARE(commands.grid->model()->rowCount(), left - 1);
    }
    // Nothing left to delete: the table refuses after the question, in a box.
    h_->services.queueConfirmation(true);
    commands.deleteEntry->trigger();
    const auto errors = h_->services.callsNamed("showError");
    QCOMPARE(errors.size(), 1);
    const QString expected = QString::fromStdString("EDatabaseError: " + commands.tableName + ": ");
    QVERIFY2(errors.first().arguments.at(1).startsWith(expected),
             qPrintable(errors.first().arguments.at(1)));
}

// Makes the QApplication that widgets need and runs the slots. The class with Q_OBJECT stands in a
// source file, so its generated moc code has to be included after it.
QTEST_MAIN(IssueWiringTest)
#include "issue_wiring_qtest.moc"
