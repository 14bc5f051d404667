#include "settings/tsettingfrm.h"

#include "settings/record_navigator.h"
#include "settings/status_table_model.h"
#include "store/list_file.h"
#include "store/settings_file.h"
#include "tests/settings/settings_dialog_test.h"
#include "tests/settings/status_tables_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/tlangcore.h"
#include "translation/tlangmanager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace quorvel;
using settings::RecordNavigator;
using settings::testing::Status;

namespace {

// Covers the cases that matter to OK: a numeric and a named colour, a record without a colour, one
// without a name, and two names that differ only in letter case.
const std::vector<Status> kStatuses{{"New", "$00FFE0B0"},
                                    {"Open", ""},
                                    {"", "clRed"},
                                    {"closed", "clGreen"},
                                    {"Closed", "clSilver"}};

}  // namespace

class TsettingfrmTest : public settings::testing::SettingsDialogTest {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    // Pages, controls and what a showing loads
    void pagesAndControlsHaveTheirNamesAndCaptions();
    void showLoadsFlagCheckBoxAndStatusTable();
    void pageLastShownStaysSelected();
    void ctrlTabLeavesTheStatusGrid();

    // OK and Cancel
    void okRewritesColorsAndStatusListFromTheTable();
    void okWritesTheFlagOnlyWhenTheBoxHoldsOne_data();
    void okWritesTheFlagOnlyWhenTheBoxHoldsOne();
    void okSavesAndExportsAPendingGridEdit();
    void okTakesTheTextOfACellStillBeingTyped();
    void cancelWritesNothingButKeepsWhatWasWrittenAtOnce();
    void withoutStatusTableOkLeavesColorsAndStatusListAlone();
    void statusListThatCannotBeWrittenKeepsTheDialogShown();
    void aFailureAtAnyWriteOfOkLeavesTheColoursWhole();

    // Languages
    void languageListComesFromTheFolderAndItsSubfolders();
    void storedLanguageIsSelectedOnlyWhenEqual_data();
    void storedLanguageIsSelectedOnlyWhenEqual();
    void okSetsTheLanguage_data();
    void okSetsTheLanguage();
    void englishFallBackIsNotSelectedAtTheNextShow();

    // Status page commands
    void navigatorDeleteAsksFirst_data();
    void navigatorDeleteAsksFirst();
    void navigatorButtonsFollowTheTable();
    void statusMenuIsEnabledOnlyWithRecords();
    void colourCommandWritesThePickedColourAtOnce();
    void colourCommandRefusesATextThatIsNoColour();
    void closedCommandWritesTheStatusAtOnce();

    // Other pages
    void listFileButtonsStartTheEditor_data();
    void listFileButtonsStartTheEditor();
    void databaseBoxIsWrittenAtEachClick_data();
    void databaseBoxIsWrittenAtEachClick();

    // Refused status table writes
    void refusedStatusWriteIsReportedAndTheDialogStaysUsable();
    void lockedStatusTableIsReportedAndTheDialogStaysUsable();

  private:
    void writeFile(const QString& name, const QByteArray& bytes) const {
        browser::testing::writeFile(path(name), bytes);
    }
    QByteArray readFile(const QString& name) const;
    QString ini(const char* section, const char* key) const {
        return settings_->readString(section, key, "<absent>");
    }
    QStringList errors() const;
    void showDialog();
    QAbstractItemModel* grid() const { return dialog_->statusgrid->model(); }
    void clickNavigator(RecordNavigator::Button which) {
        QToolButton* button = dialog_->dbnavigator->button(which);
        QVERIFY(button->isEnabled());
        button->click();
    }

    int repaints_ = 0;
};

void TsettingfrmTest::init() {
    makeFolder();
    repaints_ = 0;
    openDialog([this] { ++repaints_; });
}

void TsettingfrmTest::cleanup() {
    closeAll();
}

