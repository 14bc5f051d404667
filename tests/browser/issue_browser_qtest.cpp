#include "browser/issue_table_model.h"
#include "browser/row_colours.h"
#include "browser_harness.h"
#include "engine/errors.h"
#include "issue_tables_fixture.h"
#include "store/attachment.h"
#include "store/settings_keys.h"
#include "tests/support/failure_of.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace quorvel;
using namespace quorvel::browser;
using namespace quorvel::browser::testing;
using quorvel::test::failureOf;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

using store::keys::kDatabase;
using store::keys::kLastUsed;

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

}  // namespace

class IssueBrowserTest : public QObject {
    Q_OBJECT

  private:
    // Declared before h_, so even without cleanup() the harness would be destroyed before its
    // folder.
    std::unique_ptr<QTemporaryDir> root_;
    QString folder_;  // the program folder, with a trailing "/"
    std::unique_ptr<BrowserHarness> h_;

    // The standard database: three main issues, sub-issues for m1 only.
    void writeDatabase(const QString& dir, bool withSubTable = true) {
        // The three issues cover the attachment cases: m1 names a file, m2 a web link and m3
        // nothing. Two products occur, Editor twice and Viewer once.
        writeMainTable(dir + "/Maindb.dbf",
                       {mainIssue("m1", "Editor", "Open", "", "attachments/plan.txt"),
                        mainIssue("m2", "Viewer", "Closed", "", "http://example.org/m2"),
                        mainIssue("m3", "Editor", "Open")});
        if (withSubTable) {
            // s3 belongs to m9, which the main table does not hold. It therefore shows up only
            // while the sub grid is unfiltered, which lets tests tell "all sub-issues" from "those
            // of the clicked issue".
            writeSubTable(dir + "/Subdb.dbf", {subIssue("m1", "s1"), subIssue("m1", "s2"),
                                               subIssue("m9", "s3", "attachments/plan.txt")});
        }
    }

    void openVia(const QString& path) {
        // The answer has to be queued first, since openDatabase() asks for the file name while it
        // runs.
        h_->services.queueOpenFileName(path);
        h_->browser->openDatabase();
    }

    void openStandard() {
        writeDatabase(folder_);
        openVia(folder_ + "Maindb.dbf");
    }

    // Reads the ids from the grid and not from the table, so a test sees the rows and the order
    // that the user sees.
    QStringList mainIds() const { return BrowserHarness::column(h_->w.maingrid, mt::ISSUEID); }
    QStringList subIds() const { return BrowserHarness::column(h_->w.subgrid, st::SUBID); }

