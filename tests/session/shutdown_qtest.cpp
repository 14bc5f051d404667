/*
 * Drives main windows through leaving the program, by closing the window or by the Exit button,
 * and checks what then stands in Quorvel.ini. A test builds a ProgramFolder, usually with a
 * database, starts a window on it, sets a placement or a filter, leaves, and reads the keys back
 * from disk. Where a second start matters, the first window is destroyed and another is started on
 * the same folder, so the saved files carry the state across. The recorded desktop services tell
 * whether an error box came up on the way.
 */
#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_model.h"
#include "store/settings_keys.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using quorvel::app::Tmainfrm;
using quorvel::session_testing::ProgramFolder;
namespace k = quorvel::store::keys;

namespace {

// What the user sees of the main issues and the filter panel.
struct Browsed {
    // Record numbers of the main table that pass its filter; empty when the table is closed.
    std::vector<std::uint32_t> visibleRecords;
    QString filter;
    bool filtered = false;
    // Row in the product list, -1 when no product is selected.
    int product = -1;
    QString column;
    QString value;
    bool operator==(const Browsed&) const = default;
};

// Takes the records and the filter from the table and browser, but product, column and value from
// the widgets, so a restart that restores the filter without its controls, or the other way round,
// shows up as a difference. The record numbers are asked for only while the main table is open.
Browsed browsed(Tmainfrm& window) {
    auto& maindb = window.issueBrowser().mainTable();
    const QList<QListWidgetItem*> selected = window.lb_projects->selectedItems();
    return {maindb.Active() ? maindb.VisibleRecordNumbers() : std::vector<std::uint32_t>{},
            window.issueBrowser().mainFilterText(),
            maindb.Filtered(),
            selected.isEmpty() ? -1 : window.lb_projects->row(selected.first()),
            window.fieldlist->currentText(),
            window.filtervalue->currentText()};
}

// The product and column filter of a user: product "Editor", STATUS = "Open".
void chooseEditorsOpenIssues(Tmainfrm& window) {
    // The order matters: the value list is searched for "Open" after columnChoice() has dealt with
    // the new column, and filter() comes last, when product, column and value are all set. With
    // the fixture's records m1 and m4 remain; m2 is closed, m3 belongs to "Viewer" and m5 has no
    // product.
    auto& browser = window.issueBrowser();
    window.lb_projects->setCurrentRow(0);
    browser.chooseProduct();
    window.fieldlist->setCurrentIndex(window.fieldlist->findText("STATUS"));
    browser.columnChoice();
    window.filtervalue->setCurrentIndex(window.filtervalue->findText("Open"));
    browser.filter();
}

// Waits until the window is exposed before moving and resizing it, so that the placement asked for
// is applied to a window already on screen.
void showAt(Tmainfrm& window, const QRect& bounds) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.move(bounds.topLeft());
    window.resize(bounds.size());
}

}  // namespace

// Qt Test runs the private slots in the order declared, on one object of this class, so the
// translation core outlives every window the tests create.
class ShutdownTest : public QObject {
    Q_OBJECT

    // The program's one translation core, as the entry creates it.
    const quorvel::translation::TLangCore langCore_;

  private slots:
    void leavingSavesPlacementAndSession_data();
    void leavingSavesPlacementAndSession();
    void aMaximizedWindowKeepsItsNormalPlacement();
    void leavingWithoutADatabase();
    void exitDoesNotSaveASecondTime();
    void aRefusedWriteKeepsTheProgramRunning_data();
    void aRefusedWriteKeepsTheProgramRunning();
    void theNextStartShowsTheSameIssuesAndFilter_data();
    void theNextStartShowsTheSameIssuesAndFilter();
};

// Qt Test runs the test function of the same name once for each row, here once for each way of
// leaving.
void ShutdownTest::leavingSavesPlacementAndSession_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("close") << false;
    QTest::newRow("exit") << true;
}