// A file that cannot be opened reads as a marker text, so it differs from a file that is there but
// empty.
QByteArray TsettingfrmTest::readFile(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

QStringList TsettingfrmTest::errors() const {
    QStringList texts;
    for (const widgets::DesktopCall& call : services_->callsNamed("showError")) {
        texts.append(call.arguments.last());
    }
    return texts;
}

// Loads the dialog anew: the status table is opened and the ini file and language folder are read
// during show(), so files made after this call are not seen until the next one.
void TsettingfrmTest::showDialog() {
    dialog_->show();
    QVERIFY(dialog_->isVisible());
}

// ---- pages, controls, showing -------------------------------------------------------

void TsettingfrmTest::pagesAndControlsHaveTheirNamesAndCaptions() {
    QCOMPARE(dialog_->windowTitle(), QString("Settings"));
    QVERIFY(dialog_->isModal());
    QTabWidget* tabs = dialog_->findChild<QTabWidget*>("set_tabs");
    QVERIFY(tabs);
    // Both lists are in tab order, so entry i of each belongs to page i.
    const QStringList pages{"set_status", "TabSheet1", "TabSheet2", "langtab"};
    const QStringList captions{"Status", "List files", "Database", "Language"};
    QCOMPARE(tabs->count(), 4);
    for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(tabs->widget(i)->objectName(), pages.at(i));
        QCOMPARE(tabs->tabText(i), captions.at(i));
    }
    // The button numbers do not follow the order of the captions: PicButton3 is for severity and
    // PicButton2 for result.
    const std::pair<const char*, const char*> buttons[] = {
        {"okbtn", "OK"},
        {"cancelbtn", "Cancel"},
        {"PicButton1", "Manage priority variables"},
        {"PicButton3", "Manage severity variables"},
        {"PicButton2", "Manage result variables"},
    };
    for (const auto& [name, caption] : buttons) {
        auto* button = dialog_->findChild<QPushButton*>(name);
        QVERIFY2(button, name);
        QCOMPARE(button->text(), QString(caption));
    }
    QVERIFY(dialog_->okbtn->isDefault());
    QCOMPARE(dialog_->findChild<QCheckBox*>("dbopen")->text(),
             QString("Automatic opening of the last used database"));
    QCOMPARE(dialog_->idflaglbl->text(), QString("Issue identification flag"));
    // The buddy is the control that gets the focus when the label's shortcut is used.
    QCOMPARE(dialog_->idflaglbl->buddy(), dialog_->idflag);
    QCOMPARE(dialog_->lnglabel->text(), QString("Available languages"));
    QCOMPARE(dialog_->lnglabel->buddy(), dialog_->langlist);
    QVERIFY(dialog_->findChild<QTableView*>("statusgrid"));
    QVERIFY(!dialog_->statusgrid->accessibleName().isEmpty());
    QVERIFY(dialog_->findChild<QWidget*>("dbnavigator"));
    // Three entries, as the separator between the two commands is an action as well.
    QCOMPARE(dialog_->findChild<QMenu*>("statuspopup")->actions().size(), 3);
    QCOMPARE(dialog_->findChild<QAction*>("Opencolorschemeforselection1")->text(),
             QString("Open color scheme for selection"));
    QVERIFY(dialog_->statuspopup->actions().at(1)->isSeparator());
    QCOMPARE(dialog_->findChild<QAction*>("MakethisstatusasdefaultCLOSEDstatus1")->text(),
             QString("Make this status as default CLOSED status"));
    // Relies on the button values running from 0 to kButtonCount - 1 without a gap.
    for (int i = 0; i < RecordNavigator::kButtonCount; ++i) {
        QVERIFY(!dialog_->dbnavigator->button(static_cast<RecordNavigator::Button>(i))
                     ->accessibleName()
                     .isEmpty());
    }
}

void TsettingfrmTest::showLoadsFlagCheckBoxAndStatusTable() {
    showDialog();
    // What the box shows when the ini file has no flag yet.
    QCOMPARE(dialog_->idflag->text(), QString("m"));
    QVERIFY(!dialog_->dbopen->isChecked());
    // A missing status table is no error: the dialog comes up with an empty grid and, as the end
    // of the test shows, without a message.
    QVERIFY(!dialog_->statusdb.Active());
    QCOMPARE(grid()->rowCount(), 0);
    dialog_->reject();

    settings_->writeString("Settings", "IDFlag", "bug");
    settings_->writeBool("Database", "DBOpen", true);
    // The name is in capitals here and in small letters in other tests; the dialog has to find the
    // table either way.
    settings::testing::writeStatusTable(path("STATUS.DBF"), kStatuses);
    showDialog();
    QCOMPARE(dialog_->idflag->text(), QString("bug"));
    QVERIFY(dialog_->dbopen->isChecked());
    QVERIFY(dialog_->statusdb.Active());
    // The record without a name has a row too. It is left out only when OK writes the status list.
    QCOMPARE(grid()->rowCount(), 5);
    QCOMPARE(grid()->index(0, 0).data().toString(), QString("New"));
    QCOMPARE(dialog_->statusgrid->currentIndex().row(), 0);
    dialog_->reject();
    // Hiding the dialog closes the table, which leaves the file free for others to open.
    QVERIFY(!dialog_->statusdb.Active());
    QVERIFY(errors().isEmpty());
}

// Ctrl+Tab, the way out of grids that keep Tab for their cells, takes the
// keyboard user on to the next control from the status grid as well.
void TsettingfrmTest::ctrlTabLeavesTheStatusGrid() {
    settings::testing::writeStatusTable(path("STATUS.DBF"), kStatuses);
    showDialog();
    dialog_->activateWindow();
    dialog_->statusgrid->setFocus();
    // The window system grants the focus through the event loop, so the test has to wait for it
    // instead of checking once.
    QTRY_VERIFY(dialog_->statusgrid->hasFocus());
    QTest::keyClick(dialog_->statusgrid, Qt::Key_Tab, Qt::ControlModifier);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    // An open cell editor or the viewport would be a child of the grid, so those count as still
    // being inside it.
    QVERIFY(focus != dialog_->statusgrid && !dialog_->statusgrid->isAncestorOf(focus));
    QVERIFY(dialog_->isAncestorOf(focus));
    dialog_->reject();
}

void TsettingfrmTest::pageLastShownStaysSelected() {
    showDialog();
    dialog_->set_tabs->setCurrentWidget(dialog_->langtab);
    // The dialog object lives on after it is hidden, and the second showing must not reset the
    // page.
    dialog_->reject();
    showDialog();
    QCOMPARE(dialog_->set_tabs->currentWidget(), dialog_->langtab);
}

// ---- OK and Cancel ------------------------------------------------------------------

