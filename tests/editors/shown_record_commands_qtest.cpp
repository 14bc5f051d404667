// The main grid's commands act on the record the detail lines show, after any
// kind of move: Edit opens it, Delete names it (with its sub-issue count) and
// deletes it, and the sub grid's Add links the new sub-issue to it. A command
// given while the sub grid still waits to be narrowed narrows it first.

#include "app/application_windows.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "tests/browser/issue_tables_fixture.h"
#include "tests/support/program_windows_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <memory>

using namespace quorvel;
namespace mt = store::main_table;

namespace {

enum class Move { Key, Wheel, RightClick, ColumnFilter, ChooseProduct, DeleteRecord };

// m1 to m6; the even ones are "Viewer" issues, m4 and m5 Closed; m2 has one
// sub-issue, m3 three.
int subIssuesOf(const QString& issue) {
    return issue == "m2" ? 1 : issue == "m3" ? 3 : 0;
}

QStringList issuesIn(const QTableView& grid) {
    QStringList ids;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        ids << grid.model()->index(row, mt::ISSUEID).data().toString();
    }
    return ids;
}

}  // namespace

class ShownRecordCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void commandsActOnTheRecordShown_data();
    void commandsActOnTheRecordShown();

  private:
    // Runs `command`; while the editor is shown modally, `inEditor` looks at
    // it; then the editor is cancelled.
    void withEditor(const std::function<void()>& command,
                    const std::function<void(QDialog&)>& inEditor);
    QString markedIssue() const;

    std::unique_ptr<editors::testing::ProgramWindowsHarness> h_;
    bool editorSeen_ = false;
};

void ShownRecordCommandsTest::init() {
    using browser::testing::mainIssue;
    using browser::testing::subIssue;
    h_ = std::make_unique<editors::testing::ProgramWindowsHarness>(
        std::vector<browser::testing::Record>{
            mainIssue("m1", "Editor"), mainIssue("m2", "Viewer"), mainIssue("m3", "Editor"),
            mainIssue("m4", "Viewer", "Closed"), mainIssue("m5", "Editor", "Closed"),
            mainIssue("m6", "Viewer")},
        std::vector<browser::testing::Record>{subIssue("m3", "s31"), subIssue("m2", "s21"),
                                              subIssue("m3", "s32"), subIssue("m3", "s33")});
    h_->window().resize(1000, 800);
    h_->window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&h_->window()));
    h_->openDatabase();
    editorSeen_ = false;
}

void ShownRecordCommandsTest::cleanup() {
    h_.reset();
}

void ShownRecordCommandsTest::withEditor(const std::function<void()>& command,
                                         const std::function<void(QDialog&)>& inEditor) {
    QTimer::singleShot(0, this, [&] {
        auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (editor == nullptr) {
            return;
        }
        editorSeen_ = true;
        inEditor(*editor);
        editor->reject();
    });
    command();
}

QString ShownRecordCommandsTest::markedIssue() const {
    browser::IssueBrowser& browser = h_->windows.mainfrm->issueBrowser();
    const int row = browser.mainModel().currentRow();
    return browser.mainModel().index(row, mt::ISSUEID).data().toString();
}

void ShownRecordCommandsTest::commandsActOnTheRecordShown_data() {
    QTest::addColumn<Move>("move");
    QTest::addColumn<int>("argument");      // key, wheel steps or row
    QTest::addColumn<QString>("expected");  // empty: where the re-read went
    QTest::newRow("Down") << Move::Key << int(Qt::Key_Down) << "m2";
    QTest::newRow("Ctrl+End") << Move::Key << int(Qt::Key_End) << "m6";
    QTest::newRow("wheel back twice") << Move::Wheel << -2 << "m3";
    QTest::newRow("right click") << Move::RightClick << 2 << "m3";
    QTest::newRow("Filter") << Move::ColumnFilter << 0 << "";
    QTest::newRow("product choice") << Move::ChooseProduct << 0 << "";
    QTest::newRow("delete") << Move::DeleteRecord << 0 << "m2";
}