void ShutdownTest::leavingSavesPlacementAndSession() {
    QFETCH(bool, byExit);
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    showAt(*window, QRect(40, 30, 900, 700));
    window->setLeftPanelWidth(210);
    chooseEditorsOpenIssues(*window);
    QCOMPARE(window->issueBrowser().mainModel().rowCount(), 2);
    // Read before leaving, as the height to be saved is the one the user had at that moment.
    const int lowerPanel = window->lowerPanelHeight();

    if (byExit) {
        QTest::mouseClick(window->btn_exit, Qt::LeftButton);
    } else {
        QVERIFY(window->close());
    }

    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    // Height and width must be the 700 and 900 given to showAt(), while top and left are taken
    // from the window itself, so a platform that places it elsewhere than 40, 30 does not fail the
    // test.
    const QList<std::pair<const char*, QString>> expected{
        {k::kFullSize, "No"},
        {k::kTop, QString::number(window->y())},
        {k::kLeft, QString::number(window->x())},
        {k::kHeight, "700"},
        {k::kWidth, "900"},
        {k::kSubHeight, QString::number(lowerPanel)},
        {k::kLeftWidth, "210"},
    };
    for (const auto& [key, value] : expected) {
        QCOMPARE(folder.read(k::kPosition, key), value);
    }
    // The choices are saved as a zero-based index and, for column and value, also as text:
    // FilteredValue 1 and FilteredValueS "Open" are the same entry. ProductID 0 is the row of
    // "Editor" in the product list.
    const QList<std::pair<const char*, QString>> session{
        {k::kProductID, "0"},
        {k::kFilteredColumn, "11"},
        {k::kFilteredColumnS, "STATUS"},
        {k::kFilteredValue, "1"},
        {k::kFilteredValueS, "Open"},
        {k::kFilteredState, "1"},
        {k::kFilterString, "PRODUCT='Editor' and STATUS='Open'"},
    };
    for (const auto& [key, value] : session) {
        QCOMPARE(folder.read(k::kSavedSession, key), value);
    }
    QVERIFY(!window->issueBrowser().mainTable().Active());
    // Exit leaves the sub-issue table to the end of the program.
    QCOMPARE(window->issueBrowser().subTable().Active(), byExit);
}

void ShutdownTest::aMaximizedWindowKeepsItsNormalPlacement() {
    ProgramFolder folder;
    // Four different numbers, so that two keys exchanged on saving or loading cannot go unnoticed.
    folder.write("Quorvel.ini", "[Position]\nTop=11\nLeft=12\nHeight=613\nWidth=814\n");
    auto window = folder.start();
    window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The maximized state can arrive after the window is exposed, so it is polled for instead of
    // being checked once.
    QTRY_VERIFY(window->isMaximized());
    QVERIFY(window->close());
    // FullSize records the maximized state, while the other four keys must still hold the normal
    // placement read at the start. Saving the maximized geometry there would leave the next start
    // nothing to restore to.
    QCOMPARE(folder.read(k::kPosition, k::kFullSize), QStringLiteral("Yes"));
    QCOMPARE(folder.read(k::kPosition, k::kTop), QStringLiteral("11"));
    QCOMPARE(folder.read(k::kPosition, k::kLeft), QStringLiteral("12"));
    QCOMPARE(folder.read(k::kPosition, k::kHeight), QStringLiteral("613"));
    QCOMPARE(folder.read(k::kPosition, k::kWidth), QStringLiteral("814"));

    // The next start maximizes; a restore returns to the kept placement.
    window.reset();
    window = folder.start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->isMaximized());
    window->showNormal();
    // QSize takes the width first: 814 is Width and 613 is Height from the settings file.
    QTRY_COMPARE(window->size(), QSize(814, 613));
}

// With no table open, leaving still writes the session keys, with -1 for "nothing chosen".
// ProgramFolder::read() answers "<absent>" for a missing key, so the comparisons with an empty
// text also show that those keys were written. No grid layout file may appear.
void ShutdownTest::leavingWithoutADatabase() {
    ProgramFolder folder;
    auto window = folder.start();
    window->show();
    QVERIFY(window->close());
    QCOMPARE(folder.read(k::kSavedSession, k::kProductID), QStringLiteral("-1"));
    QCOMPARE(folder.read(k::kSavedSession, k::kFilteredColumn), QStringLiteral("-1"));
    QCOMPARE(folder.read(k::kSavedSession, k::kFilteredColumnS), QString());
    QCOMPARE(folder.read(k::kSavedSession, k::kFilteredState), QStringLiteral("0"));
    QCOMPARE(folder.read(k::kSavedSession, k::kFilterString), QString());
    QVERIFY(!QFile::exists(folder.path("maingrd.dat")));
}

