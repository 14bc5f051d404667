// What a side shows follows its grid's current record, however it moves: the
// keys, the wheel, a right click, and the re-reads of the rows that move it
// (a filter, Disable Filter, a product choice, an added or a deleted record).
// The main side's detail lines, position and buttons follow at once; the sub
// grid is narrowed once the moves stop, once, to the record reached.

#include "browser_harness.h"
#include "issue_tables_fixture.h"

#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace quorvel;
using namespace quorvel::browser;
using namespace quorvel::browser::testing;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

constexpr int kIssues = 40;
// The row clicked before each move: m11, an "Editor" issue with status Open.
constexpr int kStartRow = 10;
// Expected rows that a key's reach decides (a page of the grid's height).
constexpr int kSomeRowAbove = -10;
constexpr int kSomeRowBelow = -11;
// The re-read decides where the table goes; only that it left the start.
constexpr int kAnotherRow = -12;
constexpr int kNoRow = -1;

enum class Move {
    Key,
    Wheel,
    RightClick,
    ColumnFilter,
    DisableFilter,
    ChooseProduct,
    AddRecord,
    DeleteRecord,
};

QString id(int number) {
    return QStringLiteral("m%1").arg(number);
}

// mK: product "Editor" when K is odd, else "Viewer"; every fifth is Closed;
// K % 3 sub-issues, sK_1 and on.
void writeDatabase(const QString& folder) {
    std::vector<Record> mains;
    std::vector<Record> subs;
    for (int k = 1; k <= kIssues; ++k) {
        const std::string issue = id(k).toStdString();
        mains.push_back(mainIssue(issue, k % 2 ? "Editor" : "Viewer", k % 5 ? "Open" : "Closed"));
        for (int j = 1; j <= k % 3; ++j) {
            subs.push_back(subIssue(issue, "s" + std::to_string(k) + "_" + std::to_string(j)));
        }
    }
    writeMainTable(folder + "Maindb.dbf", mains);
    writeSubTable(folder + "Subdb.dbf", subs);
}

}  // namespace

class ShownRecordTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void mainSideFollowsEveryMove_data();
    void mainSideFollowsEveryMove();
    void aBurstOfMovesNarrowsOnceForTheRecordReached();
    void aKeyHeldDownNarrowsOnceItIsLetGo_data();
    void aKeyHeldDownNarrowsOnceItIsLetGo();
    void aMoveBackToTheNarrowedIssueNarrowsNothing();
    void nothingIsShownAfterOpeningUntilTheUserMoves_data();
    void nothingIsShownAfterOpeningUntilTheUserMoves();
    void subSideFollowsItsGrid_data();
    void subSideFollowsItsGrid();
    void commandsSettleAWaitingNarrowingFirst();

  private:
    int rowOf(const QString& issue) const;
    QString cell(QTableView* grid, int row, int field) const;
    void press(QTableView* grid, int key, Qt::KeyboardModifiers modifiers = {});
    void turnWheel(QTableView* grid, int steps);
    void rightClick(QTableView* grid, int row);

    std::unique_ptr<QTemporaryDir> root_;
    QString folder_;
    std::unique_ptr<BrowserHarness> h_;
};

void ShownRecordTest::init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    folder_ = root_->path() + "/";
    writeDatabase(folder_);
    h_ = std::make_unique<BrowserHarness>(folder_);
    // A grid tall enough for a page of several rows, with the program's
    // context menu policy.
    h_->w.maingrid->setMinimumHeight(300);
    h_->w.maingrid->setContextMenuPolicy(Qt::CustomContextMenu);
    h_->w.subgrid->setMinimumHeight(200);
    h_->w.subgrid->setContextMenuPolicy(Qt::CustomContextMenu);
    h_->window.resize(700, 1000);
    h_->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h_->window));
    h_->services.queueOpenFileName(folder_ + "Maindb.dbf");
    h_->browser->openDatabase();
    QCOMPARE(h_->browser->mainModel().rowCount(), kIssues);
}

void ShownRecordTest::cleanup() {
    QVERIFY(h_->services.callsNamed("showError").isEmpty());
    h_.reset();
    root_.reset();
}

int ShownRecordTest::rowOf(const QString& issue) const {
    return BrowserHarness::column(h_->w.maingrid, mt::ISSUEID).indexOf(issue);
}

