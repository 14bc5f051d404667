#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_model.h"
#include "links/column_layout_file.h"
#include "links/grid_columns.h"
#include "links/grid_setup.h"
#include "links/tsetdbgriddialog.h"
#include "tests/session/session_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/shown_tool_tip.h"
#include "translation/tlangcore.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

using quorvel::app::Tmainfrm;
using quorvel::session_testing::ProgramFolder;
namespace links = quorvel::links;

namespace {

// The titles of the columns a grid shows, in the order shown.
QStringList shownTitles(const QTableView& grid) {
    const QHeaderView* header = grid.horizontalHeader();
    QStringList titles;
    for (int visual = 0; visual < header->count(); ++visual) {
        // The header knows a column by its logical index, which is the model's column, and by its
        // visual position on screen. Dragging changes the visual position alone, so the order
        // shown has to be read through logicalIndex.
        const int logical = header->logicalIndex(visual);
        // count() includes hidden sections, so columns that were unticked have to be skipped here.
        if (!header->isSectionHidden(logical)) {
            titles << grid.model()->headerData(logical, Qt::Horizontal).toString();
        }
    }
    return titles;
}

// The fields in table order, which is also what the main grid shows when no layout applies: the
// titles are then the plain field names.
QStringList mainFieldNames() {
    QStringList names;
    for (const auto& field : quorvel::store::main_table::kFields) {
        names << QString::fromLatin1(field.name);
    }
    return names;
}

QStringList subFieldNames() {
    QStringList names;
    for (const auto& field : quorvel::store::sub_table::kFields) {
        names << QString::fromLatin1(field.name);
    }
    return names;
}

void tick(TSetDBGridDialog& dialog, const QString& field, bool ticked = true) {
    const QList<QListWidgetItem*> items = dialog.lv_fields->findItems(field, Qt::MatchExactly);
    // A failed QCOMPARE returns from this helper but not from the test that called it. That is
    // enough to keep first() away from an empty list.
    QCOMPARE(items.size(), 1);
    items.first()->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// The runner of a dialog that shows only SUBJECT and STATUS and ends with OK.
bool keepSubjectAndStatus(TSetDBGridDialog& dialog) {
    // Starts from no ticked field, so the result does not depend on the columns the grid had
    // before.
    dialog.UnselectAll1->trigger();
    tick(dialog, "SUBJECT");
    tick(dialog, "STATUS");
    // Answers OK only if the dialog would let the user press it. Otherwise the run counts as
    // cancelled and the caller's check of the titles fails.
    return dialog.btn_ok->isEnabled();
}

QString layoutMessage(Tmainfrm& window) {
    return window.gridSetup().statusMessage();
}

// Looks a column up by its present title and finds hidden ones too. After a caption change the new
// caption has to be asked for: a STATUS column titled "State" is found as "State". The result is
// -1 if no title matches.
int logicalOf(const QTableView& grid, const QString& title) {
    for (int logical = 0; logical < grid.model()->columnCount(); ++logical) {
        if (grid.model()->headerData(logical, Qt::Horizontal).toString() == title) {
            return logical;
        }
    }
    return -1;
}

}  // namespace

// The slots share the translation core but no files, since each test builds its own ProgramFolder.
// A slot ending in _data supplies the rows for the test of the same name.
class GridSetupTest : public QObject {
    Q_OBJECT
  private slots:
    void twoColumnsStayAcrossOpenDatabase();
    void orderCaptionAndWidthComeBackAtTheNextStart();
    void cancelChangesNothing();
    void layoutsAreSavedWhenLeaving_data();
    void layoutsAreSavedWhenLeaving();
    void leavingWithoutADatabaseWritesNoLayout();
    void aLayoutFileThatCannotBeUsedIsPassedOver_data();
    void aLayoutFileThatCannotBeUsedIsPassedOver();
    void aRefusedSaveIsReportedAndTheGridKeepsItsColumns();

