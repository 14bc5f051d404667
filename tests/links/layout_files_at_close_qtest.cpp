#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "links/column_layout_file.h"
#include "links/column_style.h"
#include "links/grid_columns.h"
#include "links/grid_setup.h"
#include "links/tsetdbgriddialog.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using quorvel::app::Tmainfrm;
using quorvel::session_testing::ProgramFolder;
namespace links = quorvel::links;

namespace {

QByteArray layoutText(const QStringList& fields, links::ColumnAlignment titleAlignment) {
    links::ColumnLayout layout;
    for (const QString& field : fields) {
        links::ColumnSetting setting = links::defaultColumnSetting(field);
        setting.titleAlignment = titleAlignment;
        setting.width = 90;
        layout << setting;
    }
    return links::layoutFileText(layout);
}

// A layout of the fewest keys a file may hold, which the program never
// writes so: a file holding it was not rewritten.
const QByteArray kShortLayout =
    "[Layout]\nFormat=1\nColumns=2\n[Column1]\nField=STATUS\n"
    "[Column2]\nField=SUBJECT\n";

QStringList fieldsOf(const links::ColumnLayout& layout) {
    QStringList fields;
    for (const links::ColumnSetting& setting : layout) {
        fields << setting.field;
    }
    return fields;
}

// Where the title row places the caption of a column.
Qt::Alignment shownTitleAlignment(const QTableView& grid, int logical) {
    const QVariant own = grid.model()->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole);
    const Qt::Alignment alignment =
        own.isValid() ? Qt::Alignment(own.toInt()) : grid.horizontalHeader()->defaultAlignment();
    return alignment & Qt::AlignHorizontal_Mask;
}

QList<Qt::Alignment> shownTitleAlignments(const QTableView& grid) {
    QList<Qt::Alignment> alignments;
    const QHeaderView* header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            alignments << shownTitleAlignment(grid, logical);
        }
    }
    return alignments;
}

// Widens the first shown column by dragging its right edge on the title row.
void dragFirstColumnWider(QTableView& grid, int by) {
    QHeaderView* header = grid.horizontalHeader();
    const int logical = header->logicalIndex(0);
    const QPoint edge(header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1,
                      header->height() / 2);
    QWidget* titles = header->viewport();
    QTest::mousePress(titles, Qt::LeftButton, {}, edge);
    QTest::mouseMove(titles, edge + QPoint(by / 2, 0));
    QTest::mouseMove(titles, edge + QPoint(by, 0));
    QTest::mouseRelease(titles, Qt::LeftButton, {}, edge + QPoint(by, 0));
}

}  // namespace

// Which layout files Close writes: only a grid whose columns are the user's
// own (loaded from a file, set up in Table Setup, resized by hand) has its
// file written, and a file passed over at the opening is left as it is.
class LayoutFilesAtCloseTest : public QObject {
    Q_OBJECT
  private slots:
    void closeWritesOnlyTheUsersOwnColumns_data();
    void closeWritesOnlyTheUsersOwnColumns();
    void subLayoutWaitsForItsTable();
    void titleAlignmentIsKeptAsShown_data();
    void titleAlignmentIsKeptAsShown();
    void tableSetupOkWithoutChangesKeepsTheLook();

  private:
    // The program's one translation core, which the start-up sequence uses.
    const quorvel::translation::TLangCore langCore_;
};

void LayoutFilesAtCloseTest::closeWritesOnlyTheUsersOwnColumns_data() {
    QTest::addColumn<QByteArray>("mainLayout");  // empty: no file
    QTest::addColumn<QString>("action");         // what the user does before Close
    QTest::addColumn<QString>("expected");       // "absent", "unchanged" or "written"
    QTest::addColumn<QStringList>("fields");     // the columns a written file holds

    const QStringList all = [] {
        QStringList names;
        for (const auto& field : quorvel::store::main_table::kFields) {
            names << QString::fromLatin1(field.name);
        }
        return names;
    }();
    const QByteArray lacking = "[Layout]\nFormat=1\nColumns=1\n[Column1]\nField=NOSUCH\n";
    const QByteArray broken = "TPF0\x01garbage";

    QTest::newRow("never set up") << QByteArray() << "nothing"
                                  << "absent" << QStringList();
    QTest::newRow("never set up, columns sized by the program") << QByteArray() << "program resize"
                                                                << "absent" << QStringList();
    QTest::newRow("loaded") << kShortLayout << "nothing"
                            << "written" << QStringList{"STATUS", "SUBJECT"};
    QTest::newRow("passed over: a field the table lacks") << lacking << "nothing"
                                                          << "unchanged" << QStringList();
    QTest::newRow("passed over: broken") << broken << "nothing"
                                         << "unchanged" << QStringList();
    QTest::newRow("passed over, then resized by hand") << lacking << "user resize"
                                                       << "unchanged" << QStringList();
    QTest::newRow("set up in Table Setup") << QByteArray() << "table setup"
                                           << "written" << QStringList{"SUBJECT", "STATUS"};
    QTest::newRow("passed over, then set up in Table Setup")
        << lacking << "table setup"
        << "written" << QStringList{"SUBJECT", "STATUS"};
    QTest::newRow("never set up, resized by hand") << QByteArray() << "user resize"
                                                   << "written" << all;
}