QString ShownRecordTest::cell(QTableView* grid, int row, int field) const {
    return grid->model()->index(row, field).data().toString();
}

void ShownRecordTest::press(QTableView* grid, int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(grid, static_cast<Qt::Key>(key), modifiers);
}

void ShownRecordTest::turnWheel(QTableView* grid, int steps) {
    // The browser turns every wheel step into an arrow key.
    for (int i = 0; i < std::abs(steps); ++i) {
        const QPoint turn(0, steps > 0 ? 120 : -120);
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), turn, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
    }
}

void ShownRecordTest::rightClick(QTableView* grid, int row) {
    const QModelIndex target = grid->model()->index(row, 1);
    grid->scrollTo(target);
    const QPoint at = grid->visualRect(target).center();
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
    // The platform follows a right press with the context menu's event.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &menu);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
}

void ShownRecordTest::mainSideFollowsEveryMove_data() {
    QTest::addColumn<Move>("move");
    QTest::addColumn<int>("key");  // the key, the wheel's steps or the row
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("product");  // chosen before the start row is clicked
    QTest::addColumn<int>("expectedRow");
    const int none = Qt::NoModifier;
    const int control = Qt::ControlModifier;
    QTest::newRow("Up") << Move::Key << int(Qt::Key_Up) << none << "" << kStartRow - 1;
    QTest::newRow("Down") << Move::Key << int(Qt::Key_Down) << none << "" << kStartRow + 1;
    QTest::newRow("Page Up") << Move::Key << int(Qt::Key_PageUp) << none << "" << kSomeRowAbove;
    QTest::newRow("Page Down") << Move::Key << int(Qt::Key_PageDown) << none << "" << kSomeRowBelow;
    // Home and End move between the row's cells: the record stays.
    QTest::newRow("Home") << Move::Key << int(Qt::Key_Home) << none << "" << kStartRow;
    QTest::newRow("End") << Move::Key << int(Qt::Key_End) << none << "" << kStartRow;
    QTest::newRow("Ctrl+Home") << Move::Key << int(Qt::Key_Home) << control << "" << 0;
    QTest::newRow("Ctrl+End") << Move::Key << int(Qt::Key_End) << control << "" << kIssues - 1;
    QTest::newRow("wheel away") << Move::Wheel << 1 << none << "" << kStartRow - 1;
    QTest::newRow("wheel back twice") << Move::Wheel << -2 << none << "" << kStartRow + 2;
    QTest::newRow("right click") << Move::RightClick << 8 << none << "" << 8;
    QTest::newRow("Filter leaving out the issue")
        << Move::ColumnFilter << 0 << none << "" << kAnotherRow;
    QTest::newRow("Filter leaving nothing") << Move::ColumnFilter << 1 << none << "" << kNoRow;
    QTest::newRow("Disable Filter") << Move::DisableFilter << 0 << none << "Editor" << kAnotherRow;
    QTest::newRow("product choice") << Move::ChooseProduct << 0 << none << "" << kAnotherRow;
    QTest::newRow("add") << Move::AddRecord << 0 << none << "" << kIssues;
    // The table goes on to the next issue.
    QTest::newRow("delete") << Move::DeleteRecord << 0 << none << "" << kStartRow;
}