  private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        folder_ = root_->path() + "/prog/";
        QDir().mkpath(folder_);
        // The attachment texts in the tables are relative to the program folder, so
        // "attachments/plan.txt" finds this file.
        writeFile(folder_ + "attachments/plan.txt", "plan");
        h_ = std::make_unique<BrowserHarness>(folder_);
    }

    void cleanup() {
        // The harness goes first, while the folder holding its tables still exists.
        h_.reset();
        root_.reset();
    }

    // ---- opening ------------------------------------------------------------

    void openDatabase_data() {
        QTest::addColumn<QString>("where");  // relative to the temporary root
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("withSubTable");
        QTest::addColumn<QString>("lastUsed");  // "<root>" stands for the temporary root
        // The last column holds the text expected in the settings. A database in or below the
        // program folder is recorded relative to it, with the file name's case kept as it was
        // chosen.
        QTest::newRow("program folder") << "prog"
                                        << "Maindb.dbf" << true << "Maindb.dbf";
        QTest::newRow("program folder, upper case") << "prog"
                                                    << "MAINDB.DBF" << true << "MAINDB.DBF";
        QTest::newRow("sub-folder") << "prog/db1"
                                    << "Maindb.dbf" << true << "db1/Maindb.dbf";
        QTest::newRow("sub-folder without sub table") << "prog/db1"
                                                      << "Maindb.dbf" << false << "db1/Maindb.dbf";
        // Outside the program folder the full path is recorded. The temporary root is known only
        // at run time, so the row carries a placeholder that the test replaces.
        QTest::newRow("outside the program folder")
            << "elsewhere"
            << "maindb.dbf" << true << "<root>/elsewhere/maindb.dbf";
    }

    void openDatabase() {
        QFETCH(QString, where);
        QFETCH(QString, fileName);
        QFETCH(bool, withSubTable);
        QFETCH(QString, lastUsed);
        const QString dir = root_->path() + "/" + where;
        QDir().mkpath(dir);
        writeMainTable(dir + "/" + fileName, {mainIssue("m1", "Editor")});
        if (withSubTable) {
            // The sub table's name is in another case than in writeDatabase(), and the browser
            // must find both. s2 belongs to m7, which is not in the main table, so it can be
            // listed only if no sub filter is set.
            writeSubTable(dir + "/SUBDB.dbf", {subIssue("m1", "s1"), subIssue("m7", "s2")});
        }
        openVia(dir + "/" + fileName);

        const auto dialogs = h_->services.callsNamed("openFileName");
        QCOMPARE(dialogs.size(), 1);
        // Argument 1 is the folder the dialog starts in, and argument 2 is its file type filter.
        QCOMPARE(dialogs[0].arguments.value(1), folder_);
        QVERIFY(dialogs[0].arguments.value(2).startsWith("Main dBASE File (*.dbf)"));
        QVERIFY(h_->browser->mainTable().Active());
        QCOMPARE(h_->w.dblocation->text(), dir + "/" + fileName);
        QCOMPARE(h_->settings.readString(kDatabase, kLastUsed, ""),
                 QString(lastUsed).replace("<root>", root_->path()));
        QVERIFY(h_->w.main_btn_add->isEnabled());
        // Adding needs only an open table, while editing waits until a row has been clicked.
        QVERIFY(!h_->w.main_btn_edit->isEnabled());
        QCOMPARE(h_->browser->subTable().Active(), withSubTable);
        QCOMPARE(h_->w.sub_btn_add->isEnabled(), withSubTable);
        QCOMPARE(h_->w.subdblocation->text(), withSubTable ? dir + "/SUBDB.dbf" : QString());
        // Right after opening the sub grid lists every sub-issue.
        QCOMPARE(subIds(), withSubTable ? QStringList({"s1", "s2"}) : QStringList());
        QCOMPARE(h_->products(), QStringList{"Editor"});
    }

    void cancellingTheDialogChangesNothing() {
        openStandard();
        // The click enables the Edit button, so the check further down can show that cancelling
        // did not reset the buttons either.
        h_->clickMainRow(0);
        const QStringList before = mainIds();
        h_->browser->openDatabase();  // no answer queued: cancelled
        // One call comes from openStandard() and one from the cancelled dialog.
        QCOMPARE(h_->services.callsNamed("openFileName").size(), 2);
        QVERIFY(h_->browser->mainTable().Active());
        QVERIFY(h_->browser->subTable().Active());
        QCOMPARE(mainIds(), before);
        QCOMPARE(h_->products(), QStringList({"Editor", "Viewer"}));
        QVERIFY(h_->w.main_btn_edit->isEnabled());
        QCOMPARE(h_->w.dblocation->text(), folder_ + "Maindb.dbf");
    }

    void aDatabaseWithoutSubTableAfterOneWithItLeavesTheSubSideEmpty() {
        openStandard();
        // Clicking a row in both grids fills the detail lines and positions, so the checks below
        // prove that opening the second database cleared them.
        h_->clickMainRow(0);
        h_->clickSubRow(0);
        // Same main issues as before but no sub table, so whatever remains on the sub side could
        // only come from the first database.
        writeDatabase(folder_ + "db2", false);
        openVia(folder_ + "db2/Maindb.dbf");
        QVERIFY(!h_->browser->subTable().Active());
        QCOMPARE(subIds(), QStringList());
        QCOMPARE(h_->w.subdblocation->text(), QString());
        QVERIFY(!h_->w.sub_btn_add->isEnabled());
        QVERIFY(!h_->w.sub_btn_edit->isEnabled());
        QCOMPARE(h_->lines(h_->w.sub_disp), QStringList());
        QCOMPARE(h_->subPosition()->text(), QString());
        QCOMPARE(h_->lines(h_->w.main_disp), QStringList());
        QCOMPARE(h_->mainPosition()->text(), QString());
    }

    void aBrokenTableFileIsReportedAndLeavesTheDatabaseClosed() {
        openStandard();
        writeFile(folder_ + "bad/Maindb.dbf", "this is no table at all");
        // Written before the failure so that a good database is ready for the second attempt at
        // the end.
        writeDatabase(folder_ + "bad2");
        h_->services.queueOpenFileName(folder_ + "bad/Maindb.dbf");
        const std::string failure = failureOf([&] { h_->browser->openDatabase(); });
        // Only the error class at the front is compared; the rest of the message is left open.
        QVERIFY2(failure.starts_with("EDatabaseError: "), failure.c_str());
        QVERIFY(!h_->browser->mainTable().Active());
        QVERIFY(!h_->browser->subTable().Active());
        // The setting still names the first database, because a failed opening records nothing.
        // The first database itself is closed all the same, as the checks around this one show.
        QCOMPARE(h_->settings.readString(kDatabase, kLastUsed, ""), QString("Maindb.dbf"));
        QCOMPARE(h_->products(), QStringList());
        QCOMPARE(mainIds(), QStringList());
        QVERIFY(!h_->w.main_btn_add->isEnabled());
        QCOMPARE(h_->w.dblocation->text(), QString());
        // The window stays usable: the next database opens.
        openVia(folder_ + "bad2/Maindb.dbf");
        QCOMPARE(mainIds(), QStringList({"m1", "m2", "m3"}));
    }

    void reopeningAtStartUpShowsNoSubIssuesAndWritesNoLastUsed() {
        writeDatabase(folder_);
        // Takes the path directly, without a dialog. Unlike openDatabase(), it leaves the sub grid
        // empty and does not write the last used setting.
        h_->browser->reopenDatabase(folder_ + "Maindb.dbf");
        QVERIFY(h_->browser->subTable().Active());
        QCOMPARE(subIds(), QStringList());
        // No sub-issue here has this issue id, so the filter matches no row. The sub grid is empty
        // although the table is open.
        QCOMPARE(h_->browser->subTable().Filter(), std::string("ISSUEID='START'"));
        QVERIFY(!h_->settings.keyExists(kDatabase, kLastUsed));
        QCOMPARE(h_->products(), QStringList({"Editor", "Viewer"}));
    }

    // ---- product list -----------------------------------------------------------

    void productList() {
        // Spellings that differ only in case share one entry under the first spelling met, and an
        // empty product gets none. The six issues thus give two entries, in the order of first
        // appearance and not of the alphabet.
        writeMainTable(
            folder_ + "Maindb.dbf",
            {mainIssue("m1", "Editor"), mainIssue("m2", "EDITOR"), mainIssue("m3", ""),
             mainIssue("m4", "Bob's"), mainIssue("m5", "editor"), mainIssue("m6", "Editor")});
        openVia(folder_ + "Maindb.dbf");
        QCOMPARE(h_->products(), QStringList({"Editor", "Bob's"}));
        // The list is filled without choosing an entry, so no product filter applies yet.
        QCOMPARE(h_->w.lb_projects->currentRow(), -1);

        // A column and a value are set beforehand to show that choosing a product clears the value
        // but keeps the column.
        h_->w.fieldlist->setCurrentText("STATUS");
        h_->w.filtervalue->setEditText("Open");
        h_->selectProduct("Editor");
        // The list folds case but the filter does not: "EDITOR" (m2) and "editor" (m5) have no
        // entry of their own, and choosing "Editor" leaves them out.
        QCOMPARE(mainIds(), QStringList({"m1", "m6"}));  // the equality compares exactly
        QCOMPARE(h_->browser->mainFilterText(), QString("PRODUCT='Editor'"));
        QCOMPARE(h_->w.filtervalue->currentText(), QString());
        QCOMPARE(h_->w.fieldlist->currentText(), QString("STATUS"));
        // The quote in the name must be escaped in the filter text, or it would end the string
        // after "Bob".
        h_->selectProduct("Bob's");
        QCOMPARE(mainIds(), QStringList({"m4"}));
    }

    // ---- cell clicks ----------------------------------------------------------------

    void mainCellClickSetsTheAttachmentButtons_data() {
        QTest::addColumn<QString>("attachment");
        QTest::addColumn<bool>("attach");
        QTest::addColumn<bool>("link");
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("web link") << "http://example.org/x" << false << true;
        QTest::newRow("https link") << "https://example.org/x" << false << true;
        QTest::newRow("capital HTTP") << "HTTP://example.org/x" << false << false;
        QTest::newRow("existing file") << "attachments/plan.txt" << true << false;
        QTest::newRow("existing file, Windows separator")
            << "attachments\\plan.txt" << true << false;
        QTest::newRow("missing file") << "attachments/gone.txt" << false << false;
        QTest::newRow("file whose name starts with http") << "httpdocs.txt" << true << false;
        QTest::newRow("other scheme starting with http") << "httpx:evil" << false << false;
        QTest::newRow("http without slashes") << "http:evil" << false << false;
    }

    void mainCellClickSetsTheAttachmentButtons() {
        QFETCH(QString, attachment);
        QFETCH(bool, attach);
        QFETCH(bool, link);
        writeFile(folder_ + "httpdocs.txt", "x");
        writeMainTable(folder_ + "Maindb.dbf",
                       {mainIssue("m1", "P", "Open", "", attachment.toStdString())});
        openVia(folder_ + "Maindb.dbf");
        // Buttons start the other way round, so the click must set both.
        h_->w.main_btn_attach->setEnabled(!attach);
        h_->w.main_btn_link->setEnabled(!link);
        h_->clickMainRow(0);
        QCOMPARE(h_->w.main_btn_attach->isEnabled(), attach);
        QCOMPARE(h_->w.main_btn_link->isEnabled(), link);

        // What each button hands to the desktop, called even where the
        // button is off (a button may stay on from an earlier click).
        h_->services.clearCalls();
        h_->browser->openMainLink();
        h_->browser->openMainAttachment();
        QList<widgets::DesktopCall> expected;
        if (link) {
            expected.append({"openUrl", {attachment}});
        }
        if (attach) {
            expected.append({"openFile", {store::attachmentFilePath(folder_, attachment)}});
        }
        QCOMPARE(h_->services.calls(), expected);
    }

    void mainCellClickShowsTheIssueAndItsSubIssues_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("panelShown");
        QTest::addColumn<QStringList>("subIssues");
        QTest::addColumn<bool>("subisbtn");
        // The button that brings up the sub-issues is of use only when there are some and their
        // panel is hidden. The three rows take away one condition at a time from this first one.
        QTest::newRow("with sub-issues, panel hidden")
            << 0 << false << QStringList{"s1", "s2"} << true;
        QTest::newRow("with sub-issues, panel shown")
            << 0 << true << QStringList{"s1", "s2"} << false;
        QTest::newRow("without sub-issues, panel hidden") << 1 << false << QStringList{} << false;
    }

    void mainCellClickShowsTheIssueAndItsSubIssues() {
        QFETCH(int, row);
        QFETCH(bool, panelShown);
        QFETCH(QStringList, subIssues);
        QFETCH(bool, subisbtn);
        openStandard();
        h_->w.subpanel->setVisible(panelShown);
        // Row 2 is s3, whose attachment exists, so the sub buttons and detail lines are live
        // before the main click. The checks below then show that the click switched them off.
        h_->clickSubRow(2);
        QVERIFY(h_->w.sub_btn_attach->isEnabled());
        h_->clickMainRow(row);
        // Rows count from 0 and ids from 1, so row 1 is "m2" and its position reads "2 / 3".
        const QString id = QString("m%1").arg(row + 1);
        QCOMPARE(h_->lines(h_->w.main_disp),
                 QStringList({"Subject: Subject of " + id, "Details: Details of " + id}));
        QCOMPARE(h_->mainPosition()->text(), QString("%1 / 3").arg(row + 1));
        QVERIFY(h_->w.main_btn_edit->isEnabled());
        QVERIFY(h_->w.main_btn_delete->isEnabled());
        QCOMPARE(subIds(), subIssues);
        // The click filters the sub table by the issue's id, which is also how the grid comes to
        // list s1 and s2 for m1 and nothing for m2.
        QCOMPARE(h_->browser->subTable().Filter(), "ISSUEID='" + id.toStdString() + "'");
        QCOMPARE(h_->lines(h_->w.sub_disp), QStringList());
        for (QAbstractButton* b :
             {h_->w.sub_btn_edit, h_->w.sub_btn_delete, h_->w.sub_btn_attach, h_->w.sub_btn_link}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        QCOMPARE(h_->w.subisbtn->isEnabled(), subisbtn);
    }

    void detailLinesUseTheEditorsCaptions() {
        openStandard();
        // Four different words, so a caption used on the wrong line would be noticed.
        QLabel mainSubject("Betreff"), mainDetails("Einzelheiten"), subSubject("Sujet"),
            subDetails("D\u00e9tails");
        h_->browser->setDetailCaptions(&mainSubject, &mainDetails, &subSubject, &subDetails);
        h_->clickMainRow(0);
        // The click on m1 has narrowed the sub grid to s1 and s2, so row 1 is s2.
        h_->clickSubRow(1);
        QCOMPARE(h_->lines(h_->w.main_disp),
                 QStringList({"Betreff: Subject of m1", "Einzelheiten: Details of m1"}));
        QCOMPARE(h_->lines(h_->w.sub_disp),
                 QStringList(
                     {"Sujet: Sub subject s2", QString::fromUtf8("D\u00e9tails: Sub details s2")}));
    }

    void subCellClickShowsTheSubIssue() {
        openStandard();
        h_->browser->showAllSubIssues();
        // Row 2 exists only in the unfiltered list. Its sub-issue can be shown although its main
        // issue m9 is missing.
        h_->clickSubRow(2);
        QVERIFY(h_->w.sub_btn_edit->isEnabled());
        QVERIFY(h_->w.sub_btn_delete->isEnabled());
        QCOMPARE(h_->lines(h_->w.sub_disp),
                 QStringList({"Subject: Sub subject s3", "Details: Sub details s3"}));
        QCOMPARE(h_->subPosition()->text(), QString("3 / 3"));
        QVERIFY(h_->w.sub_btn_attach->isEnabled());
        QVERIFY(!h_->w.sub_btn_link->isEnabled());
    }

    void wheelStepsMoveTheRowAndTheRecordShown() {
        openStandard();
        h_->clickMainRow(0);
        // The browser turns the wheel into arrow keys for the whole application.
        h_->window.show();
        QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(h_->w.maingrid->viewport(), &down);
        QCOMPARE(h_->browser->mainTable().RecNo(), 2);
        QCOMPARE(h_->w.maingrid->currentIndex().row(), 1);
        QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(h_->w.maingrid->viewport(), &up);
        QCOMPARE(h_->browser->mainTable().RecNo(), 1);
        // A touchpad gesture's start carries no turn and moves nothing.
        QWheelEvent gestureStart(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(), Qt::NoButton,
                                 Qt::NoModifier, Qt::ScrollBegin, false);
        QApplication::sendEvent(h_->w.maingrid->viewport(), &gestureStart);
        QCOMPARE(h_->browser->mainTable().RecNo(), 1);
        // A wheel message without a turn and outside a gesture counts as down.
        QWheelEvent still(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(h_->w.maingrid->viewport(), &still);
        QCOMPARE(h_->browser->mainTable().RecNo(), 2);
        // The detail lines follow each step.
        QCOMPARE(h_->lines(h_->w.main_disp),
                 QStringList({"Subject: Subject of m2", "Details: Details of m2"}));
        QCOMPARE(h_->mainPosition()->text(), QString("2 / 3"));
    }

    // ---- context menus ------------------------------------------------------------

    void contextMenuFollowsTheStateOfItsTable_data() {
        QTest::addColumn<QString>("state");
        // One flag for each menu entry, in the same order as the actions listed in the test.
        QTest::addColumn<QList<bool>>("entries");  // Add Edit Delete Open Setup Export
        QTest::newRow("closed") << "closed"
                                << QList<bool>{false, false, false, false, false, false};
        // An open table without a current record still allows adding and setup. Edit, delete, open
        // and export need a record.
        QTest::newRow("filtered to nothing")
            << "empty" << QList<bool>{true, false, false, false, true, false};
        QTest::newRow("record with an existing attachment")
            << "attachment" << QList<bool>{true, true, true, true, true, true};
        // A link names no file, so the attachment entry is the one that stays off.
        QTest::newRow("record with a web link")
            << "link" << QList<bool>{true, true, true, false, true, true};
    }

    void contextMenuFollowsTheStateOfItsTable() {
        QFETCH(QString, state);
        QFETCH(QList<bool>, entries);
        if (state != "closed") {
            openStandard();
            // Switched off beforehand so that the check after the popup can prove that opening the
            // menu updates the main Edit button too.
            h_->w.main_btn_edit->setEnabled(false);
        }
        if (state == "empty") {
            h_->browser->applyMainFilter("PRODUCT='Nothing'");
        } else if (state == "link") {
            // Makes m2 the current record without a click, so the state seen below comes from the
            // popup code and not from the click handler.
            h_->w.maingrid->setCurrentIndex(h_->w.maingrid->model()->index(1, 0));
        } else if (state == "attachment") {
            h_->w.maingrid->setCurrentIndex(h_->w.maingrid->model()->index(0, 0));
        }
        h_->browser->mainPopupOpening();
        const QList<QAction*> actions{h_->w.Add1,        h_->w.Edit1,
                                      h_->w.Delete1,     h_->w.Openattachment1,
                                      h_->w.TableSetup1, h_->w.Export1};
        for (int i = 0; i < actions.size(); ++i) {
            QVERIFY2(actions[i]->isEnabled() == entries[i], qPrintable(actions[i]->text()));
        }
        // The toolbar button follows the menu's Edit entry. In the filtered state it stays off, as
        // there is no record to edit.
        QCOMPARE(h_->w.main_btn_edit->isEnabled(), entries[1]);
        // The sub menu of the same database: all sub-issues are listed and
        // the first is current; it leaves the sub buttons alone.
        h_->browser->subPopupOpening();
        QCOMPARE(h_->w.Edit2->isEnabled(), state != "closed");
        QVERIFY(!h_->w.sub_btn_edit->isEnabled());
    }

    void attachmentsAndLinksGoToTheDesktop() {
        openStandard();
        h_->w.maingrid->setCurrentIndex(h_->w.maingrid->model()->index(0, 0));
        h_->browser->openMainAttachment();
        h_->browser->openMainLink();  // a file name is no link: nothing
        h_->w.maingrid->setCurrentIndex(h_->w.maingrid->model()->index(1, 0));
        h_->browser->openMainLink();
        h_->browser->openMainAttachment();  // a link names no file: nothing
        QFile::remove(folder_ + "attachments/plan.txt");
        h_->w.maingrid->setCurrentIndex(h_->w.maingrid->model()->index(0, 0));
        h_->browser->openMainAttachment();  // gone since: nothing
        const QList<widgets::DesktopCall> expected{
            {"openFile", {folder_ + "attachments/plan.txt"}},
            {"openUrl", {"http://example.org/m2"}},
        };
        QList<widgets::DesktopCall> calls = h_->services.calls();
        calls.removeIf([](const widgets::DesktopCall& c) { return c.name == "openFileName"; });
        QCOMPARE(calls, expected);
    }

    void doubleClickRunsTheEditCommandOnACurrentRecord() {
        int mainEdits = 0;
        int subEdits = 0;
        h_->browser->setEditCommands([&] { ++mainEdits; }, [&] { ++subEdits; });
        // No database is open yet, so there is no current record and the command must not run.
        h_->browser->mainDoubleClick();
        QCOMPARE(mainEdits, 0);
        openStandard();
        // The double click depends on the current record and not on the button, so the edit still
        // runs with the button off.
        h_->w.main_btn_edit->setEnabled(false);
        h_->browser->mainDoubleClick();
        // Right after opening, the first sub-issue is current, although no row has been clicked.
        h_->browser->subDoubleClick();
        QCOMPARE(mainEdits, 1);
        QCOMPARE(subEdits, 1);
        h_->clickMainRow(1);  // no sub-issues: no current sub record
        h_->browser->subDoubleClick();
        QCOMPARE(subEdits, 1);
    }

    // ---- lower panel ----------------------------------------------------------------

    void hideUnhideFlipsThePanelAndRecordsIt() {
        QVERIFY(!h_->w.subpanel->isHidden());
        h_->browser->hideUnhideSubTable();
        QVERIFY(h_->w.subpanel->isHidden());
        // The default passed in is the opposite of the expected value, so a key that was never
        // written would fail the check. The second check below swaps the default for the same
        // reason.
        QCOMPARE(h_->settings.readBool("Position", "SubPanel", true), false);
        h_->browser->hideUnhideSubTable();
        QVERIFY(!h_->w.subpanel->isHidden());
        QCOMPARE(h_->settings.readBool("Position", "SubPanel", false), true);
    }

    void subIssuesButtonShowsThePanelAndDisablesItself() {
        openStandard();
        // The panel must be hidden before the click, or the button would not be enabled at all.
        h_->w.subpanel->setVisible(false);
        h_->clickMainRow(0);
        QVERIFY(h_->w.subisbtn->isEnabled());
        h_->browser->showSubIssues();
        QVERIFY(!h_->w.subpanel->isHidden());
        QVERIFY(!h_->w.subisbtn->isEnabled());
        QCOMPARE(h_->settings.readBool("Position", "SubPanel", false), true);
    }

    void allSubIssuesButtonDropsTheSubFilter() {
        openStandard();
        // m2 has no sub-issues, so the filter set by this click empties the grid and the command
        // has something to undo.
        h_->clickMainRow(1);
        QCOMPARE(subIds(), QStringList());
        h_->browser->showAllSubIssues();
        QCOMPARE(subIds(), QStringList({"s1", "s2", "s3"}));
        QVERIFY(!h_->browser->subTable().Filtered());
    }

    // ---- column filter ----------------------------------------------------------------

    void columnFilter() {
        // The statuses cover case variants (open, Open), a longer word with the same beginning
        // (Opened), a quote (Can't) and an empty value.
        writeMainTable(folder_ + "Maindb.dbf",
                       {mainIssue("m1", "Editor", "open"), mainIssue("m2", "Editor", "Closed"),
                        mainIssue("m3", "Viewer", "Open"), mainIssue("m4", "Editor", "Open"),
                        mainIssue("m5", "Viewer", "Can't"), mainIssue("m6", "Viewer", ""),
                        mainIssue("m7", "Editor", "Opened")});
        openVia(folder_ + "Maindb.dbf");
        h_->w.fieldlist->setCurrentText("STATUS");

        // Without a product: every issue's values, sorted without regard to case.
        h_->browser->columnChoice();
        // "open" and "Open" share one entry in the spelling met first, m1's, and the empty status
        // of m6 is left out. That leaves four values.
        QCOMPARE(h_->values(), QStringList({"Can't", "Closed", "open", "Opened"}));
        QVERIFY(!h_->browser->mainTable().Filtered());

        // Filter states: column only, then product and column.
        h_->w.filtervalue->setEditText("Open");
        h_->browser->filter();
        QCOMPARE(h_->browser->mainFilterText(), QString("STATUS='Open'"));
        // The equality is exact: m1 with "open" and m7 with "Opened" are both left out.
        QCOMPARE(mainIds(), QStringList({"m3", "m4"}));
        h_->w.filtervalue->setEditText("Can't");
        h_->browser->filter();
        QCOMPARE(mainIds(), QStringList({"m5"}));
        // A star at the end matches any continuation. "Open" and "Opened" fit, while m1's "open"
        // does not, because the beginning is compared with its case.
        h_->w.filtervalue->setEditText("Op*");
        h_->browser->filter();
        QCOMPARE(mainIds(), QStringList({"m3", "m4", "m7"}));

        // Choosing a product replaces the column filter instead of adding to it, so all four
        // Editor issues return.
        h_->selectProduct("Editor");
        QCOMPARE(mainIds(), QStringList({"m1", "m2", "m4", "m7"}));
        h_->browser->columnChoice();
        // "Can't" occurs only under Viewer and is gone: the values offered come from the chosen
        // product's issues.
        QCOMPARE(h_->values(), QStringList({"Closed", "open", "Opened"}));
        QCOMPARE(h_->browser->mainFilterText(), QString("PRODUCT='Editor'"));
        h_->w.filtervalue->setEditText("Open");
        h_->browser->filter();
        // With a product chosen, filter() joins both conditions. Of m1, m2, m4 and m7 only m4 has
        // exactly "Open".
        QCOMPARE(h_->browser->mainFilterText(), QString("PRODUCT='Editor' and STATUS='Open'"));
        QCOMPARE(mainIds(), QStringList({"m4"}));

        // An empty value changes nothing.
        h_->w.filtervalue->setEditText("");
        h_->browser->filter();
        QCOMPARE(h_->browser->mainFilterText(), QString("PRODUCT='Editor' and STATUS='Open'"));

        // Disable Filter: everything again, no product chosen, column kept.
        h_->browser->disableFilter();
        QVERIFY(!h_->browser->mainTable().Filtered());
        QCOMPARE(mainIds().size(), 7);
        QCOMPARE(h_->w.lb_projects->selectedItems().size(), 0);
        QCOMPARE(h_->products(), QStringList({"Editor", "Viewer"}));
        QCOMPARE(h_->w.fieldlist->currentText(), QString("STATUS"));
        // The value list is not rebuilt here. It still holds the Editor values, without "Can't",
        // until columnChoice() runs again.
        QCOMPARE(h_->values(), QStringList({"Closed", "open", "Opened"}));
    }

    void aColumnTheTableLacksFailsAndLeavesTheGridsLive() {
        openStandard();
        h_->w.fieldlist->addItem("NOSUCH");
        h_->w.fieldlist->setCurrentText("NOSUCH");
        QCOMPARE(failureOf([&] { h_->browser->columnChoice(); }),
                 std::string("EDatabaseError: maindb: Field 'NOSUCH' not found"));
        // The failed lookup must not leave the table's controls disabled, or the grids would stop
        // following the table.
        QVERIFY(!h_->browser->mainTable().ControlsDisabled());
        QCOMPARE(mainIds(), QStringList({"m1", "m2", "m3"}));
    }

    void aValueWithAQuoteFiltersOnExactlyThatValue() {
        // "Won" is the part of "Won't fix" before the quote. If the quote ended the value early,
        // m2 would be found instead of m1.
        writeMainTable(folder_ + "Maindb.dbf",
                       {mainIssue("m1", "P", "Won't fix"), mainIssue("m2", "P", "Won")});
        openVia(folder_ + "Maindb.dbf");
        h_->w.fieldlist->setCurrentText("STATUS");
        h_->w.filtervalue->setEditText("Won't fix");
        h_->browser->filter();
        QCOMPARE(mainIds(), QStringList({"m1"}));
        // Inside the filter text a quote is written twice, so that it stands for one character and
        // does not end the string.
        QCOMPARE(h_->browser->mainFilterText(), QString("STATUS='Won''t fix'"));
    }

    // ---- colours ----------------------------------------------------------------------

    void rowColoursFollowStatusAndReminder_data() {
        QTest::addColumn<QString>("colourText");  // under [Colors] for "S"; empty: no key
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("reminderInDays");  // from today; 999: none
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        const QColor white(Qt::white), black(Qt::black);
        QTest::newRow("navy") << "clNavy"
                              << "S" << 999 << true << rgb(0, 0, 128) << white;
        QTest::newRow("yellow") << "clYellow"
                                << "S" << 999 << true << rgb(255, 255, 0) << black;
        QTest::newRow("no key: silver") << ""
                                        << "S" << 999 << true << rgb(192, 192, 192) << black;
        // The digits after the dollar sign are blue, green and red, in that order: A1, A0, A0
        // gives red 160, green 160, blue 161. The row below raises all three to 161, and there the
        // text turns from white to black.
        QTest::newRow("grey level 160") << "$00A1A0A0"
                                        << "S" << 999 << true << rgb(160, 160, 161) << white;
        QTest::newRow("grey level 161") << "$00A1A1A1"
                                        << "S" << 999 << true << rgb(161, 161, 161) << black;
        QTest::newRow("unreadable colour text: silver")
            << "greenish"
            << "S" << 999 << true << rgb(192, 192, 192) << black;
        // A due reminder overrides the status colour, with white text on red. Today and earlier
        // days count as due, tomorrow does not.
        QTest::newRow("reminder today") << "clYellow"
                                        << "S" << 0 << true << rgb(255, 0, 0) << white;
        QTest::newRow("reminder passed") << "clYellow"
                                         << "S" << -3 << true << rgb(255, 0, 0) << white;
        QTest::newRow("reminder tomorrow") << "clYellow"
                                           << "S" << 1 << true << rgb(255, 255, 0) << black;
        QTest::newRow("no status") << "clYellow"
                                   << "" << 999 << false << QColor() << QColor();
        // A due reminder colours the row even when there is no status to look up.
        QTest::newRow("no status, reminder due") << ""
                                                 << "" << 0 << true << rgb(255, 0, 0) << white;
    }

    void rowColoursFollowStatusAndReminder() {
        QFETCH(QString, colourText);
        QFETCH(QString, status);
        QFETCH(int, reminderInDays);
        QFETCH(bool, coloured);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        // An empty text means that the key is not written at all, which is another case than a key
        // with unreadable text. Both end in silver.
        if (!colourText.isEmpty()) {
            h_->settings.writeString("Colors", "S", colourText);
        }
        // The day is fixed and handed to rowColours(), so the result does not depend on when the
        // test runs.
        const QDate today(2024, 1, 15);
        // 999 becomes a null date, which stands for an issue without a reminder.
        const QDate reminder = reminderInDays == 999 ? QDate() : today.addDays(reminderInDays);
        const auto colours =
            rowColours(status, reminder, today, h_->settings, QApplication::palette());
        QCOMPARE(colours.has_value(), coloured);
        // An uncoloured row has no colours to compare; its expected colours are just placeholders.
        if (colours) {
            QCOMPARE(colours->background, background);
            QCOMPARE(colours->text, text);
        }
    }

    void gridPaintsStatusColoursWithoutSelectionHighlight() {
        // The reminders of m3 and m4 lie on either side of the limit: with the 15th as the clock's
        // day, m3 is due and m4 is not.
        writeMainTable(folder_ + "Maindb.dbf",
                       {mainIssue("m1", "P", "Open"), mainIssue("m2", "P", ""),
                        mainIssue("m3", "P", "Open", "", "", "15/01/2024"),
                        mainIssue("m4", "P", "Open", "", "", "16/01/2024")});
        h_->settings.writeString("Colors", "Open", "clNavy");
        openVia(folder_ + "Maindb.dbf");
        h_->w.maingrid->setMinimumHeight(300);
        // The grid and the window are made tall so that all four rows are on screen; a row outside
        // the viewport would have no pixel to read.
        h_->window.resize(900, 1200);
        h_->window.show();
        // Grabs the viewport anew on each call, so later settings changes are seen. The pixel lies
        // three in from the cell's right edge and three below its top, to hit the background and
        // not the text.
        const auto pixelOf = [&](int row) {
            const QRect cell = h_->w.maingrid->visualRect(h_->w.maingrid->model()->index(row, 1));
            const QImage image = h_->w.maingrid->viewport()->grab().toImage();
            return QColor(image.pixel(cell.topLeft() + QPoint(cell.width() - 3, 3)));
        };
        // Makes the navy row the selected one, which is where a selection highlight would cover
        // the status colour.
        h_->w.maingrid->setCurrentIndex(h_->w.maingrid->model()->index(0, 1));
        QCOMPARE(pixelOf(0), rgb(0, 0, 128));  // selected, still navy
        QCOMPARE(pixelOf(2), rgb(255, 0, 0));  // reminder on the clock's day
        QCOMPARE(pixelOf(3), rgb(0, 0, 128));  // reminder tomorrow
        QCOMPARE(pixelOf(1), h_->w.maingrid->palette().color(QPalette::Base));
        // A colour changed in the settings file shows at the next repaint.
        h_->settings.writeString("Colors", "Open", "clYellow");
        QCOMPARE(pixelOf(0), rgb(255, 255, 0));
    }
};

QTEST_MAIN(IssueBrowserTest)
#include "issue_browser_qtest.moc"
