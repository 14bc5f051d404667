#include "app/application_windows.h"
#include "app/reminders.h"
#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/tremindersfrm.h"
#include "engine/field_codec.h"
#include "engine/table/program_table_settings.h"
#include "store/issue_schema.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace quorvel;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

using Record = std::vector<std::pair<int, std::string>>;

// Today, for every test: 10 May 2024.
const QDate kToday(2024, 5, 10);

// A main issue; dates as dd/MM/yyyy, the fixture tables' format.
Record mainIssue(const std::string& id, const std::string& product,
                 const std::string& reminder = {}, const std::string& completed = {}) {
    Record record{{mt::ISSUEID, id},
                  {mt::PRODUCT, product},
                  {mt::STATUS, "Open"},
                  {mt::SUBJECT, "About " + id},
                  {mt::DETAILS, "Details of " + id}};
    if (!reminder.empty()) {
        record.emplace_back(mt::REMINDERON, reminder);
    }
    if (!completed.empty()) {
        record.emplace_back(mt::COMPLETED, completed);
    }
    return record;
}

Record subIssue(const std::string& owner, const std::string& id, const std::string& reminder = {},
                const std::string& completed = {}) {
    Record record{{st::ISSUEID, owner},
                  {st::SUBID, id},
                  {st::STATUS, "Waiting"},
                  {st::SUBJECT, "About " + id},
                  {st::DETAILS, "Details of " + id}};
    if (!reminder.empty()) {
        record.emplace_back(st::REMINDERON, reminder);
    }
    if (!completed.empty()) {
        record.emplace_back(st::COMPLETED, completed);
    }
    return record;
}

// A database: its two tables and the main records that are deleted.
struct Database {
    std::vector<Record> mains;
    std::vector<Record> subs;
    std::vector<std::uint32_t> deletedMains = {};
};

void deleteRecord(const QString& path, std::uint32_t recno) {
    engine::TDbfNtxTable table("deleter");
    engine::configureProgramTable(table, "dd/MM/yyyy");
    table.SetDBFFileName(path.toStdString());
    table.Open();
    table.SetRecNo(recno);
    QCOMPARE(table.RecNo(), static_cast<std::int64_t>(recno));
    table.Delete();
    table.Close();
}

// A reminder as the window lists it: "Issue|Sub-issue|Product|Subject|
// Reminder|Status", the reminder as an ISO date.
QStringList rowsOf(Tremindersfrm& window, const std::string& dateFormat) {
    QStringList rows;
    QTreeWidget* list = window.lv_reminders;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < Tremindersfrm::ColumnCount; ++column) {
            cells << list->topLevelItem(row)->text(column);
        }
        const auto date =
            engine::parseShortDate(cells[Tremindersfrm::ReminderColumn].toStdString(), dateFormat);
        cells[Tremindersfrm::ReminderColumn] =
            date ? QDate(date->year, date->month, date->day).toString(Qt::ISODate)
                 : QStringLiteral("<%1>").arg(cells[Tremindersfrm::ReminderColumn]);
        rows << cells.join(u'|');
    }
    return rows;
}

}  // namespace

// The reminders window: which issues it lists and in what order, when it
// shows by itself, Ctrl+R, what Enter and a double click on a row do, its
// check box, and its keys.
class RemindersTest : public QObject {
    Q_OBJECT

    // The program's one translation core, as the entry creates it.
    const translation::TLangCore langCore_;

  private slots:
    void init();
    void cleanup();

    void listsEveryReminderThatHasCome_data();
    void listsEveryReminderThatHasCome();
    void showsAtStartupOnlyWhenSomethingIsDue_data();
    void showsAtStartupOnlyWhenSomethingIsDue();
    void openDatabaseShowsTheRemindersOfTheOpenedDatabase_data();
    void openDatabaseShowsTheRemindersOfTheOpenedDatabase();
    void ctrlRShowsTheWindowAtAnyTime_data();
    void ctrlRShowsTheWindowAtAnyTime();
    void ctrlRReadsTheRemindersAgain();
    void aTableThatCannotBeReadIsTold();
    void choosingARowShowsItsIssueInTheMainWindow_data();
    void choosingARowShowsItsIssueInTheMainWindow();
    void theCheckBoxKeepsTheStartupSetting_data();
    void theCheckBoxKeepsTheStartupSetting();
    void theWindowIsNamedAndWorksByKeyboard();
    void itsTextsFollowTheLanguage();