void ShownRecordTest::mainSideFollowsEveryMove() {
    QFETCH(Move, move);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, product);
    QFETCH(int, expectedRow);
    QTableView* grid = h_->w.maingrid;
    if (!product.isEmpty()) {
        h_->selectProduct(product);
    }
    h_->clickMainRow(rowOf("m11"));
    QCOMPARE(h_->browser->subTable().Filter(), std::string("ISSUEID='m11'"));
    const std::uint32_t startRecord = 11;
    QSignalSpy narrowed(h_->browser.get(), &IssueBrowser::subIssuesNarrowed);

    engine::TDbfNtxTable& maindb = h_->browser->mainTable();
    switch (move) {
        case Move::Key:
            press(grid, key, Qt::KeyboardModifiers(modifiers));
            break;
        case Move::Wheel:
            turnWheel(grid, key);
            break;
        case Move::RightClick:
            rightClick(grid, key);
            break;
        case Move::ColumnFilter:
            h_->w.fieldlist->setCurrentText("STATUS");
            h_->browser->columnChoice();
            h_->w.filtervalue->setEditText(key == 0 ? "Closed" : "Nothing");
            h_->browser->filter();
            break;
        case Move::DisableFilter:
            h_->browser->disableFilter();
            break;
        case Move::ChooseProduct:
            h_->selectProduct("Viewer");
            break;
        case Move::AddRecord:
            // As the editor's OK writes a new issue.
            maindb.Append();
            maindb.SetEditText(mt::ISSUEID, "m41");
            maindb.SetEditText(mt::PRODUCT, "Editor");
            maindb.SetEditText(mt::SUBJECT, "Subject of m41");
            maindb.SetEditText(mt::DETAILS, "Details of m41");
            maindb.Post();
            maindb.Refresh();
            break;
        case Move::DeleteRecord:
            maindb.Delete();
            break;
    }

    const int marked = h_->browser->mainModel().currentRow();
    if (expectedRow == kSomeRowAbove) {
        QVERIFY2(marked >= 0 && marked < kStartRow - 1, qPrintable(QString::number(marked)));
    } else if (expectedRow == kSomeRowBelow) {
        QVERIFY2(marked > kStartRow + 1, qPrintable(QString::number(marked)));
    } else if (expectedRow == kAnotherRow) {
        QVERIFY(marked >= 0);
        QVERIFY(maindb.RecNo() != startRecord);
    } else {
        QCOMPARE(marked, expectedRow);
    }
    QCOMPARE(grid->currentIndex().row(), marked);

    // The main side shows the marked record at once.
    const QString shownId = marked >= 0 ? cell(grid, marked, mt::ISSUEID) : QString();
    if (marked >= 0) {
        QCOMPARE(h_->lines(h_->w.main_disp),
                 QStringList({"Subject: " + cell(grid, marked, mt::SUBJECT),
                              "Details: " + cell(grid, marked, mt::DETAILS)}));
        QCOMPARE(h_->mainPosition()->text(),
                 QString("%1 / %2").arg(maindb.RecNo()).arg(maindb.RecordCount()));
    } else {
        QCOMPARE(h_->lines(h_->w.main_disp), QStringList());
        QCOMPARE(h_->mainPosition()->text(), QString());
    }
    QCOMPARE(h_->w.main_btn_edit->isEnabled(), marked >= 0);
    QCOMPARE(h_->w.main_btn_delete->isEnabled(), marked >= 0);
    QVERIFY(!h_->w.main_btn_attach->isEnabled());

    // The sub grid follows once, for that record; staying on the record
    // narrows nothing.
    if (shownId == "m11") {
        QVERIFY(!h_->browser->narrowingPending());
        QCOMPARE(narrowed.count(), 0);
    } else {
        QTRY_COMPARE(narrowed.count(), 1);
    }
    QCOMPARE(h_->browser->subTable().Filter(), "ISSUEID='" + shownId.toStdString() + "'");
    QStringList expectedSubs;
    // The added issue has none.
    const int number = shownId.mid(1).toInt();
    for (int j = 1; marked >= 0 && number <= kIssues && j <= number % 3; ++j) {
        expectedSubs << QString("s%1_%2").arg(shownId.mid(1)).arg(j);
    }
    QCOMPARE(BrowserHarness::column(h_->w.subgrid, st::SUBID), expectedSubs);
    QCOMPARE(h_->lines(h_->w.sub_disp), QStringList());
    QVERIFY(!h_->w.sub_btn_edit->isEnabled());
    QTest::qWait(2 * IssueBrowser::kNarrowingDelayMs);
    QCOMPARE(narrowed.count(), shownId == "m11" ? 0 : 1);
}

