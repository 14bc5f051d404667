#include "settings/record_navigator.h"
#include "settings/tsettingfrm.h"
#include "store/settings_file.h"
#include "tests/settings/settings_dialog_test.h"
#include "tests/settings/status_tables_fixture.h"
#include "tests/support/recording_desktop_services.h"
#include "tests/support/tab_walk.h"
#include "translation/tlangcore.h"
#include "translation/tlangmanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace quorvel;
using settings::RecordNavigator;
using test::TabStops;

// The settings dialog as a keyboard user meets it: on every page Tab goes
// from the page tabs through the page's controls, top to bottom, to OK and
// Cancel, and Shift+Tab the same way back.
class SettingsKeyboardTest : public settings::testing::SettingsDialogTest {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void tabVisitsEveryControlOfThePageOnceAndComesRound_data();
    void tabVisitsEveryControlOfThePageOnceAndComesRound();
    void arrowKeysMoveInTheStatusGridAndTabLeavesIt();

  private:
    // Shown and active on `page`, the status table on its second record and
    // the focus on the page tabs.
    void showOnPage(int page);
};

void SettingsKeyboardTest::init() {
    makeFolder();
    settings::testing::writeStatusTable(path("status.dbf"),
                                        {{"New", "clRed"}, {"Open", ""}, {"Closed", "clGreen"}});
    openDialog();
}

void SettingsKeyboardTest::cleanup() {
    closeAll();
}

void SettingsKeyboardTest::showOnPage(int page) {
    dialog_->set_tabs->setCurrentIndex(page);
    dialog_->show();
    QApplication::setActiveWindow(dialog_.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    // Between the first and the last record every move of the navigator can
    // be made; only Post and Cancel wait for an edit.
    dialog_->statusgrid->setCurrentIndex(dialog_->statusgrid->model()->index(1, 0));
    QVERIFY(dialog_->dbnavigator->button(RecordNavigator::First)->isEnabled());
    QVERIFY(dialog_->dbnavigator->button(RecordNavigator::Last)->isEnabled());
    QVERIFY(!dialog_->dbnavigator->button(RecordNavigator::Post)->isEnabled());
    dialog_->set_tabs->tabBar()->setFocus(Qt::OtherFocusReason);
}

void SettingsKeyboardTest::tabVisitsEveryControlOfThePageOnceAndComesRound_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("forward");
    const char* const pages[] = {"Status", "List files", "Database", "Language"};
    for (int page = 0; page < 4; ++page) {
        QTest::addRow("%s, Tab", pages[page]) << page << true;
        QTest::addRow("%s, Shift+Tab", pages[page]) << page << false;
    }
}

void SettingsKeyboardTest::tabVisitsEveryControlOfThePageOnceAndComesRound() {
    QFETCH(int, page);
    QFETCH(bool, forward);
    showOnPage(page);
    Tsettingfrm& d = *dialog_;
    TabStops stops;
    stops.add(d.set_tabs->tabBar(), "page tabs");
    switch (page) {
        case 0: {
            const std::pair<RecordNavigator::Button, const char*> moves[] = {
                {RecordNavigator::First, "first"},   {RecordNavigator::Prior, "prior"},
                {RecordNavigator::Next, "next"},     {RecordNavigator::Last, "last"},
                {RecordNavigator::Insert, "insert"}, {RecordNavigator::Delete, "delete"},
                {RecordNavigator::Edit, "edit"},     {RecordNavigator::Refresh, "refresh"}};
            for (const auto& [button, name] : moves) {
                stops.add(d.dbnavigator->button(button), name);
            }
            stops.add(d.statusgrid, "status grid");
            break;
        }
        case 1:
            stops.add(d.PicButton1, "priorities")
                .add(d.PicButton3, "severities")
                .add(d.PicButton2, "results");
            break;
        case 2:
            stops.add(d.dbopen, "automatic opening")
                .add(d.dbshared, "sharing")
                .add(d.idflag, "identification flag");
            break;
        default:
            stops.add(d.langlist, "languages");
            break;
    }
    stops.add(d.okbtn, "OK").add(d.cancelbtn, "Cancel");
    // As text, so that a failure shows where the chain went astray.
    QCOMPARE(test::walkTabChain(stops, forward).join(" > "),
             test::roundTrip(stops, forward).join(" > "));
}

// The grid takes the arrow keys; Tab is the keyboard user's way on, as
// everywhere else in the dialog.
void SettingsKeyboardTest::arrowKeysMoveInTheStatusGridAndTabLeavesIt() {
    showOnPage(0);
    QTableView* grid = dialog_->statusgrid;
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->currentIndex(), grid->model()->index(2, 1));
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog_->okbtn);
    QCOMPARE(grid->currentIndex(), grid->model()->index(2, 1));
}

QTEST_MAIN(SettingsKeyboardTest)
#include "settings_keyboard_qtest.moc"