  private:
    // Writes the database into the program folder (or a folder of it) and
    // makes start-up reopen the program folder's one.
    void writeDatabase(const Database& database, const QString& folder = {});
    void start();
    Tremindersfrm& reminders() { return window_->reminders().window(); }
    QStringList listedRows() {
        return rowsOf(reminders(), window_->issueBrowser().mainTable().ShortDateFormat());
    }
    void activate(QWidget& widget);
    void pressCtrlR(QWidget& widget);

    std::unique_ptr<session_testing::ProgramFolder> folder_;
    std::unique_ptr<Tmainfrm> window_;
};

void RemindersTest::init() {
    folder_ = std::make_unique<session_testing::ProgramFolder>();
    folder_->services.setNow(QDateTime(kToday, QTime(9, 30)));
    store::SettingsFile settings = folder_->settings();
    // The website of the first start is not what these tests look at.
    settings.writeBool(QStringLiteral("Settings"), QStringLiteral("OpenSite"), true);
}

void RemindersTest::cleanup() {
    window_.reset();
    folder_.reset();
}

void RemindersTest::writeDatabase(const Database& database, const QString& folder) {
    if (!folder.isEmpty()) {
        folder_->mkdir(folder);
    }
    const QString prefix = folder.isEmpty() ? QString() : folder + u'/';
    session_testing::createTable(folder_->path(prefix + "Maindb.dbf"), mt::kFields, database.mains);
    session_testing::createTable(folder_->path(prefix + "Subdb.dbf"), st::kFields, database.subs);
    for (const std::uint32_t recno : database.deletedMains) {
        deleteRecord(folder_->path(prefix + "Maindb.dbf"), recno);
    }
    if (folder.isEmpty()) {
        store::SettingsFile settings = folder_->settings();
        settings.writeBool(QStringLiteral("Database"), QStringLiteral("DBOpen"), true);
        settings.writeString(QStringLiteral("Database"), QStringLiteral("LastUsed"),
                             QStringLiteral("Maindb.dbf"));
    }
}

void RemindersTest::start() {
    window_ = folder_->start();
}

void RemindersTest::activate(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    QApplication::setActiveWindow(widget.window());
    QVERIFY(QTest::qWaitForWindowActive(widget.window()));
}

void RemindersTest::pressCtrlR(QWidget& widget) {
    activate(widget);
    QTest::keyClick(&widget, Qt::Key_R, Qt::ControlModifier);
}

void RemindersTest::listsEveryReminderThatHasCome_data() {
    QTest::addColumn<int>("caseIndex");
    for (int i = 0; i < 7; ++i) {
        static const char* const names[] = {
            "main issues: yesterday and today, not tomorrow",
            "completed issues left out",
            "every product, not only a chosen one",
            "a sub-issue shows its main issue's product",
            "a sub-issue without its main issue has no product",
            "oldest first; on one day main issues before sub-issues",
            "deleted main issues left out, their sub-issues still listed",
        };
        QTest::newRow(names[i]) << i;
    }
}

