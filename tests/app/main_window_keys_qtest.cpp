#include "app/application_windows.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "store/issue_schema.h"
#include "tests/session/session_fixture.h"
#include "tests/support/tab_walk.h"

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
#include <optional>

using namespace quorvel;
using test::TabStops;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

enum Side { MainSide, SubSide };
enum Command { Add, Edit, Delete };

// What a key in a grid led to: the editor shown and its mode, and the
// questions asked.
struct Outcome {
    QString editor;  // "main", "sub" or empty
    std::optional<store::EditorMode> mode;
    int questions = 0;
};

}  // namespace

// The main window's keys: Tab down the window through every control in the
// order of its layout, Enter in the filter value, and the grids' keys for
// their commands, with Tab leaving a grid and the arrow keys moving in it.
class MainWindowKeysTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void tabReachesEveryControlInLayoutOrder_data();
    void tabReachesEveryControlInLayoutOrder();
    void gridKeysPressTheirSidesButtons_data();
    void gridKeysPressTheirSidesButtons();
    void enterInTheFilterValueFilters_data();
    void enterInTheFilterValueFilters();
    void arrowsMoveInAGridAndTabLeavesIt_data();
    void arrowsMoveInAGridAndTabLeavesIt();

  private:
    Tmainfrm& window() { return *windows_.mainfrm; }
    QTableView* grid(Side side) { return side == MainSide ? window().maingrid : window().subgrid; }
    // Shown and active, the first main issue and its sub-issue clicked.
    void showWithIssuesClicked();
    // Presses `key` in the grid; an editor it shows is noted and closed.
    Outcome press(Side side, int key, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<session_testing::ProgramFolder> folder_;
    app::ApplicationWindows windows_;
};

void MainWindowKeysTest::init() {
    folder_ = std::make_unique<session_testing::ProgramFolder>();
    // The first main issue has a web link and its sub-issue a file, so that
    // both kinds of attachment button take part.
    folder_->write("notes.txt", "notes");
    session_testing::createTable(
        folder_->path("Maindb.dbf"), mt::kFields,
        {{{mt::ISSUEID, "m1"},
          {mt::PRODUCT, "Editor"},
          {mt::STATUS, "Open"},
          {mt::ATTACHMENT, "https://example.org/m1"}},
         {{mt::ISSUEID, "m2"}, {mt::PRODUCT, "Editor"}, {mt::STATUS, "Closed"}},
         {{mt::ISSUEID, "m3"}, {mt::PRODUCT, "Viewer"}, {mt::STATUS, "Open"}}});
    session_testing::createTable(
        folder_->path("Subdb.dbf"), st::kFields,
        {{{st::ISSUEID, "m1"}, {st::SUBID, "s1"}, {st::ATTACHMENT, "notes.txt"}},
         {{st::ISSUEID, "m2"}, {st::SUBID, "s2"}}});
    windows_ = app::createApplicationWindows(folder_->path(), folder_->services);
    window().issueBrowser().reopenDatabase(folder_->path("Maindb.dbf"));
    QCOMPARE(window().maingrid->model()->rowCount(), 3);
}

void MainWindowKeysTest::cleanup() {
    windows_ = app::ApplicationWindows();
    folder_.reset();
}

void MainWindowKeysTest::showWithIssuesClicked() {
    window().show();
    QApplication::setActiveWindow(&window());
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    browser::IssueBrowser& browser = window().issueBrowser();
    window().maingrid->setCurrentIndex(window().maingrid->model()->index(0, 0));
    browser.mainCellClick();
    QCOMPARE(window().subgrid->model()->rowCount(), 1);
    window().subgrid->setCurrentIndex(window().subgrid->model()->index(0, 0));
    browser.subCellClick();
}

Outcome MainWindowKeysTest::press(Side side, int key, Qt::KeyboardModifiers modifiers) {
    Outcome outcome;
    folder_->services.clearCalls();
    // A shown editor is modal: it is looked at from the event loop it runs.
    QTimer::singleShot(0, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* main = qobject_cast<Tmainissuefrm*>(modal)) {
            outcome.editor = "main";
            outcome.mode = main->mode();
            main->reject();
        } else if (auto* sub = qobject_cast<Tsubissuefrm*>(modal)) {
            outcome.editor = "sub";
            outcome.mode = sub->mode();
            sub->reject();
        }
    });
    grid(side)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(grid(side), Qt::Key(key), modifiers);
    // The timer runs here when no editor took its turn.
    QCoreApplication::processEvents();
    outcome.questions = int(folder_->services.callsNamed("confirm").size());
    return outcome;
}

void MainWindowKeysTest::tabReachesEveryControlInLayoutOrder_data() {
    QTest::addColumn<bool>("forward");
    QTest::newRow("Tab") << true;
    QTest::newRow("Shift+Tab") << false;
}