void ShownRecordTest::aBurstOfMovesNarrowsOnceForTheRecordReached() {
    h_->clickMainRow(kStartRow);
    QSignalSpy narrowed(h_->browser.get(), &IssueBrowser::subIssuesNarrowed);
    // Presses the program sends, as the wheel's steps are: no key is let go,
    // the moves stop when they stop coming.
    constexpr int kPresses = 20;
    for (int i = 0; i < kPresses; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(h_->w.maingrid, &down);
        // Each step is shown at once; none of the passed ones narrows.
        const QString reached = id(kStartRow + 2 + i);
        QCOMPARE(h_->lines(h_->w.main_disp).value(0), "Subject: Subject of " + reached);
    }
    QCOMPARE(narrowed.count(), 0);
    QVERIFY(h_->browser->narrowingPending());
    QCOMPARE(h_->browser->subTable().Filter(), "ISSUEID='" + id(kStartRow + 1).toStdString() + "'");
    QTRY_VERIFY(!h_->browser->narrowingPending());
    QCOMPARE(narrowed.count(), 1);
    QCOMPARE(h_->browser->subTable().Filter(),
             "ISSUEID='" + id(kStartRow + 1 + kPresses).toStdString() + "'");
}

void ShownRecordTest::aKeyHeldDownNarrowsOnceItIsLetGo_data() {
    QTest::addColumn<bool>("focusLeaves");
    QTest::newRow("let go") << false;
    QTest::newRow("focus leaves the grid") << true;
}