void RemindersTest::listsEveryReminderThatHasCome() {
    QFETCH(int, caseIndex);
    struct Case {
        Database database;
        QStringList listed;
    };
    const Case cases[] = {
        {{{mainIssue("m1", "Editor", "09/05/2024"), mainIssue("m2", "Editor", "10/05/2024"),
           mainIssue("m3", "Editor", "11/05/2024"), mainIssue("m4", "Editor")},
          {}},
         {"m1||Editor|About m1|2024-05-09|Open", "m2||Editor|About m2|2024-05-10|Open"}},
        {{{mainIssue("m1", "Editor", "01/05/2024", "05/05/2024"),
           mainIssue("m2", "Editor", "01/05/2024")},
          {subIssue("m1", "s1", "02/05/2024", "10/05/2024"), subIssue("m1", "s2", "02/05/2024")}},
         {"m2||Editor|About m2|2024-05-01|Open", "m1|s2|Editor|About s2|2024-05-02|Waiting"}},
        {{{mainIssue("m1", "Editor", "03/05/2024"), mainIssue("m2", "Viewer", "02/05/2024"),
           mainIssue("m3", "Sync", "01/05/2024")},
          {}},
         {"m3||Sync|About m3|2024-05-01|Open", "m2||Viewer|About m2|2024-05-02|Open",
          "m1||Editor|About m1|2024-05-03|Open"}},
        {{{mainIssue("m1", "Editor"), mainIssue("m2", "Viewer")},
          {subIssue("m1", "s1"), subIssue("m2", "s2", "08/05/2024"),
           subIssue("m2", "s3", "10/05/2024")}},
         {"m2|s2|Viewer|About s2|2024-05-08|Waiting", "m2|s3|Viewer|About s3|2024-05-10|Waiting"}},
        {{{mainIssue("m1", "Editor")}, {subIssue("gone", "s1", "08/05/2024")}},
         {"gone|s1||About s1|2024-05-08|Waiting"}},
        {{{mainIssue("m1", "Editor", "05/05/2024"), mainIssue("m2", "Viewer", "03/05/2024")},
          {subIssue("m1", "s1", "03/05/2024"), subIssue("m2", "s2", "07/05/2024"),
           subIssue("m1", "s3", "01/01/2023")}},
         {"m1|s3|Editor|About s3|2023-01-01|Waiting", "m2||Viewer|About m2|2024-05-03|Open",
          "m1|s1|Editor|About s1|2024-05-03|Waiting", "m1||Editor|About m1|2024-05-05|Open",
          "m2|s2|Viewer|About s2|2024-05-07|Waiting"}},
        {{{mainIssue("m1", "Editor", "01/05/2024"), mainIssue("m2", "Viewer", "02/05/2024")},
          {subIssue("m1", "s1", "03/05/2024")},
          {1}},
         {"m2||Viewer|About m2|2024-05-02|Open", "m1|s1||About s1|2024-05-03|Waiting"}},
    };
    static_assert(std::size(cases) == 7);
    const Case& tested = cases[caseIndex];
    writeDatabase(tested.database);
    start();
    QVERIFY(window_->issueBrowser().mainTable().Active());
    QVERIFY(reminders().isVisible());
    QCOMPARE(listedRows(), tested.listed);
    QVERIFY(reminders().lbl_nothingdue->isHidden());
    // The first row is current, so Enter works at once.
    QCOMPARE(reminders().lv_reminders->currentItem(), reminders().lv_reminders->topLevelItem(0));
}

void RemindersTest::showsAtStartupOnlyWhenSomethingIsDue_data() {
    QTest::addColumn<bool>("due");
    QTest::addColumn<QString>("showReminders");  // empty: no such key
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<bool>("shown");
    QTest::newRow("due, no key") << true << "" << true << true;
    QTest::newRow("due, 1") << true << "1" << true << true;
    QTest::newRow("due, 0") << true << "0" << true << false;
    QTest::newRow("nothing due") << false << "" << true << false;
    QTest::newRow("only tomorrow's and completed ones") << false << "1" << true << false;
    QTest::newRow("database not reopened") << true << "1" << false << false;
}

void RemindersTest::showsAtStartupOnlyWhenSomethingIsDue() {
    QFETCH(bool, due);
    QFETCH(QString, showReminders);
    QFETCH(bool, reopened);
    QFETCH(bool, shown);
    Database database{{mainIssue("m1", "Editor", "11/05/2024"),
                       mainIssue("m2", "Editor", "01/05/2024", "02/05/2024")},
                      {subIssue("m1", "s1", "11/05/2024")}};
    if (due) {
        database.subs.push_back(subIssue("m1", "s2", "10/05/2024"));
    }
    writeDatabase(database);
    store::SettingsFile settings = folder_->settings();
    if (!showReminders.isEmpty()) {
        settings.writeString(QStringLiteral("Settings"), QStringLiteral("ShowReminders"),
                             showReminders);
    }
    settings.writeBool(QStringLiteral("Database"), QStringLiteral("DBOpen"), reopened);
    start();
    QCOMPARE(window_->issueBrowser().mainTable().Active(), reopened);
    QCOMPARE(reminders().isVisible(), shown);
    // No box of any kind instead of it.
    QCOMPARE(folder_->services.callsNamed(QStringLiteral("showError")).size(), 0);
}