void TsettingfrmTest::okRewritesColorsAndStatusListFromTheTable() {
    settings::testing::writeStatusTable(path("status.dbf"), kStatuses);
    // Stale has no record in the table and must vanish; New has one with another colour and must
    // be replaced.
    settings_->writeString("Colors", "Stale", "clRed");
    settings_->writeString("Colors", "New", "clBlue");
    showDialog();
    dialog_->okbtn->click();

    QVERIFY(!dialog_->isVisible());
    QVERIFY(!dialog_->statusdb.Active());
    // One repaint for the whole of OK, however many keys and files it wrote.
    QCOMPARE(repaints_, 1);
    QCOMPARE(ini("Colors", "Stale"), QString("<absent>"));
    QCOMPARE(ini("Colors", "New"), QString("$00FFE0B0"));
    // No colour, no key; names that differ only in case share one key, and
    // the later record's colour wins.
    QCOMPARE(ini("Colors", "Open"), QString("<absent>"));
    QCOMPARE(ini("Colors", "CLOSED"), QString("clSilver"));
    // clRed belonged to Stale and to the record without a name, so finding it would mean that one
    // of the two got through.
    QVERIFY(!readFile("Quorvel.ini").contains("clRed"));
    // The list keeps both closed and Closed although they share one colour key. Only the nameless
    // record is missing, and every line ends in CR LF.
    QCOMPARE(readFile("status.dat"), QByteArray("New\r\nOpen\r\nclosed\r\nClosed\r\n"));
    QCOMPARE(dialog_->statusexport, (QStringList{"New", "Open", "closed", "Closed"}));
    QVERIFY(errors().isEmpty());
}

void TsettingfrmTest::okWritesTheFlagOnlyWhenTheBoxHoldsOne_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("new flag") << "bug"
                              << "bug";
    QTest::newRow("empty box keeps the old flag") << ""
                                                  << "x";
}

// The stored flag is x before each row, so the empty row proves that an emptied box does not erase
// it.
void TsettingfrmTest::okWritesTheFlagOnlyWhenTheBoxHoldsOne() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    settings_->writeString("Settings", "IDFlag", "x");
    showDialog();
    dialog_->idflag->setText(typed);
    dialog_->okbtn->click();
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(ini("Settings", "IDFlag"), stored);
}

void TsettingfrmTest::okSavesAndExportsAPendingGridEdit() {
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", "clAqua"}, {"Open", ""}});
    showDialog();
    // Both cells belong to the same row, so the second edit joins the first in the record buffer
    // and nothing is posted in between.
    QVERIFY(grid()->setData(grid()->index(1, 0), "Opened"));
    QVERIFY(grid()->setData(grid()->index(1, 1), "clLime"));
    QCOMPARE(dialog_->statusdb.State(), engine::TDataSetState::dsEdit);
    // OK has to post the pending record before it exports, or the list and the colours would still
    // say Open.
    dialog_->okbtn->click();
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(readFile("status.dat"), QByteArray("New\r\nOpened\r\n"));
    QCOMPARE(ini("Colors", "Opened"), QString("clLime"));
    QCOMPARE(settings::testing::readStatusTable(path("status.dbf")),
             (std::vector<Status>{{"New", "clAqua"}, {"Opened", "clLime"}}));
}

void TsettingfrmTest::okTakesTheTextOfACellStillBeingTyped() {
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", "clAqua"}, {"Open", ""}});
    showDialog();
    // The cell editor is a live widget that gets key events, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    const QModelIndex cell = grid()->index(1, 0);
    dialog_->statusgrid->setCurrentIndex(cell);
    dialog_->statusgrid->edit(cell);
    // While a cell is being edited, indexWidget returns its editor.
    auto* editor = qobject_cast<QLineEdit*>(dialog_->statusgrid->indexWidget(cell));
    QVERIFY(editor);
    // With the old text selected, the first key replaces it; otherwise the typed text would be
    // added to Open.
    editor->selectAll();
    QTest::keyClicks(editor, "Waiting");
    // Nothing has left the editor yet.
    QCOMPARE(dialog_->statusdb.State(), engine::TDataSetState::dsBrowse);
    // click() does not move the keyboard focus, so the editor is not closed by losing it. The
    // handling of OK itself has to fetch the text.
    dialog_->okbtn->click();
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(readFile("status.dat"), QByteArray("New\r\nWaiting\r\n"));
    QCOMPARE(settings::testing::readStatusTable(path("status.dbf")),
             (std::vector<Status>{{"New", "clAqua"}, {"Waiting", ""}}));
}