void ShutdownTest::exitDoesNotSaveASecondTime() {
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    window->show();
    QTest::mouseClick(window->btn_exit, Qt::LeftButton);
    // Shows that Exit did save, before the marker takes the place of the value. Without this check
    // an Exit that saves nothing would pass too.
    QCOMPARE(folder.read(k::kSavedSession, k::kProductID), QStringLiteral("-1"));
    // The close that ends the program after Exit saves nothing again.
    folder.settings().writeString(k::kSavedSession, k::kProductID, "marker");
    QVERIFY(window->close());
    // A second save would have put -1 back over the marker.
    QCOMPARE(folder.read(k::kSavedSession, k::kProductID), QStringLiteral("marker"));
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
}

void ShutdownTest::aRefusedWriteKeepsTheProgramRunning_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("close") << false;
    QTest::newRow("exit") << true;
}

void ShutdownTest::aRefusedWriteKeepsTheProgramRunning() {
    QFETCH(bool, byExit);
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    chooseEditorsOpenIssues(*window);
    // A folder where the settings file belongs refuses every write, also to root.
    const QString settingsPath = window->settingsFile().path();
    // The removal is verified as well: it succeeds only because start-up has already written the
    // settings file.
    QVERIFY(QFile::remove(settingsPath));
    QVERIFY(QDir().mkdir(settingsPath));

    if (byExit) {
        QTest::mouseClick(window->btn_exit, Qt::LeftButton);
        QVERIFY(window->isVisible());
    } else {
        QVERIFY(!window->close());
    }
    QVERIFY(window->isVisible());
    // One box for one attempt to leave; its last argument is the message, which names the path
    // that refused the write.
    QCOMPARE(folder.services.callsNamed("showError").size(), 1);
    QCOMPARE(folder.services.callsNamed("showError").first().arguments.last(),
             "Exception: Unable to write to " + settingsPath);
    // The window goes on working on open tables.
    auto& browser = window->issueBrowser();
    QVERIFY(browser.mainTable().Active());
    QVERIFY(browser.subTable().Active());
    browser.disableFilter();
    // All five records of the fixture are back, which shows that the table still answers after the
    // failed attempt.
    QCOMPARE(browser.mainModel().rowCount(), 5);

    // Once the file can be written again, leaving works.
    QVERIFY(QDir().rmdir(settingsPath));
    // In the "exit" row this close follows a failed Exit, so a failed save must not count as done.
    // The state read back is 0 because the filter was switched off in between.
    QVERIFY(window->close());
    QCOMPARE(folder.read(k::kSavedSession, k::kFilteredState), QStringLiteral("0"));
}

void ShutdownTest::theNextStartShowsTheSameIssuesAndFilter_data() {
    QTest::addColumn<bool>("withColumnFilter");
    QTest::newRow("product and column") << true;
    QTest::newRow("product only") << false;
}

void ShutdownTest::theNextStartShowsTheSameIssuesAndFilter() {
    QFETCH(bool, withColumnFilter);
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    window->show();
    if (withColumnFilter) {
        chooseEditorsOpenIssues(*window);
    } else {
        // Row 1 is "Viewer", which has the single record m3.
        window->lb_projects->setCurrentRow(1);
        window->issueBrowser().chooseProduct();
    }
    const Browsed before = browsed(*window);
    // Guards the comparison below: two windows that both show everything would agree without any
    // filter having been restored.
    QVERIFY(before.filtered);
    QCOMPARE(before.visibleRecords.size(), withColumnFilter ? 2u : 1u);
    QVERIFY(window->close());
    // The old window is destroyed first, so that two windows do not hold the same tables and
    // settings file at once.
    window.reset();

    window = folder.start();
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    const Browsed after = browsed(*window);
    // Compared field by field, so that a failure names the part that was not restored.
    QCOMPARE(after.visibleRecords, before.visibleRecords);
    QCOMPARE(after.filter, before.filter);
    QCOMPARE(after.filtered, before.filtered);
    QCOMPARE(after.product, before.product);
    QCOMPARE(after.column, before.column);
    QCOMPARE(after.value, before.value);
    QCOMPARE(window->issueBrowser().mainModel().rowCount(),
             static_cast<int>(before.visibleRecords.size()));
    // The fixture has sub-issues for m1, m2 and m3, yet none is shown right after a start, even
    // though the main filter is back.
    QCOMPARE(window->issueBrowser().subModel().rowCount(), 0);
}

// Supplies main(), which creates the application object before the test object; widgets cannot
// exist without it. The .moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(ShutdownTest)
#include "shutdown_qtest.moc"