void RemindersTest::openDatabaseShowsTheRemindersOfTheOpenedDatabase_data() {
    QTest::addColumn<bool>("shownBefore");  // by Ctrl+R on a database with one due
    QTest::addColumn<QString>("chosen");    // the folder chosen, empty: cancelled
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("a database with a reminder due")
        << false << "due" << true << QStringList{"d1||Reports|About d1|2024-05-04|Open"};
    QTest::newRow("nothing due") << false << "calm" << false << QStringList{};
    QTest::newRow("cancelled") << false << "" << false << QStringList{};
    QTest::newRow("nothing due, while shown: no other database's issues")
        << true << "calm" << true << QStringList{};
    QTest::newRow("cancelled while shown: the list stays")
        << true << "" << true << QStringList{"m1||Editor|About m1|2024-05-01|Open"};
}

void RemindersTest::openDatabaseShowsTheRemindersOfTheOpenedDatabase() {
    QFETCH(bool, shownBefore);
    QFETCH(QString, chosen);
    QFETCH(bool, shown);
    QFETCH(QStringList, listed);
    writeDatabase({{mainIssue("m1", "Editor", "01/05/2024")}, {}});
    folder_->settings().writeBool(QStringLiteral("Settings"), QStringLiteral("ShowReminders"),
                                  false);
    writeDatabase({{mainIssue("d1", "Reports", "04/05/2024")}, {}}, QStringLiteral("due"));
    writeDatabase({{mainIssue("c1", "Reports", "12/05/2024")}, {subIssue("c1", "c1-1")}},
                  QStringLiteral("calm"));
    start();
    QVERIFY(!reminders().isVisible());
    if (shownBefore) {
        pressCtrlR(*window_);
        QVERIFY(reminders().isVisible());
    }
    folder_->services.queueOpenFileName(chosen.isEmpty() ? QString()
                                                         : folder_->path(chosen + "/Maindb.dbf"));
    window_->btn_open->click();
    QCOMPARE(reminders().isVisible(), shown);
    QCOMPARE(listedRows(), listed);
    QCOMPARE(reminders().lbl_nothingdue->isVisible(), shown && listed.isEmpty());
}

void RemindersTest::ctrlRShowsTheWindowAtAnyTime_data() {
    QTest::addColumn<bool>("openDatabase");
    QTest::addColumn<bool>("due");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("reminders due")
        << true << true << QStringList{"m2||Viewer|About m2|2024-05-10|Open"};
    QTest::newRow("nothing due") << true << false << QStringList{};
    QTest::newRow("no database open") << false << true << QStringList{};
}

void RemindersTest::ctrlRShowsTheWindowAtAnyTime() {
    QFETCH(bool, openDatabase);
    QFETCH(bool, due);
    QFETCH(QStringList, listed);
    writeDatabase(
        {{mainIssue("m1", "Editor"), mainIssue("m2", "Viewer", due ? "10/05/2024" : "")}, {}});
    store::SettingsFile settings = folder_->settings();
    // Not at start-up, so that Ctrl+R is what shows it.
    settings.writeBool(QStringLiteral("Settings"), QStringLiteral("ShowReminders"), false);
    settings.writeBool(QStringLiteral("Database"), QStringLiteral("DBOpen"), openDatabase);
    start();
    QVERIFY(!reminders().isVisible());
    pressCtrlR(*window_);
    QVERIFY(reminders().isVisible());
    QCOMPARE(listedRows(), listed);
    QCOMPARE(reminders().lbl_nothingdue->isVisible(), listed.isEmpty());
    QCOMPARE(reminders().lbl_nothingdue->text(), QStringLiteral("No reminder is due."));
    // In front and active, the keyboard in the list.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&reminders()));
    QCOMPARE(QApplication::focusWidget(), reminders().lv_reminders);
}