void TsettingfrmTest::cancelWritesNothingButKeepsWhatWasWrittenAtOnce() {
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", "clAqua"}, {"Done", ""}});
    writeFile("status.dat", "A\r\n");
    writeFile("language/Deutsch.lng", "");
    settings_->writeString("Settings", "IDFlag", "x");
    settings_->writeString("Colors", "A", "clRed");
    // Gives the manager a language of its own, so a change made by the dialog would show at the
    // end.
    manager_->SetLangsDir(path("language/"));
    manager_->SetCurrentLang("Deutsch");
    const QString languageBefore = manager_->CurrentLang();
    const QByteArray statusListBefore = readFile("status.dat");
    showDialog();

    dialog_->idflag->setText("changed");
    // Picks a language that Cancel must forget: neither the ini key nor the manager may change.
    dialog_->langlist->setCurrentRow(0);
    QTest::mouseClick(dialog_->dbopen, Qt::LeftButton);
    // A posted edit stays; the one still pending is dropped.
    grid()->setData(grid()->index(0, 1), "clYellow");
    // Posts the colour just set in row 0, which puts it in the file for good.
    dialog_->dbnavigator->run(RecordNavigator::Post);
    dialog_->statusgrid->setCurrentIndex(grid()->index(1, 0));
    // Row 1 is current by now, so Done becomes the stored closed status at once, without waiting
    // for OK.
    dialog_->MakethisstatusasdefaultCLOSEDstatus1->trigger();
    // Leaves an unposted edit in row 1 for Cancel to drop, so the file still says Done afterwards.
    grid()->setData(grid()->index(1, 0), "Pending");
    dialog_->cancelbtn->click();

    QVERIFY(!dialog_->isVisible());
    QVERIFY(!dialog_->statusdb.Active());
    QCOMPARE(ini("Settings", "IDFlag"), QString("x"));
    QCOMPARE(ini("Settings", "Language"), QString("<absent>"));
    QCOMPARE(ini("Colors", "A"), QString("clRed"));
    // The yellow is in the status table but not in the ini file, because only OK carries colours
    // over.
    QCOMPARE(ini("Colors", "New"), QString("<absent>"));
    QCOMPARE(readFile("status.dat"), statusListBefore);
    // The click on the box and the closed command wrote their keys before Cancel, so both values
    // remain.
    QCOMPARE(ini("Database", "DBOpen"), QString("1"));
    QCOMPARE(ini("Settings", "Closed"), QString("Done"));
    QCOMPARE(manager_->CurrentLang(), languageBefore);
    QCOMPARE(manager_->LangsDir(), path("language/"));
    QCOMPARE(repaints_, 0);
    QCOMPARE(settings::testing::readStatusTable(path("status.dbf")),
             (std::vector<Status>{{"New", "clYellow"}, {"Done", ""}}));
}

void TsettingfrmTest::withoutStatusTableOkLeavesColorsAndStatusListAlone() {
    writeFile("status.dat", "Kept\r\n");
    settings_->writeString("Colors", "Kept", "clRed");
    showDialog();
    QCOMPARE(grid()->rowCount(), 0);
    // Emitting the signal by hand runs the code that enables the commands, without opening a menu
    // that would wait for input.
    emit dialog_->statuspopup->aboutToShow();
    QVERIFY(!dialog_->Opencolorschemeforselection1->isEnabled());
    QVERIFY(!dialog_->MakethisstatusasdefaultCLOSEDstatus1->isEnabled());
    dialog_->okbtn->click();
    QVERIFY(!dialog_->isVisible());
    // With no table to read from, OK must not take the empty grid for an empty list; that would
    // wipe the file and the colours.
    QCOMPARE(readFile("status.dat"), QByteArray("Kept\r\n"));
    QCOMPARE(ini("Colors", "Kept"), QString("clRed"));
    QCOMPARE(repaints_, 0);
}

void TsettingfrmTest::statusListThatCannotBeWrittenKeepsTheDialogShown() {
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", "clAqua"}});
    settings_->writeString("Colors", "Old", "clRed");
    // A folder in the file's place cannot be replaced by a file, not even by
    // the superuser.
    QVERIFY(QDir().mkpath(path("status.dat")));
    showDialog();
    dialog_->langlist->clearSelection();
    dialog_->okbtn->click();

    // Messages are made of the exception's class name, a colon and its text.
    QCOMPARE(errors(), QStringList{"Exception: Cannot create file " + path("status.dat")});
    // A failure during OK leaves the dialog open and the table active, so the user can try again
    // without losing the page.
    QVERIFY(dialog_->isVisible());
    QVERIFY(dialog_->statusdb.Active());
    // [Colors] was rewritten before; the language step was not reached.
    QCOMPARE(ini("Colors", "Old"), QString("<absent>"));
    QCOMPARE(ini("Colors", "New"), QString("clAqua"));
    QCOMPARE(ini("Settings", "Language"), QString("<absent>"));
    // The repaint belongs to a finished OK, so a broken-off one must not cause it.
    QCOMPARE(repaints_, 0);

    // Still usable: the folder gone, OK goes through.
    QVERIFY(QDir(path("status.dat")).removeRecursively());
    // The dialog is not shown again in between: the second OK works with the table that the first
    // one left open.
    dialog_->okbtn->click();
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(readFile("status.dat"), QByteArray("New\r\n"));
}