void ShownRecordTest::aKeyHeldDownNarrowsOnceItIsLetGo() {
    QFETCH(bool, focusLeaves);
    h_->clickMainRow(kStartRow);
    QSignalSpy narrowed(h_->browser.get(), &IssueBrowser::subIssuesNarrowed);
    // As the keyboard sends them: one press, the desktop's wait before the
    // first repeat, the repeats, and one release.
    const auto keyboard = [&](QEvent::Type type, bool repeat) {
        QKeyEvent key(type, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
        // Delivered as QTest delivers the keyboard's: sendEvent would mark it
        // the program's own.
        QSpontaneKeyEvent::setSpontaneous(&key);
        qApp->notify(h_->w.maingrid, &key);
    };
    keyboard(QEvent::KeyPress, false);
    QTest::qWait(4 * IssueBrowser::kNarrowingDelayMs);
    QCOMPARE(narrowed.count(), 0);
    QVERIFY(h_->browser->narrowingPending());
    QCOMPARE(h_->lines(h_->w.main_disp).value(0), "Subject: Subject of " + id(kStartRow + 2));
    for (int i = 0; i < 5; ++i) {
        keyboard(QEvent::KeyPress, true);
    }
    if (focusLeaves) {
        QFocusEvent leaving(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(h_->w.maingrid, &leaving);
    } else {
        keyboard(QEvent::KeyRelease, false);
    }
    // Letting go narrows at once.
    QCOMPARE(narrowed.count(), 1);
    QVERIFY(!h_->browser->narrowingPending());
    QCOMPARE(h_->browser->subTable().Filter(), "ISSUEID='" + id(kStartRow + 7).toStdString() + "'");
}

void ShownRecordTest::aMoveBackToTheNarrowedIssueNarrowsNothing() {
    h_->clickMainRow(kStartRow);
    QSignalSpy narrowed(h_->browser.get(), &IssueBrowser::subIssuesNarrowed);
    // Wheel steps, whose moves no key holds: each waits before it narrows.
    turnWheel(h_->w.maingrid, -1);
    QVERIFY(h_->browser->narrowingPending());
    turnWheel(h_->w.maingrid, 1);
    QVERIFY(!h_->browser->narrowingPending());
    QTest::qWait(2 * IssueBrowser::kNarrowingDelayMs);
    QCOMPARE(narrowed.count(), 0);
    QCOMPARE(h_->lines(h_->w.main_disp).value(0), QString("Subject: Subject of m11"));
    QCOMPARE(h_->browser->subTable().Filter(), std::string("ISSUEID='m11'"));
}

void ShownRecordTest::nothingIsShownAfterOpeningUntilTheUserMoves_data() {
    QTest::addColumn<bool>("startUp");
    QTest::addColumn<std::string>("subFilter");
    QTest::addColumn<int>("subIssues");
    // Open Database lists every sub-issue, start-up none, until a move.
    QTest::newRow("Open Database") << false << std::string() << 40;
    QTest::newRow("start-up") << true << std::string("ISSUEID='START'") << 0;
}

void ShownRecordTest::nothingIsShownAfterOpeningUntilTheUserMoves() {
    QFETCH(bool, startUp);
    QFETCH(std::string, subFilter);
    QFETCH(int, subIssues);
    if (startUp) {
        h_->browser->reopenDatabase(folder_ + "Maindb.dbf");
    }
    QSignalSpy narrowed(h_->browser.get(), &IssueBrowser::subIssuesNarrowed);
    // A re-read moves the record, but nothing on show has gone stale.
    h_->selectProduct("Viewer");
    QVERIFY(h_->browser->mainModel().currentRow() >= 0);
    QCOMPARE(h_->lines(h_->w.main_disp), QStringList());
    QVERIFY(!h_->w.main_btn_edit->isEnabled());
    QVERIFY(!h_->browser->narrowingPending());
    QCOMPARE(h_->browser->subTable().Filtered() ? h_->browser->subTable().Filter() : std::string(),
             subFilter);
    QCOMPARE(h_->browser->subModel().rowCount(), subIssues);

    press(h_->w.maingrid, h_->browser->mainModel().currentRow() > 0 ? Qt::Key_Up : Qt::Key_Down);
    const QString reached =
        cell(h_->w.maingrid, h_->browser->mainModel().currentRow(), mt::ISSUEID);
    QCOMPARE(h_->lines(h_->w.main_disp).value(0), "Subject: Subject of " + reached);
    QVERIFY(h_->w.main_btn_edit->isEnabled());
    QTRY_COMPARE(narrowed.count(), 1);
    QCOMPARE(h_->browser->subTable().Filter(), "ISSUEID='" + reached.toStdString() + "'");
}

void ShownRecordTest::subSideFollowsItsGrid_data() {
    QTest::addColumn<int>("key");  // 0: the shown sub-issue is deleted
    QTest::addColumn<int>("expectedRow");
    QTest::newRow("Down") << int(Qt::Key_Down) << 4;
    QTest::newRow("Up") << int(Qt::Key_Up) << 2;
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << 39;
    QTest::newRow("delete") << 0 << 3;
}

void ShownRecordTest::subSideFollowsItsGrid() {
    QFETCH(int, key);
    QFETCH(int, expectedRow);
    h_->clickMainRow(kStartRow);
    h_->browser->showAllSubIssues();
    h_->clickSubRow(3);
    QTableView* grid = h_->w.subgrid;
    if (key == 0) {
        h_->browser->subTable().Delete();
    } else {
        press(grid, key, key == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
    }
    QCOMPARE(h_->browser->subModel().currentRow(), expectedRow);
    QCOMPARE(h_->lines(h_->w.sub_disp),
             QStringList({"Subject: " + cell(grid, expectedRow, st::SUBJECT),
                          "Details: " + cell(grid, expectedRow, st::DETAILS)}));
    engine::TDbfNtxTable& subdb = h_->browser->subTable();
    QCOMPARE(h_->subPosition()->text(),
             QString("%1 / %2").arg(subdb.RecNo()).arg(subdb.RecordCount()));
    QVERIFY(h_->w.sub_btn_edit->isEnabled());
    // The sub grid's moves leave the main side and the sub filter alone.
    QVERIFY(!subdb.Filtered());
    QCOMPARE(h_->lines(h_->w.main_disp).value(0), QString("Subject: Subject of m11"));
}

void ShownRecordTest::commandsSettleAWaitingNarrowingFirst() {
    h_->clickMainRow(kStartRow);
    QSignalSpy narrowed(h_->browser.get(), &IssueBrowser::subIssuesNarrowed);
    turnWheel(h_->w.maingrid, 1);
    QVERIFY(h_->browser->narrowingPending());
    // Opening an attachment, like any command, settles first.
    h_->browser->openMainAttachment();
    QCOMPARE(narrowed.count(), 1);
    QVERIFY(!h_->browser->narrowingPending());
    QCOMPARE(h_->browser->subTable().Filter(), std::string("ISSUEID='m10'"));
    // Its sub-issue is current, and shown for the sub side's commands.
    QCOMPARE(h_->lines(h_->w.sub_disp), QStringList());
    h_->browser->settleSubRecord();
    QCOMPARE(h_->lines(h_->w.sub_disp),
             QStringList({"Subject: Sub subject s10_1", "Details: Sub details s10_1"}));
    QVERIFY(h_->w.sub_btn_edit->isEnabled());
    QCOMPARE(narrowed.count(), 1);
}

QTEST_MAIN(ShownRecordTest)
#include "shown_record_qtest.moc"