  private:
    // The program's one translation core, which the start-up sequence uses.
    const quorvel::translation::TLangCore langCore_;
};

void GridSetupTest::twoColumnsStayAcrossOpenDatabase() {
    ProgramFolder folder;
    folder.createDatabase();
    // Written before the start so that the colours checked at the end are known: clNavy is (0, 0,
    // 128) and clYellow is (255, 255, 0).
    folder.write("Quorvel.ini", "[Colors]\nOpen=clNavy\nClosed=clYellow\n");
    auto window = folder.start();
    QVERIFY(window->issueBrowser().mainTable().Active());
    QCOMPARE(shownTitles(*window->maingrid), mainFieldNames());
    window->gridSetup().setDialogRunner(keepSubjectAndStatus);

    window->TableSetup1->trigger();
    QCOMPARE(shownTitles(*window->maingrid), QStringList({"SUBJECT", "STATUS"}));
    // Accepting the dialog saves the layout of the grid it was opened for. The other grid keeps
    // its columns and gets no file.
    QVERIFY(QFile::exists(folder.path("maingrd.dat")));
    QVERIFY(!QFile::exists(folder.path("subgrd.dat")));
    QCOMPARE(shownTitles(*window->subgrid), subFieldNames());

    // The queued name answers the file dialog that the button brings up. Opening the same database
    // again must apply the saved layout and not fall back to the full set of fields.
    folder.services.queueOpenFileName(folder.path("Maindb.dbf"));
    window->btn_open->click();
    QCOMPARE(shownTitles(*window->maingrid), QStringList({"SUBJECT", "STATUS"}));
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    QTRY_COMPARE(layoutMessage(*window), QString());

    // The rows keep their status colours in the two columns.
    window->show();
    // The picture below needs a window that has been laid out and painted.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QTableView& grid = *window->maingrid;
    const QImage shot = grid.viewport()->grab().toImage();
    for (const auto& [row, colour] : {std::pair{0, QColor(0, 0, 128)}, {1, QColor(255, 255, 0)}}) {
        const QRect cell = grid.visualRect(grid.model()->index(row, logicalOf(grid, "SUBJECT")));
        // A hidden or scrolled-out cell has an empty rectangle, and the pixel read below would
        // then prove nothing.
        QVERIFY(!cell.isEmpty());
        const QPoint inside =
            cell.topLeft() + QPoint(cell.width() - 3, 2) * shot.devicePixelRatio();
        QCOMPARE(shot.pixelColor(inside), colour);
    }
}

void GridSetupTest::orderCaptionAndWidthComeBackAtTheNextStart() {
    ProgramFolder folder;
    folder.createDatabase();
    {
        // The inner block destroys this window before the next start, so the second window can
        // learn the layout from the folder alone.
        auto window = folder.start();
        // The dialog counts widths in characters and the header in pixels. A width of 12 must
        // therefore become 12 times this value.
        const int characterWidth = window->gridSetup().subColumns().characterWidth();
        window->gridSetup().setDialogRunner([](TSetDBGridDialog& dialog) {
            dialog.UnselectAll1->trigger();
            tick(dialog, "SUBJECT");
            tick(dialog, "STATUS");
            // STATUS dragged above SUBJECT.
            const QStringList listed = dialog.listedFields();
            // Both rows are taken from the list as it was before the move, and the moved row lands
            // directly in front of SUBJECT.
            dialog.lv_fields->model()->moveRow({}, listed.indexOf("STATUS"), {},
                                               listed.indexOf("SUBJECT"));
            // The list is read again because the move changed the row numbers. The caption and
            // width editors act on the current row, so STATUS has to be selected before they are
            // used.
            dialog.lv_fields->setCurrentRow(dialog.listedFields().indexOf("STATUS"));
            // Without this the typed text would be added to the caption already there.
            dialog.ed_caption->clear();
            QTest::keyClicks(dialog.ed_caption, "State");
            dialog.se_width->setValue(12);
            return true;
        });
        window->TableSetup2->trigger();
        QCOMPARE(shownTitles(*window->subgrid), QStringList({"State", "SUBJECT"}));
        const int status = logicalOf(*window->subgrid, "State");
        QCOMPARE(window->subgrid->horizontalHeader()->sectionSize(status), 12 * characterWidth);
        window->close();
    }
    auto next = folder.start();
    QCOMPARE(shownTitles(*next->subgrid), QStringList({"State", "SUBJECT"}));
    // The character width is asked of the new window, so the check does not rely on both windows
    // measuring the font alike.
    QCOMPARE(next->subgrid->horizontalHeader()->sectionSize(logicalOf(*next->subgrid, "State")),
             12 * next->gridSetup().subColumns().characterWidth());
    // The main grid was not set up, so it must come back with its full set of columns.
    QCOMPARE(shownTitles(*next->maingrid), mainFieldNames());
}

void GridSetupTest::cancelChangesNothing() {
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    // Shows that the runner was really called. Without it the test would also pass if the menu
    // item did nothing.
    bool shown = false;
    window->gridSetup().setDialogRunner([&](TSetDBGridDialog& dialog) {
        shown = true;
        // The dialog is changed just as for OK, so the returned false is the sole reason for the
        // grid to stay as it was.
        keepSubjectAndStatus(dialog);
        return false;
    });
    window->TableSetup1->trigger();
    QVERIFY(shown);
    QCOMPARE(shownTitles(*window->maingrid), mainFieldNames());
    QVERIFY(!QFile::exists(folder.path("maingrd.dat")));
}

void GridSetupTest::layoutsAreSavedWhenLeaving_data() {
    QTest::addColumn<bool>("exit");
    QTest::newRow("close") << false;
    QTest::newRow("exit") << true;
}

void GridSetupTest::layoutsAreSavedWhenLeaving() {
    QFETCH(bool, exit);
    ProgramFolder folder;
    folder.createDatabase();
    // The main grid's columns come from its layout file: they are the user's.
    {
        links::ColumnLayout all;
        for (const QString& field : mainFieldNames()) {
            all << links::defaultColumnSetting(field);
        }
        links::writeLayoutFile(folder.path("maingrd.dat"), all);
    }
    {
        auto window = folder.start();
        QHeaderView* header = window->maingrid->horizontalHeader();
        header->resizeSection(logicalOf(*window->maingrid, "SUBJECT"), 222);
        // Dragged by its title to the front.
        header->moveSection(header->visualIndex(logicalOf(*window->maingrid, "STATUS")), 0);
        if (exit) {
            window->btn_exit->click();
        } else {
            QVERIFY(window->close());
        }
        QVERIFY(folder.services.callsNamed("showError").isEmpty());
    }
    QVERIFY(QFile::exists(folder.path("maingrd.dat")));
    // The sub grid shows the default columns: nothing of them is worth a file.
    QVERIFY(!QFile::exists(folder.path("subgrd.dat")));
    auto next = folder.start();
    QStringList expected = mainFieldNames();
    expected.move(expected.indexOf("STATUS"), 0);
    QCOMPARE(shownTitles(*next->maingrid), expected);
    QCOMPARE(next->maingrid->horizontalHeader()->sectionSize(logicalOf(*next->maingrid, "SUBJECT")),
             222);
    QCOMPARE(shownTitles(*next->subgrid), subFieldNames());
}

// No database is created in the folder, so the table stays inactive and there are no columns worth
// saving. Writing a layout here could replace a good one.
void GridSetupTest::leavingWithoutADatabaseWritesNoLayout() {
    ProgramFolder folder;
    auto window = folder.start();
    QVERIFY(!window->issueBrowser().mainTable().Active());
    QVERIFY(window->close());
    QVERIFY(!QFile::exists(folder.path("maingrd.dat")));
    QVERIFY(!QFile::exists(folder.path("subgrd.dat")));
}

void GridSetupTest::aLayoutFileThatCannotBeUsedIsPassedOver_data() {
    QTest::addColumn<QByteArray>("mainLayout");  // empty: no file
    QTest::addColumn<QByteArray>("subLayout");
    QTest::addColumn<QStringList>("reasons");
    const QByteArray lacking =
        "[Layout]\nFormat=1\nColumns=2\n[Column1]\nField=SUBJECT\n"
        "[Column2]\nField=NOSUCH\n";
    QTest::newRow("broken main layout")
        << QByteArray("TPF0\x01garbage") << QByteArray()
        << QStringList{"maingrd.dat: line 1: neither a section, a key nor a comment"};
    QTest::newRow("sub layout naming a field the table lacks")
        << QByteArray() << lacking << QStringList{"subgrd.dat: Subdb.dbf has no field NOSUCH"};
    QTest::newRow("main layout naming an empty field")
        << QByteArray("[Layout]\nFormat=1\nColumns=1\n[Column1]\nField=\n") << QByteArray()
        << QStringList{"maingrd.dat: line 4: [Column1] names no field"};
    QTest::newRow("main layout naming a field the table lacks")
        << QByteArray("[Layout]\nFormat=1\nColumns=1\n[Column1]\nField=NOSUCH\n") << QByteArray()
        << QStringList{"maingrd.dat: Maindb.dbf has no field NOSUCH"};
    QTest::newRow("a field named like markup, told as written")
        << QByteArray("[Layout]\nFormat=1\nColumns=1\n[Column1]\nField=<b>x</b>\n") << QByteArray()
        << QStringList{"maingrd.dat: Maindb.dbf has no field <b>x</b>"};
    QTest::newRow("both") << QByteArray("[Layout]\nFormat=1\nColumns=1\n[Column1]\nWidth=4\n")
                          << lacking
                          << QStringList{"maingrd.dat: line 4: [Column1] names no field",
                                         "subgrd.dat: Subdb.dbf has no field NOSUCH"};
}

void GridSetupTest::aLayoutFileThatCannotBeUsedIsPassedOver() {
    QFETCH(QByteArray, mainLayout);
    QFETCH(QByteArray, subLayout);
    QFETCH(QStringList, reasons);
    ProgramFolder folder;
    folder.createDatabase();
    if (!mainLayout.isEmpty()) {
        folder.write("maingrd.dat", mainLayout);
    }
    if (!subLayout.isEmpty()) {
        folder.write("subgrd.dat", subLayout);
    }
    auto window = folder.start();
    QCOMPARE(shownTitles(*window->maingrid), mainFieldNames());
    QCOMPARE(shownTitles(*window->subgrid), subFieldNames());
    const QString expected = links::passedOverMessage(reasons);
    QTRY_COMPARE(layoutMessage(*window), expected);
    auto* label = window->sb_panel->findChild<QLabel*>("sb_layoutmessage");
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), expected);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(quorvel::test::shownToolTipText(label->toolTip()), expected);
    QVERIFY(!label->isHidden());
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    QVERIFY(folder.services.callsNamed("showInformation").isEmpty());

    // The next opening says it again, once.
    folder.services.queueOpenFileName(folder.path("Maindb.dbf"));
    window->btn_open->click();
    QCoreApplication::processEvents();
    QCOMPARE(layoutMessage(*window), expected);

    // Once the files can be used, the message goes.
    QFile::remove(folder.path("subgrd.dat"));
    folder.write("maingrd.dat", "[Layout]\nFormat=1\nColumns=1\n[Column1]\nField=status\n");
    folder.services.queueOpenFileName(folder.path("Maindb.dbf"));
    window->btn_open->click();
    QCOMPARE(shownTitles(*window->maingrid), QStringList{"STATUS"});
    QTRY_COMPARE(layoutMessage(*window), QString());
    QVERIFY(label->isHidden());
}

void GridSetupTest::aRefusedSaveIsReportedAndTheGridKeepsItsColumns() {
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    window->gridSetup().setDialogRunner(keepSubjectAndStatus);
    {
        // A full disk.
        const quorvel::test::FileSizeLimit full(1);
        // The size limit holds for this block alone, so the save meets it while the checks
        // afterwards run without it.
        window->TableSetup1->trigger();
    }
    // The choice stays in the grid although it could not be saved, and the next check demands that
    // no partly written file is left behind.
    QCOMPARE(shownTitles(*window->maingrid), QStringList({"SUBJECT", "STATUS"}));
    QVERIFY(!QFile::exists(folder.path("maingrd.dat")));
    const auto errors = folder.services.callsNamed("showError");
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().arguments.last(),
             "Exception: Unable to write to " + folder.path("maingrd.dat"));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(GridSetupTest)
#include "grid_setup_qtest.moc"