// A disk that fills at any point of OK: whatever OK wrote before, [Colors]
// holds either all the old colours or all the new ones, and the flag goes with
// them. The limit grows a few bytes at a time until OK goes through.
void TsettingfrmTest::aFailureAtAnyWriteOfOkLeavesTheColoursWhole() {
    const std::vector<Status> statuses{{"New", "clRed"},        {"Open", "clLime"},
                                       {"Waiting", "clYellow"}, {"Testing", "$00FFE0B0"},
                                       {"Done", "clTeal"},      {"Closed", "clSilver"}};
    settings::testing::writeStatusTable(path("status.dbf"), statuses);
    QByteArray oldSettings = "[Settings]\nIDFlag=old\n[Colors]\n";
    for (const auto& [name, colour] : statuses) {
        oldSettings += QByteArray::fromStdString(name) + "=clNavy\n";
    }
    const auto colours = [this, &statuses] {
        const store::SettingsFile reader(path("Quorvel.ini"));
        QStringList held;
        for (const auto& [name, colour] : statuses) {
            held << reader.readString("Colors", QString::fromStdString(name), "<absent>");
        }
        return held;
    };
    QStringList newColours;
    for (const auto& [name, colour] : statuses) {
        newColours << QString::fromStdString(colour);
    }
    const QStringList oldColours(int(statuses.size()), QStringLiteral("clNavy"));

    bool sawOld = false;
    bool sawNewWithAFailure = false;
    for (rlim_t limit = 0; limit < 4096; limit += 2) {
        writeFile("Quorvel.ini", oldSettings);
        writeFile("status.dat", "Old\r\n");
        const qsizetype errorsBefore = errors().size();
        showDialog();
        dialog_->idflag->setText("new");
        {
            const test::FileSizeLimit full(limit);
            dialog_->okbtn->click();
        }
        const QStringList held = colours();
        const QString flag = ini("Settings", "IDFlag");
        if (held == oldColours) {
            sawOld = true;
            QCOMPARE(flag, QString("old"));
            QCOMPARE(readFile("status.dat"), QByteArray("Old\r\n"));
        } else {
            QCOMPARE(held, newColours);
            QCOMPARE(flag, QString("new"));
        }
        if (!dialog_->isVisible()) {
            QVERIFY(held == newColours);
            QCOMPARE(errors().size(), errorsBefore);
            QVERIFY2(sawOld && sawNewWithAFailure, "every write of OK was made to fail once");
            return;
        }
        // Refused: told once, and the dialog stays for another try.
        QCOMPARE(errors().size(), errorsBefore + 1);
        sawNewWithAFailure = sawNewWithAFailure || held == newColours;
        dialog_->reject();
    }
    QFAIL("OK never went through");
}

// ---- languages ----------------------------------------------------------------------

void TsettingfrmTest::languageListComesFromTheFolderAndItsSubfolders() {
    writeFile("language/Deutsch.lng", "");
    writeFile("language/notes.txt", "");
    writeFile("language/.old.lng", "");
    writeFile("language/extra/Suomi.LNG", "");
    writeFile("language/extra/more/Deutsch.lng", "");
    // Lies beside the language folder, not in it, and must not be listed.
    writeFile("elsewhere.lng", "");
    showDialog();
    QStringList listed;
    for (int row = 0; row < dialog_->langlist->count(); ++row) {
        listed.append(dialog_->langlist->item(row)->text());
    }
    // The list holds bare names, so the two Deutsch.lng files from different folders look alike.
    QCOMPARE(listed, (QStringList{"Deutsch.lng", "Suomi.LNG", "Deutsch.lng"}));
    dialog_->reject();

    // Every showing scans again.
    writeFile("language/English.lng", "");
    showDialog();
    // Three files from before and one new one. A list that was not emptied first would have 3 + 4
    // = 7 entries.
    QCOMPARE(dialog_->langlist->count(), 4);
}

void TsettingfrmTest::storedLanguageIsSelectedOnlyWhenEqual_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("selected");
    // Suomi.lng is in row 1 because the files of the folder itself come before those of its
    // subfolders.
    QTest::newRow("equal") << "Suomi.lng" << 1;
    QTest::newRow("other case") << "suomi.lng" << -1;
    QTest::newRow("without extension") << "Suomi" << -1;
    QTest::newRow("none") << "" << -1;
}

void TsettingfrmTest::storedLanguageIsSelectedOnlyWhenEqual() {
    QFETCH(QString, stored);
    QFETCH(int, selected);
    writeFile("language/Deutsch.lng", "");
    writeFile("language/sub/Suomi.lng", "");
    settings_->writeString("Settings", "Language", stored);
    showDialog();
    const QList<QListWidgetItem*> items = dialog_->langlist->selectedItems();
    // An empty selection counts as -1, the value the data rows use for it.
    QCOMPARE(items.isEmpty() ? -1 : dialog_->langlist->row(items.first()), selected);
}

// An empty choice means that nothing is selected. The language column is the text expected in the
// ini file, while the last two columns are what the manager should hold, its folder being relative
// to the test's own.
void TsettingfrmTest::okSetsTheLanguage_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("langsDir");
    QTest::addColumn<QString>("currentLang");
    // Without a choice OK falls back on English if that file exists, and stores the name without
    // its extension.
    QTest::newRow("no choice, English present")
        << QStringList{"language/English.lng", "language/Deutsch.lng"} << ""
        << "English"
        << "language/"
        << "English";
    // With no English to fall back on, the key is stored empty and the manager is sent to another
    // folder with no language.
    QTest::newRow("no choice, no English") << QStringList{"language/Deutsch.lng"} << ""
                                           << ""
                                           << "empty_db/"
                                           << "";
    // The ini file gets the full file name, the manager the name without .lng.
    QTest::newRow("a file of the folder")
        << QStringList{"language/English.lng", "language/Deutsch.lng"} << "Deutsch.lng"
        << "Deutsch.lng"
        << "language/"
        << "Deutsch";
    // The choice is stored, but the file does not lie in the language folder itself, so the
    // manager still has the English it started with.
    QTest::newRow("a file only in a subfolder")
        << QStringList{"language/English.lng", "language/sub/Suomi.lng"} << "Suomi.lng"
        << "Suomi.lng"
        << "language/"
        << "English";
}