void RemindersTest::ctrlRReadsTheRemindersAgain() {
    writeDatabase({{mainIssue("m1", "Editor", "01/05/2024"), mainIssue("m2", "Editor")}, {}});
    start();
    QCOMPARE(listedRows(), QStringList{"m1||Editor|About m1|2024-05-01|Open"});
    // m1 is completed and m2 gets a reminder, through the main window's table.
    engine::TDbfNtxTable& maindb = window_->issueBrowser().mainTable();
    maindb.First();
    maindb.Edit();
    maindb.SetEditText(mt::COMPLETED,
                       engine::formatShortDate({2024, 5, 9}, maindb.ShortDateFormat()));
    maindb.Post();
    maindb.Next();
    maindb.Edit();
    maindb.SetEditText(mt::REMINDERON,
                       engine::formatShortDate({2024, 5, 2}, maindb.ShortDateFormat()));
    maindb.Post();
    reminders().close();
    pressCtrlR(*window_);
    QVERIFY(reminders().isVisible());
    QCOMPARE(listedRows(), QStringList{"m2||Editor|About m2|2024-05-02|Open"});
    // In the window itself it reads them again too.
    maindb.Edit();
    maindb.SetEditText(mt::COMPLETED,
                       engine::formatShortDate({2024, 5, 9}, maindb.ShortDateFormat()));
    maindb.Post();
    pressCtrlR(*reminders().lv_reminders);
    QCOMPARE(listedRows(), QStringList{});
}

void RemindersTest::aTableThatCannotBeReadIsTold() {
    writeDatabase({{mainIssue("m1", "Editor", "01/05/2024")}, {}});
    start();
    QVERIFY(reminders().isVisible());
    reminders().close();
    // The browser keeps its open file; the name now leads to a folder.
    QVERIFY(QFile::rename(folder_->path("Subdb.dbf"), folder_->path("Subdb.old")));
    folder_->mkdir("Subdb.dbf");
    folder_->services.clearCalls();
    pressCtrlR(*window_);
    const QList<widgets::DesktopCall> errors =
        folder_->services.callsNamed(QStringLiteral("showError"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().arguments.last().startsWith("EDatabaseError: ") ||
                 errors.first().arguments.last().startsWith("Exception: "),
             qPrintable(errors.first().arguments.last()));
    QVERIFY(!reminders().isVisible());
    QVERIFY(window_->issueBrowser().mainTable().Active());
}

void RemindersTest::choosingARowShowsItsIssueInTheMainWindow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("doubleClick");  // else Enter
    QTest::addColumn<bool>("lowerPanelHidden");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("mainIssue");
    QTest::addColumn<QString>("subIssue");  // empty: the sub grid's first one
    QTest::addColumn<QStringList>("mainLines");
    QTest::addColumn<QStringList>("subLines");

    const QStringList m3Lines{"Subject: About m3", "Details: Details of m3"};
    const QStringList m1Lines{"Subject: About m1", "Details: Details of m1"};
    const QStringList s2Lines{"Subject: About s2", "Details: Details of s2"};
    QTest::newRow("main issue, Enter") << 0 << false << false << "Viewer"
                                       << "m3"
                                       << "" << m3Lines << QStringList{};
    QTest::newRow("main issue, double click") << 0 << true << false << "Viewer"
                                              << "m3"
                                              << "" << m3Lines << QStringList{};
    QTest::newRow("sub-issue, Enter") << 1 << false << false << "Editor"
                                      << "m1"
                                      << "s2" << m1Lines << s2Lines;
    QTest::newRow("sub-issue, double click") << 1 << true << false << "Editor"
                                             << "m1"
                                             << "s2" << m1Lines << s2Lines;
    QTest::newRow("sub-issue, lower panel hidden") << 1 << false << true << "Editor"
                                                   << "m1"
                                                   << "s2" << m1Lines << s2Lines;
}