void LayoutFilesAtCloseTest::closeWritesOnlyTheUsersOwnColumns() {
    QFETCH(QByteArray, mainLayout);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    QFETCH(QStringList, fields);
    ProgramFolder folder;
    folder.createDatabase();
    if (!mainLayout.isEmpty()) {
        folder.write("maingrd.dat", mainLayout);
    }
    auto window = folder.start();
    QVERIFY(window->issueBrowser().mainTable().Active());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTableView& grid = *window->maingrid;
    const int firstWidth =
        grid.horizontalHeader()->sectionSize(grid.horizontalHeader()->logicalIndex(0));

    if (action == "user resize") {
        dragFirstColumnWider(grid, 40);
        QCOMPARE(grid.horizontalHeader()->sectionSize(grid.horizontalHeader()->logicalIndex(0)),
                 firstWidth + 40);
    } else if (action == "program resize") {
        grid.setColumnWidth(0, firstWidth + 40);
    } else if (action == "table setup") {
        window->gridSetup().setDialogRunner([](TSetDBGridDialog& dialog) {
            dialog.UnselectAll1->trigger();
            for (const char* field : {"SUBJECT", "STATUS"}) {
                dialog.lv_fields->findItems(field, Qt::MatchExactly)
                    .first()
                    ->setCheckState(Qt::Checked);
            }
            return true;
        });
        window->TableSetup1->trigger();
    }
    QVERIFY(window->close());
    QVERIFY(folder.services.callsNamed("showError").isEmpty());

    if (expected == "absent") {
        QVERIFY(!QFile::exists(folder.path("maingrd.dat")));
    } else if (expected == "unchanged") {
        QCOMPARE(folder.readBytes("maingrd.dat"), mainLayout);
    } else {
        const links::ColumnLayout saved = links::readLayoutFile(folder.path("maingrd.dat"));
        QCOMPARE(fieldsOf(saved), fields);
        if (action == "user resize") {
            QCOMPARE(saved.first().width, firstWidth + 40);
        }
    }
    // The sub grid was never set up.
    QVERIFY(!QFile::exists(folder.path("subgrd.dat")));
}

void LayoutFilesAtCloseTest::subLayoutWaitsForItsTable() {
    ProgramFolder folder;
    // A database without a sub-issue table in the program folder, and one
    // with it in another folder.
    quorvel::session_testing::createMainTable(folder.path("Maindb.dbf"),
                                              {{"m1", "Editor", "Open"}});
    folder.createDatabase("other");
    folder.write("subgrd.dat", kShortLayout);
    auto window = folder.start();
    QVERIFY(window->issueBrowser().mainTable().Active());
    QVERIFY(!window->issueBrowser().subTable().Active());
    QCoreApplication::processEvents();
    QCOMPARE(window->gridSetup().statusMessage(), QString());

    folder.services.queueOpenFileName(folder.path("other/Maindb.dbf"));
    window->btn_open->click();
    QVERIFY(window->issueBrowser().subTable().Active());
    QCoreApplication::processEvents();
    QCOMPARE(window->gridSetup().statusMessage(), QString());
    QCOMPARE(window->gridSetup().subColumns().currentLayout().size(), 2);
    QCOMPARE(fieldsOf(window->gridSetup().subColumns().currentLayout()),
             (QStringList{"STATUS", "SUBJECT"}));
    QVERIFY(window->close());
    // Loaded, so written again as the user left it.
    QCOMPARE(fieldsOf(links::readLayoutFile(folder.path("subgrd.dat"))),
             (QStringList{"STATUS", "SUBJECT"}));
}

void LayoutFilesAtCloseTest::titleAlignmentIsKeptAsShown_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("shown");
    QTest::newRow("left") << int(links::ColumnAlignment::Left) << int(Qt::AlignLeft);
    QTest::newRow("right") << int(links::ColumnAlignment::Right) << int(Qt::AlignRight);
    QTest::newRow("center") << int(links::ColumnAlignment::Center) << int(Qt::AlignHCenter);
}

void LayoutFilesAtCloseTest::titleAlignmentIsKeptAsShown() {
    QFETCH(int, alignment);
    QFETCH(int, shown);
    ProgramFolder folder;
    folder.createDatabase();
    const QByteArray file =
        layoutText({"SUBJECT", "STATUS"}, static_cast<links::ColumnAlignment>(alignment));
    folder.write("maingrd.dat", file);
    for (int start = 0; start < 2; ++start) {
        auto window = folder.start();
        QCOMPARE(shownTitleAlignments(*window->maingrid),
                 (QList<Qt::Alignment>{Qt::Alignment(shown), Qt::Alignment(shown)}));
        QVERIFY(window->close());
        QCOMPARE(folder.readBytes("maingrd.dat"), file);
    }
}

void LayoutFilesAtCloseTest::tableSetupOkWithoutChangesKeepsTheLook() {
    ProgramFolder folder;
    folder.createDatabase();
    QList<Qt::Alignment> before;
    {
        auto window = folder.start();
        before = shownTitleAlignments(*window->maingrid);
        QVERIFY(!before.isEmpty());
        window->gridSetup().setDialogRunner([](TSetDBGridDialog&) { return true; });
        window->TableSetup1->trigger();
        QCOMPARE(shownTitleAlignments(*window->maingrid), before);
        QVERIFY(window->close());
    }
    auto next = folder.start();
    QCOMPARE(shownTitleAlignments(*next->maingrid), before);
    const links::ColumnLayout saved = links::readLayoutFile(folder.path("maingrd.dat"));
    QCOMPARE(saved.size(), before.size());
    for (qsizetype i = 0; i < saved.size(); ++i) {
        QCOMPARE(links::qtAlignment(saved.at(i).titleAlignment) & Qt::AlignHorizontal_Mask,
                 before.at(i));
    }
}

QTEST_MAIN(LayoutFilesAtCloseTest)
#include "layout_files_at_close_qtest.moc"