void TsettingfrmTest::okSetsTheLanguage() {
    QFETCH(QStringList, files);
    QFETCH(QString, choice);
    QFETCH(QString, language);
    QFETCH(QString, langsDir);
    QFETCH(QString, currentLang);
    for (const QString& file : files) {
        writeFile(file, "");
    }
    // The manager starts where start-up leaves it: the language folder, and
    // English when there is such a file.
    manager_->SetLangsDir(path("language/"));
    manager_->SetCurrentLang(files.contains("language/English.lng") ? "English" : "");
    showDialog();
    const QList<QListWidgetItem*> items = dialog_->langlist->findItems(choice, Qt::MatchExactly);
    if (!choice.isEmpty()) {
        // Exactly one match, or the choice would not say which file is meant.
        QCOMPARE(items.size(), 1);
        dialog_->langlist->setCurrentItem(items.first());
    }
    dialog_->okbtn->click();
    QVERIFY(!dialog_->isVisible());
    // In the row without English this expects an empty value, not a missing key, which would read
    // as the marker text.
    QCOMPARE(ini("Settings", "Language"), language);
    QCOMPARE(manager_->LangsDir(), path(langsDir));
    QCOMPARE(manager_->CurrentLang(), currentLang);
}

void TsettingfrmTest::englishFallBackIsNotSelectedAtTheNextShow() {
    writeFile("language/English.lng", "");
    showDialog();
    dialog_->okbtn->click();
    // The fall-back is stored as English, but the list entry is English.lng. Only equal texts are
    // selected, so the next showing selects nothing.
    QCOMPARE(ini("Settings", "Language"), QString("English"));
    showDialog();
    QVERIFY(dialog_->langlist->selectedItems().isEmpty());
    // Shows that the selection is empty although the file is listed.
    QCOMPARE(dialog_->langlist->count(), 1);
}

// ---- status page commands -----------------------------------------------------------

void TsettingfrmTest::navigatorDeleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("remaining");
    QTest::newRow("yes deletes") << true << 1;
    QTest::newRow("no keeps") << false << 2;
}

void TsettingfrmTest::navigatorDeleteAsksFirst() {
    QFETCH(bool, yes);
    QFETCH(int, remaining);
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", ""}, {"Open", ""}});
    showDialog();
    services_->queueConfirmation(yes);
    clickNavigator(RecordNavigator::Delete);
    const QList<widgets::DesktopCall> asked = services_->callsNamed("confirm");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().arguments.last(), QString("Delete record?"));
    QCOMPARE(grid()->rowCount(), remaining);
    QCOMPARE(grid()->index(remaining - 1, 0).data().toString(), QString("Open"));
    dialog_->reject();
    QCOMPARE(static_cast<int>(settings::testing::readStatusTable(path("status.dbf")).size()),
             remaining);
}

void TsettingfrmTest::navigatorButtonsFollowTheTable() {
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", ""}, {"Open", ""}});
    showDialog();
    RecordNavigator& navigator = *dialog_->dbnavigator;
    const auto enabled = [&](RecordNavigator::Button which) {
        return navigator.button(which)->isEnabled();
    };
    // On the first record there is nowhere to go back to, and without an edit there is nothing to
    // post or cancel.
    QVERIFY(!enabled(RecordNavigator::First) && !enabled(RecordNavigator::Prior));
    QVERIFY(enabled(RecordNavigator::Next) && enabled(RecordNavigator::Last));
    QVERIFY(!enabled(RecordNavigator::Post) && !enabled(RecordNavigator::Cancel));

    clickNavigator(RecordNavigator::Last);
    // The navigator moves the table, and the grid's selection has to follow.
    QCOMPARE(dialog_->statusgrid->currentIndex().row(), 1);
    QVERIFY(enabled(RecordNavigator::First) && !enabled(RecordNavigator::Next));

    clickNavigator(RecordNavigator::Edit);
    QVERIFY(enabled(RecordNavigator::Post) && enabled(RecordNavigator::Cancel));
    // Edit is disabled while an edit is under way, so the record has to be posted or cancelled
    // first.
    QVERIFY(!enabled(RecordNavigator::Edit));
    clickNavigator(RecordNavigator::Cancel);

    clickNavigator(RecordNavigator::Insert);
    QCOMPARE(grid()->rowCount(), 3);
    // The new record takes the row after the last one, 2 here, and the grid moves to it.
    QCOMPARE(dialog_->statusgrid->currentIndex().row(), 2);
    QVERIFY(!enabled(RecordNavigator::Insert));
    QVERIFY(grid()->setData(grid()->index(2, 0), "Fixed"));
    clickNavigator(RecordNavigator::Post);
    // Leaves the new record, so the steps that follow start from row 0 with three records.
    clickNavigator(RecordNavigator::First);
    QCOMPARE(dialog_->statusgrid->currentIndex().row(), 0);
    clickNavigator(RecordNavigator::Next);
    QCOMPARE(dialog_->statusgrid->currentIndex().row(), 1);
    clickNavigator(RecordNavigator::Prior);
    QCOMPARE(dialog_->statusgrid->currentIndex().row(), 0);
    clickNavigator(RecordNavigator::Refresh);
    QCOMPARE(grid()->rowCount(), 3);
    // The posted record is still there after the table has been read again.
    QCOMPARE(grid()->index(2, 0).data().toString(), QString("Fixed"));
    QVERIFY(errors().isEmpty());

    dialog_->reject();
    for (int i = 0; i < RecordNavigator::kButtonCount; ++i) {
        // With the table closed there is nothing to act on, so not one button may stay enabled.
        QVERIFY(!enabled(static_cast<RecordNavigator::Button>(i)));
    }
}