void MainWindowKeysTest::tabReachesEveryControlInLayoutOrder() {
    QFETCH(bool, forward);
    showWithIssuesClicked();
    Tmainfrm& w = window();
    // Passed by while disabled: no file to attach on the main side, no link
    // on the sub side, and the lower panel shows the sub-issues already.
    QVERIFY(!w.main_btn_attach->isEnabled());
    QVERIFY(!w.sub_btn_link->isEnabled());
    QVERIFY(!w.subisbtn->isEnabled());
    TabStops stops;
    stops.add(w.btn_open, "Open Database")
        .add(w.btn_subtable, "Hide / Unhide SUB table")
        .add(w.btn_settings, "Settings")
        .add(w.btn_about, "About")
        .add(w.web_btn, "Website")
        .add(w.emailbtn, "Email")
        .add(w.btn_exit, "Exit")
        .add(w.lb_projects, "products")
        .add(w.updatebtn, "Check for updates")
        .add(w.fieldlist, "filtered column")
        .add(w.filtervalue, "filter parameter")
        .add(w.filterbtn, "Filter")
        .add(w.PicButton1, "Disable Filter")
        .add(w.main_btn_add, "main Add")
        .add(w.main_btn_edit, "main Edit")
        .add(w.main_btn_delete, "main Delete")
        .add(w.main_btn_link, "main link")
        .add(w.maingrid, "main grid")
        .add(w.main_disp, "main details")
        .add(w.dblocation, "main table path")
        .add(w.sub_btn_add, "sub Add")
        .add(w.sub_btn_edit, "sub Edit")
        .add(w.sub_btn_delete, "sub Delete")
        .add(w.sub_btn_attach, "sub attachment")
        .add(w.nofilterbtn, "all sub-issues")
        .add(w.subgrid, "sub grid")
        .add(w.sub_disp, "sub details")
        .add(w.subdblocation, "sub table path");
    w.btn_open->setFocus(Qt::OtherFocusReason);
    // As text, so that a failure shows where the chain went astray.
    QCOMPARE(test::walkTabChain(stops, forward).join(" > "),
             test::roundTrip(stops, forward).join(" > "));
}

void MainWindowKeysTest::gridKeysPressTheirSidesButtons_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("command");
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Command command;
    };
    const Key keys[] = {
        {"Insert", Qt::Key_Insert, Qt::NoModifier, Add},
        {"Enter", Qt::Key_Return, Qt::NoModifier, Edit},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, Edit},
        {"F2", Qt::Key_F2, Qt::NoModifier, Edit},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, Delete},
    };
    for (const Side side : {MainSide, SubSide}) {
        for (const Key& key : keys) {
            QTest::addRow("%s grid, %s", side == MainSide ? "main" : "sub", key.name)
                << int(side) << int(key.key) << int(key.modifiers) << int(key.command);
        }
    }
}

void MainWindowKeysTest::gridKeysPressTheirSidesButtons() {
    QFETCH(int, side);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, command);
    showWithIssuesClicked();
    Tmainfrm& w = window();
    QToolButton* const buttons[2][3] = {
        {w.main_btn_add, w.main_btn_edit, w.main_btn_delete},
        {w.sub_btn_add, w.sub_btn_edit, w.sub_btn_delete},
    };
    QToolButton* button = buttons[side][command];
    QVERIFY(button->isEnabled());

    const Outcome pressed = press(Side(side), key, Qt::KeyboardModifiers(modifiers));
    if (command == Delete) {
        QCOMPARE(pressed.editor, QString());
        QCOMPARE(pressed.questions, 1);  // answered No: nothing is deleted
        QCOMPARE(grid(Side(side))->model()->rowCount(), side == MainSide ? 3 : 1);
    } else {
        QCOMPARE(pressed.editor, QString(side == MainSide ? "main" : "sub"));
        QVERIFY(pressed.mode.has_value());
        QCOMPARE(*pressed.mode, command == Add ? store::EditorMode::Add : store::EditorMode::Edit);
        QCOMPARE(pressed.questions, 0);
    }

    // While the button is disabled the key does nothing at all.
    button->setEnabled(false);
    const Outcome refused = press(Side(side), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(refused.editor, QString());
    QCOMPARE(refused.questions, 0);
}

void MainWindowKeysTest::enterInTheFilterValueFilters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    QTest::newRow("a whole value") << "Closed"
                                   << "Closed";
    // The box completes "Cl" from the column's values; one Enter takes the
    // completion and filters on it.
    QTest::newRow("a completed value") << "Cl"
                                       << "Closed";
}

void MainWindowKeysTest::enterInTheFilterValueFilters() {
    QFETCH(QString, typed);
    QFETCH(QString, value);
    showWithIssuesClicked();
    Tmainfrm& w = window();
    w.fieldlist->setCurrentIndex(w.fieldlist->findText("STATUS"));
    w.issueBrowser().columnChoice();
    QVERIFY(w.filtervalue->findText("Closed") >= 0);
    w.filtervalue->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.filtervalue->currentText(), value);
    QCOMPARE(w.issueBrowser().mainFilterText(), QString("STATUS='Closed'"));
    QCOMPARE(w.maingrid->model()->rowCount(), 1);
}

void MainWindowKeysTest::arrowsMoveInAGridAndTabLeavesIt_data() {
    QTest::addColumn<int>("side");
    QTest::newRow("main grid") << int(MainSide);
    QTest::newRow("sub grid") << int(SubSide);
}

void MainWindowKeysTest::arrowsMoveInAGridAndTabLeavesIt() {
    QFETCH(int, side);
    showWithIssuesClicked();
    Tmainfrm& w = window();
    if (side == SubSide) {
        w.issueBrowser().showAllSubIssues();
        QCOMPARE(w.subgrid->model()->rowCount(), 2);
    }
    QTableView* view = grid(Side(side));
    // The record reached has no attachment: its side's attachment buttons
    // are passed by.
    QWidget* const before = side == MainSide ? w.main_btn_delete : w.nofilterbtn;
    QWidget* const after = side == MainSide ? w.main_disp : w.sub_disp;
    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->currentIndex().row(), 1);
    QCOMPARE(view->currentIndex().column(), 1);

    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), before);
    // Ctrl+Tab, the way out of grids that keep Tab for their cells, still
    // leaves too.
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), after);
    // Tab took no step inside the grid.
    QCOMPARE(view->currentIndex().row(), 1);
    QCOMPARE(view->currentIndex().column(), 1);
}

QTEST_MAIN(MainWindowKeysTest)
#include "main_window_keys_qtest.moc"