void RemindersTest::choosingARowShowsItsIssueInTheMainWindow() {
    QFETCH(int, row);
    QFETCH(bool, doubleClick);
    QFETCH(bool, lowerPanelHidden);
    QFETCH(QString, product);
    QFETCH(QString, mainIssue);
    QFETCH(QString, subIssue);
    QFETCH(QStringList, mainLines);
    QFETCH(QStringList, subLines);
    writeDatabase(
        {{::mainIssue("m1", "Editor"), ::mainIssue("m2", "Editor"),
          ::mainIssue("m3", "Viewer", "01/05/2024"), ::mainIssue("m4", "Viewer")},
         {::subIssue("m1", "s1"), ::subIssue("m1", "s2", "02/05/2024"), ::subIssue("m3", "s3")}});
    store::SettingsFile settings = folder_->settings();
    settings.writeBool(QStringLiteral("Position"), QStringLiteral("SubPanel"), !lowerPanelHidden);
    start();
    QCOMPARE(window_->lowerPanelShown(), !lowerPanelHidden);
    activate(*window_);
    reminders().bringForward();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&reminders()));
    QTreeWidget* list = reminders().lv_reminders;
    QCOMPARE(list->topLevelItemCount(), 2);
    list->setCurrentItem(list->topLevelItem(row));
    if (doubleClick) {
        const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
        // As the mouse sends it: a click, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(window_->lb_projects->selectedItems().isEmpty());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::keyClick(list, Qt::Key_Return);
    }

    browser::IssueBrowser& browser = window_->issueBrowser();
    QCOMPARE(window_->lb_projects->selectedItems().size(), 1);
    QCOMPARE(window_->lb_projects->selectedItems().first()->text(), product);
    QCOMPARE(browser.mainFilterText(), QStringLiteral("PRODUCT='%1'").arg(product));
    QCOMPARE(QString::fromStdString(browser.mainTable().GetEditText(mt::ISSUEID)), mainIssue);
    // The grid marks it.
    const auto shownInGrid = [](QTableView* grid) {
        return grid->model()->index(grid->currentIndex().row(), 0).data().toString();
    };
    QCOMPARE(shownInGrid(window_->maingrid), mainIssue);
    QStringList shownMain;
    for (int i = 0; i < window_->main_disp->count(); ++i) {
        shownMain << window_->main_disp->item(i)->text();
    }
    QCOMPARE(shownMain, mainLines);
    // The sub grid lists the main issue's sub-issues.
    QCOMPARE(QString::fromStdString(browser.subTable().Filter()),
             QStringLiteral("ISSUEID='%1'").arg(mainIssue));
    QStringList shownSub;
    for (int i = 0; i < window_->sub_disp->count(); ++i) {
        shownSub << window_->sub_disp->item(i)->text();
    }
    QCOMPARE(shownSub, subLines);
    if (!subIssue.isEmpty()) {
        QCOMPARE(QString::fromStdString(browser.subTable().GetEditText(st::SUBID)), subIssue);
        QCOMPARE(window_->subgrid->model()
                     ->index(window_->subgrid->currentIndex().row(), st::SUBID)
                     .data()
                     .toString(),
                 subIssue);
        QVERIFY(window_->lowerPanelShown());
    } else {
        QCOMPARE(window_->lowerPanelShown(), !lowerPanelHidden);
    }
    // The main window comes forward, the keyboard in the grid of the issue;
    // the reminders window stays open.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window_.get()));
    QCOMPARE(QApplication::focusWidget(),
             subIssue.isEmpty() ? window_->maingrid : window_->subgrid);
    QVERIFY(reminders().isVisible());
}

void RemindersTest::theCheckBoxKeepsTheStartupSetting_data() {
    QTest::addColumn<QString>("stored");  // empty: no such key
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<bool>("checkedAtFirst");
    QTest::addColumn<QString>("written");
    QTest::newRow("no key, click") << "" << false << true << "0";
    QTest::newRow("1, Space") << "1" << true << true << "0";
    QTest::newRow("0, click") << "0" << false << false << "1";
    QTest::newRow("0, Space") << "0" << true << false << "1";
}