void TsettingfrmTest::statusMenuIsEnabledOnlyWithRecords() {
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", ""}});
    showDialog();
    emit dialog_->statuspopup->aboutToShow();
    QVERIFY(dialog_->Opencolorschemeforselection1->isEnabled());
    QVERIFY(dialog_->MakethisstatusasdefaultCLOSEDstatus1->isEnabled());

    services_->queueConfirmation(true);
    // Removes the only record. The table is still open, so an open table alone must not enable the
    // commands.
    clickNavigator(RecordNavigator::Delete);
    emit dialog_->statuspopup->aboutToShow();
    QVERIFY(!dialog_->Opencolorschemeforselection1->isEnabled());
    QVERIFY(!dialog_->MakethisstatusasdefaultCLOSEDstatus1->isEnabled());
}

void TsettingfrmTest::colourCommandWritesThePickedColourAtOnce() {
    settings::testing::writeStatusTable(path("status.dbf"),
                                        {{"New", ""}, {"Open", "$000080FF"}, {"Done", "clGreen"}});
    showDialog();

    // An empty colour starts the dialog on silver; a pure red is stored by name.
    services_->queueColour(QColor(255, 0, 0));
    dialog_->Opencolorschemeforselection1->trigger();
    QCOMPARE(services_->callsNamed("pickColour").last().arguments, QStringList{"#c0c0c0"});

    dialog_->statusgrid->setCurrentIndex(grid()->index(1, 0));
    services_->queueColour(QColor(0, 0, 255));
    dialog_->Opencolorschemeforselection1->trigger();
    // The number holds blue, green and red from left to right, so 00 80 FF is red FF, green 80 and
    // blue 00, which gives #ff8000.
    QCOMPARE(services_->callsNamed("pickColour").last().arguments, QStringList{"#ff8000"});

    // A cancelled colour dialog changes nothing.
    dialog_->statusgrid->setCurrentIndex(grid()->index(2, 0));
    // No colour is queued this time, which the recording service treats as a cancelled dialog.
    dialog_->Opencolorschemeforselection1->trigger();

    // The command posts its own change, so no edit is left open for OK or Cancel to decide on.
    QCOMPARE(dialog_->statusdb.State(), engine::TDataSetState::dsBrowse);
    QCOMPARE(grid()->index(1, 1).data().toString(), QString("clBlue"));
    // Written at once, kept by Cancel; the grids see it only after OK.
    dialog_->reject();
    QCOMPARE(settings::testing::readStatusTable(path("status.dbf")),
             (std::vector<Status>{{"New", "clRed"}, {"Open", "clBlue"}, {"Done", "clGreen"}}));
    // The status table has the new colour, but the ini colours are rewritten only by OK.
    QCOMPARE(ini("Colors", "New"), QString("<absent>"));
    QVERIFY(errors().isEmpty());
}

void TsettingfrmTest::colourCommandRefusesATextThatIsNoColour() {
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", "reddish"}});
    showDialog();
    services_->queueColour(QColor(255, 0, 0));
    dialog_->Opencolorschemeforselection1->trigger();
    QCOMPARE(errors(), QStringList{"EConvertError: 'reddish' is not a valid integer value"});
    // The stored text is converted before the dialog would open, to get its starting colour. The
    // conversion fails, so the queued red is never asked for.
    QVERIFY(services_->callsNamed("pickColour").isEmpty());
    QVERIFY(dialog_->isVisible());
    QCOMPARE(dialog_->statusdb.State(), engine::TDataSetState::dsBrowse);
    dialog_->reject();
    // The unreadable text stays as it was; the command neither clears nor replaces it.
    QCOMPARE(settings::testing::readStatusTable(path("status.dbf")),
             (std::vector<Status>{{"New", "reddish"}}));
}

void TsettingfrmTest::closedCommandWritesTheStatusAtOnce() {
    settings::testing::writeStatusTable(path("status.dbf"), {{"", "clRed"}, {"Finished", ""}});
    showDialog();
    // The current record has no name, so the command writes nothing, not even an empty key.
    dialog_->MakethisstatusasdefaultCLOSEDstatus1->trigger();
    QCOMPARE(ini("Settings", "Closed"), QString("<absent>"));
    dialog_->statusgrid->setCurrentIndex(grid()->index(1, 0));
    dialog_->MakethisstatusasdefaultCLOSEDstatus1->trigger();
    QCOMPARE(ini("Settings", "Closed"), QString("Finished"));
}

// ---- other pages --------------------------------------------------------------------

void TsettingfrmTest::listFileButtonsStartTheEditor_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QStringList>("call");
    QTest::newRow("priority, desktop handler") << "PicButton1"
                                               << "priority.dat"
                                               << "" << QStringList{"openFile", "priority.dat"};
    // A text editor named in the settings is started with the file; without one, the file goes to
    // the desktop's own handler.
    QTest::newRow("severity, own editor")
        << "PicButton3"
        << "severity.dat"
        << "mousepad" << QStringList{"startProgram", "mousepad", "severity.dat"};
    // The file is found in spite of its letter case, and the call carries the name as it is on
    // disk.
    QTest::newRow("result, other letter case") << "PicButton2"
                                               << "Result.DAT"
                                               << "" << QStringList{"openFile", "Result.DAT"};
    // An editor is set here, so it is the missing file alone that prevents the call.
    QTest::newRow("missing file does nothing") << "PicButton1"
                                               << ""
                                               << "mousepad" << QStringList{};
}