void ShownRecordCommandsTest::commandsActOnTheRecordShown() {
    QFETCH(Move, move);
    QFETCH(int, argument);
    QFETCH(QString, expected);
    Tmainfrm& window = *h_->windows.mainfrm;
    browser::IssueBrowser& browser = window.issueBrowser();
    QTableView* grid = window.maingrid;
    grid->setCurrentIndex(grid->model()->index(0, 0));
    browser.mainCellClick();
    QCOMPARE(browser.subTable().Filter(), std::string("ISSUEID='m1'"));

    switch (move) {
        case Move::Key:
            QTest::keyClick(grid, static_cast<Qt::Key>(argument),
                            argument == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
            break;
        case Move::Wheel:
            for (int i = 0; i < -argument; ++i) {
                QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(grid->viewport(), &wheel);
            }
            break;
        case Move::RightClick: {
            const QPoint at = grid->visualRect(grid->model()->index(argument, 1)).center();
            QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
            break;
        }
        case Move::ColumnFilter:
            window.fieldlist->setCurrentText("STATUS");
            browser.columnChoice();
            window.filtervalue->setEditText("Closed");
            browser.filter();
            break;
        case Move::ChooseProduct:
            window.lb_projects->setCurrentRow(1);
            QCOMPARE(window.lb_projects->currentItem()->text(), QString("Viewer"));
            break;
        case Move::DeleteRecord:
            h_->services.queueConfirmation(true);
            window.main_btn_delete->click();
            break;
    }
    const QString shown = markedIssue();
    QVERIFY(!shown.isEmpty());
    if (expected.isEmpty()) {
        QVERIFY(shown != "m1");
    } else {
        QCOMPARE(shown, expected);
    }
    QCOMPARE(window.main_disp->item(0)->text(), "Subject: Subject of " + shown);

    // Sub Add links to it, the sub grid narrowed first.
    QVERIFY(window.sub_btn_add->isEnabled());
    withEditor([&] { window.sub_btn_add->click(); },
               [&](QDialog& editor) {
                   QCOMPARE(editor.findChild<QLineEdit*>("ed_mainissueid")->text(), shown);
               });
    QVERIFY(editorSeen_);
    QVERIFY(!browser.narrowingPending());
    QCOMPARE(browser.subTable().Filter(), "ISSUEID='" + shown.toStdString() + "'");
    QCOMPARE(browser.subModel().rowCount(), subIssuesOf(shown));

    // Edit opens it.
    editorSeen_ = false;
    withEditor([&] { window.main_btn_edit->click(); },
               [&](QDialog& editor) {
                   QCOMPARE(editor.findChild<QLineEdit*>("ed_subject")->text(),
                            "Subject of " + shown);
               });
    QVERIFY(editorSeen_);

    // Delete names it, with what becomes of its sub-issues, No the default,
    // and on Yes deletes it and nothing else.
    h_->services.clearCalls();
    const int rows = grid->model()->rowCount();
    h_->services.queueConfirmation(true);
    window.main_btn_delete->click();
    const QList<widgets::DesktopCall> asked = h_->services.callsNamed("confirm");
    QCOMPARE(asked.size(), 1);
    const int subs = subIssuesOf(shown);
    const QString fate =
        subs == 0   ? QString("It has no sub-issues.")
        : subs == 1 ? QString("Its sub-issue is not deleted and stays in the sub-issue table.")
                    : QString("Its %1 sub-issues are not deleted and stay in the sub-issue table.")
                          .arg(subs);
    QCOMPARE(asked.first().arguments,
             (QStringList{"Confirm", "Are you sure?", shown + " Subject of " + shown + "\n" + fate,
                          "No"}));
    QCOMPARE(grid->model()->rowCount(), rows - 1);
    QVERIFY(!issuesIn(*grid).contains(shown));
    QVERIFY(h_->services.callsNamed("showError").isEmpty());
}

QTEST_MAIN(ShownRecordCommandsTest)
#include "shown_record_commands_qtest.moc"