void RemindersTest::theCheckBoxKeepsTheStartupSetting() {
    QFETCH(QString, stored);
    QFETCH(bool, byKeyboard);
    QFETCH(bool, checkedAtFirst);
    QFETCH(QString, written);
    writeDatabase({{mainIssue("m1", "Editor", "01/05/2024")}, {}});
    if (!stored.isEmpty()) {
        folder_->settings().writeString(QStringLiteral("Settings"), QStringLiteral("ShowReminders"),
                                        stored);
    }
    start();
    pressCtrlR(*window_);
    QCheckBox* box = reminders().cb_showreminders;
    QCOMPARE(box->text(), QStringLiteral("Show reminders at start-up"));
    QCOMPARE(box->isChecked(), checkedAtFirst);
    if (byKeyboard) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
    } else {
        QTest::mouseClick(box, Qt::LeftButton);
    }
    QCOMPARE(box->isChecked(), !checkedAtFirst);
    QCOMPARE(folder_->read("Settings", "ShowReminders"), written);

    // The next start follows it, and its box shows it.
    window_.reset();
    start();
    QCOMPARE(reminders().isVisible(), !checkedAtFirst);
    pressCtrlR(*window_);
    QCOMPARE(reminders().cb_showreminders->isChecked(), !checkedAtFirst);
}

void RemindersTest::theWindowIsNamedAndWorksByKeyboard() {
    writeDatabase({{mainIssue("m1", "Editor", "01/05/2024")}, {}});
    start();
    Tremindersfrm& window = reminders();
    QCOMPARE(window.objectName(), QStringLiteral("remindersfrm"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Reminders"));
    QVERIFY(!window.isModal());
    QCOMPARE(window.lv_reminders->accessibleName(), QStringLiteral("Reminders"));
    QStringList titles;
    for (int column = 0; column < Tremindersfrm::ColumnCount; ++column) {
        titles << window.lv_reminders->headerItem()->text(column);
    }
    QCOMPARE(titles,
             (QStringList{"Issue", "Sub-issue", "Product", "Subject", "Reminder", "Status"}));
    window.bringForward();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
    QCOMPARE(QApplication::focusWidget(), window.lv_reminders);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.cb_showreminders);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.btn_close);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.lv_reminders);
    QTest::keyClick(window.lv_reminders, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    // Close closes it as well, after Ctrl+R showed it again.
    pressCtrlR(*window_);
    QVERIFY(window.isVisible());
    window.btn_close->click();
    QVERIFY(!window.isVisible());
}

void RemindersTest::itsTextsFollowTheLanguage() {
    writeDatabase({{mainIssue("m1", "Editor", "01/05/2024")}, {}});
    folder_->mkdir("language");
    folder_->write("language/langDeutsch.lng",
                   "[ResourceStrings]\r\n"
                   "RemindersCaption='Erinnerungen'\r\n"
                   "ReminderIssue='Vorgang'\r\n"
                   "RemindersAtStartup='Beim Start zeigen'\r\n");
    folder_->write("language/langFrancais.lng",
                   "[ResourceStrings]\r\n"
                   "RemindersCaption='Rappels'\r\n"
                   "ReminderIssue='Ticket'\r\n"
                   "RemindersAtStartup='Au d\xe9marrage'\r\n");
    folder_->settings().writeString(QStringLiteral("Settings"), QStringLiteral("Language"),
                                    QStringLiteral("langDeutsch.lng"));
    app::ApplicationWindows windows = app::createApplicationWindows(
        folder_->path(), folder_->services, app::programStartupSequence());
    Tremindersfrm& window = windows.mainfrm->reminders().window();
    const auto texts = [&] {
        return QStringList{window.windowTitle(), window.lv_reminders->headerItem()->text(0),
                           window.cb_showreminders->text(), window.btn_close->text()};
    };
    QVERIFY(window.isVisible());
    QCOMPARE(texts(), (QStringList{"Erinnerungen", "Vorgang", "Beim Start zeigen", "Close"}));
    // Another language while it is open: at once, not at the next showing.
    windows.mainfrm->lngmanager.SetCurrentLang(QStringLiteral("langFrancais"));
    QCOMPARE(texts(),
             (QStringList{"Rappels", "Ticket", QString::fromUtf8("Au d\u00e9marrage"), "Close"}));
}

QTEST_MAIN(RemindersTest)
#include "reminders_qtest.moc"