void TsettingfrmTest::listFileButtonsStartTheEditor() {
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(QString, editor);
    QFETCH(QStringList, call);
    if (!file.isEmpty()) {
        writeFile(file, "High\r\n");
    }
    if (!editor.isEmpty()) {
        settings_->writeString("Settings", "TextEditor", editor);
    }
    showDialog();
    services_->clearCalls();
    dialog_->findChild<QPushButton*>(button)->click();
    if (call.isEmpty()) {
        QVERIFY(services_->calls().isEmpty());
        return;
    }
    QCOMPARE(services_->calls().size(), 1);
    const widgets::DesktopCall& made = services_->calls().first();
    QCOMPARE(made.name, call.first());
    QStringList expected = call.mid(1);
    expected.last() = path(expected.last());
    QCOMPARE(made.arguments, expected);
}

void TsettingfrmTest::databaseBoxIsWrittenAtEachClick_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::newRow("automatic opening") << "dbopen"
                                       << "DBOpen"
                                       << "Automatic opening of the last used database";
    QTest::newRow("sharing") << "dbshared"
                             << "Shared"
                             << "Share databases with other users";
}

void TsettingfrmTest::databaseBoxIsWrittenAtEachClick() {
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    showDialog();
    auto* check = dialog_->findChild<QCheckBox*>(box);
    QVERIFY(check);
    QCOMPARE(check->text(), caption);
    QVERIFY(!check->isChecked());  // both default to off
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(ini("Database", key.toLatin1().constData()), QString("1"));
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(ini("Database", key.toLatin1().constData()), QString("0"));
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(ini("Database", key.toLatin1().constData()), QString("1"));
    // The next showing reads it back.
    dialog_->reject();
    showDialog();
    QVERIFY(check->isChecked());
}

// ---- refused status table writes ----------------------------------------------------

void TsettingfrmTest::refusedStatusWriteIsReportedAndTheDialogStaysUsable() {
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", "clAqua"}, {"Open", ""}});
    showDialog();
    clickNavigator(RecordNavigator::Insert);
    // The text is only in the record buffer so far; the file still holds two records.
    QVERIFY(grid()->setData(grid()->index(2, 0), "Blocked"));
    {
        const QFileInfo table(path("status.dbf"));
        // The limit is the table's present size, so the file cannot grow and the new record cannot
        // be added. The block ends the limit before the dialog is used again.
        test::FileSizeLimit full(static_cast<rlim_t>(table.size()));
        clickNavigator(RecordNavigator::Post);
        // Leaving the row posts as well; the grid stays on the new record.
        dialog_->statusgrid->setCurrentIndex(grid()->index(0, 0));
        services_->queueColour(QColor(255, 0, 0));
        // The colour command cannot get past the unposted record either and reports a failure of
        // its own.
        dialog_->Opencolorschemeforselection1->trigger();
    }
    const QStringList reported = errors();
    // One message for each attempt: Post, leaving the row and the colour command.
    QCOMPARE(reported.size(), 3);
    for (const QString& text : reported) {
        QVERIFY2(text.startsWith("EDatabaseError: "), qPrintable(text));
    }
    QVERIFY(dialog_->isVisible());
    // The refused record is still being inserted with its text intact, so nothing typed is lost
    // and the user can post again or cancel.
    QCOMPARE(dialog_->statusdb.State(), engine::TDataSetState::dsInsert);
    QCOMPARE(dialog_->statusgrid->currentIndex().row(), 2);
    QCOMPARE(grid()->index(2, 0).data().toString(), QString("Blocked"));

    clickNavigator(RecordNavigator::Cancel);
    QCOMPARE(grid()->rowCount(), 2);
    // Cancelling must leave the table fit for use: an ordinary edit and OK go through, and Blocked
    // turns up in neither file.
    QVERIFY(grid()->setData(grid()->index(1, 1), "clRed"));
    dialog_->okbtn->click();
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(readFile("status.dat"), QByteArray("New\r\nOpen\r\n"));
    QCOMPARE(settings::testing::readStatusTable(path("status.dbf")),
             (std::vector<Status>{{"New", "clAqua"}, {"Open", "clRed"}}));
}

void TsettingfrmTest::lockedStatusTableIsReportedAndTheDialogStaysUsable() {
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", "clAqua"}});
    writeFile("status.dat", "Kept\r\n");
    settings_->writeString("Colors", "Kept", "clRed");
    // A second table object holds the file open, which is enough to make the dialog's own attempt
    // to open it fail.
    engine::TDbfNtxTable holder("holder");
    browser::configureIssueTable(holder, browser::testing::kFixtureDateFormat);
    holder.SetDBFFileName(QFile::encodeName(path("status.dbf")).toStdString());
    holder.Open();

    // The failure is reported once while the dialog is being shown. It does not stop the showing;
    // the grid just stays empty.
    showDialog();
    const QStringList reported = errors();
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported.first().startsWith("EDatabaseError: "), qPrintable(reported.first()));
    QVERIFY(dialog_->isVisible());
    QVERIFY(!dialog_->statusdb.Active());
    QCOMPARE(grid()->rowCount(), 0);

    dialog_->idflag->setText("z");
    // OK still saves the flag, but handles the status page as if there were no table, so the list
    // file and the colours are left alone.
    dialog_->okbtn->click();
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(ini("Settings", "IDFlag"), QString("z"));
    QCOMPARE(readFile("status.dat"), QByteArray("Kept\r\n"));
    QCOMPARE(ini("Colors", "Kept"), QString("clRed"));
    holder.Close();
}

QTEST_MAIN(TsettingfrmTest)
#include "tsettingfrm_qtest.moc"
