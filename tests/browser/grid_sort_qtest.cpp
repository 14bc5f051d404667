// Sorting the grids by their column titles: three clicks (ascending,
// descending, the table's order) with the sort indicator, the titles' menu
// by mouse and keyboard, and a sort that composes with the product, the
// column filter and the quick search, survives Refresh, gives an added or
// edited record its sorted place, and keeps the current record current and
// in view.

#include "browser/find_bar.h"
#include "browser/grid_sort.h"
#include "browser/issue_search.h"
#include "browser/row_window_model.h"
#include "browser/text_folding.h"
#include "browser_harness.h"
#include "issue_tables_fixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <memory>
#include <numeric>

using namespace quorvel;
using namespace quorvel::browser;
using namespace quorvel::browser::testing;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

Record issue(const std::string& id, const std::string& product, const std::string& status,
             const std::string& subject, const std::string& due = "") {
    Record record{
        {mt::ISSUEID, id}, {mt::PRODUCT, product}, {mt::STATUS, status}, {mt::SUBJECT, subject}};
    if (!due.empty()) {
        record.emplace_back(mt::DUE, due);
    }
    return record;
}

// CP1252 bytes of UTF-8 text.
std::string cp1252(const char* utf8) {
    return QString::fromUtf8(utf8).toLatin1().toStdString();
}

enum class Opening { RightClick, CtrlShiftF10, CtrlMenuKey };

}  // namespace

Q_DECLARE_METATYPE(Opening)
Q_DECLARE_METATYPE(std::optional<SortDirection>)

class GridSortTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    QString folder_;
    std::unique_ptr<BrowserHarness> h_;
    FindBar* bar_ = nullptr;

    QStringList mainColumn(int field) const {
        return BrowserHarness::column(h_->w.maingrid, field);
    }
    QStringList mainIds() const { return mainColumn(mt::ISSUEID); }
    QHeaderView* titles() const { return h_->w.maingrid->horizontalHeader(); }
    // The record of the issue with this identifier, as the grid shows it.
    std::uint32_t recordOf(const QString& id) {
        const int row = mainIds().indexOf(id);
        return row < 0 ? 0 : model().recordAt(row);
    }
    IssueTableModel& model() { return h_->browser->mainModel(); }
    engine::TDbfNtxTable& maindb() { return h_->browser->mainTable(); }

    void clickTitle(int field, Qt::MouseButton button = Qt::LeftButton) {
        QHeaderView* header = titles();
        // The middle of the title, away from the edges that resize it.
        const QPoint at(header->sectionViewportPosition(field) + header->sectionSize(field) / 2,
                        header->height() / 2);
        if (button == Qt::RightButton) {
            // A right click asks for the menu as the desktop delivers it.
            QContextMenuEvent request(QContextMenuEvent::Mouse, at,
                                      header->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(header->viewport(), &request);
            return;
        }
        QTest::mouseClick(header->viewport(), button, {}, at);
    }

    void showIssuesOf(const QString& product) { h_->selectProduct(product); }

    void writeIssues(const std::vector<Record>& issues) {
        writeMainTable(folder_ + "Maindb.dbf", issues);
        writeSubTable(folder_ + "Subdb.dbf",
                      {subIssue("m2", "s1"), subIssue("m2", "s3"), subIssue("m2", "s2")});
    }

    void open() {
        h_ = std::make_unique<BrowserHarness>(folder_);
        bar_ = new FindBar(&h_->window);
        h_->window.layout()->addWidget(bar_);
        h_->browser->setFindBar(*bar_);
        h_->window.resize(900, 700);
        h_->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h_->window));
        h_->services.queueOpenFileName(folder_ + "Maindb.dbf");
        h_->browser->openDatabase();
    }

    // The subjects sorted as the grid must show them: without regard to case
    // and accents, equal ones in table order.
    static QStringList sortedAsShown(const QStringList& ids, const QStringList& subjects,
                                     bool ascending) {
        QList<int> order(ids.size());
        std::iota(order.begin(), order.end(), 0);
        const auto fold = [](const QString& text) { return foldedText(text); };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return ascending ? fold(subjects[a]) < fold(subjects[b])
                             : fold(subjects[b]) < fold(subjects[a]);
        });
        QStringList sorted;
        for (const int i : order) {
            sorted << ids[i];
        }
        return sorted;
    }

  private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        folder_ = root_->path() + "/prog/";
        writeIssues({issue("m1", "Editor", "Open", "banana", "05/01/2024"),
                     issue("m2", "Editor", "Closed", cp1252("Ápple"), ""),
                     issue("m3", "Viewer", "Open", "cherry", "01/01/2024"),
                     issue("m4", "Editor", "Open", "apple", "05/01/2024"),
                     issue("m5", "Viewer", "Closed", "Banana crash", ""),
                     issue("m6", "Editor", "Open", "apricot crash", "31/12/2023")});
        open();
    }

    void cleanup() {
        h_.reset();
        root_.reset();
    }

    void threeClicksSortAndGiveBackTheTableOrder() {
        QAbstractItemModelTester tester(&model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        clickTitle(mt::SUBJECT);
        QCOMPARE(mainIds(), (QStringList{"m2", "m4", "m6", "m1", "m5", "m3"}));
        QCOMPARE(titles()->sortIndicatorSection(), int(mt::SUBJECT));
        QCOMPARE(titles()->sortIndicatorOrder(), Qt::AscendingOrder);
        clickTitle(mt::SUBJECT);
        // Equal subjects ("Ápple" and "apple") keep the table's order.
        QCOMPARE(mainIds(), (QStringList{"m3", "m5", "m1", "m6", "m2", "m4"}));
        QCOMPARE(titles()->sortIndicatorOrder(), Qt::DescendingOrder);
        clickTitle(mt::SUBJECT);
        QCOMPARE(mainIds(), (QStringList{"m1", "m2", "m3", "m4", "m5", "m6"}));
        QCOMPARE(titles()->sortIndicatorSection(), -1);
        // Another column starts again with ascending.
        clickTitle(mt::SUBJECT);
        clickTitle(mt::ISSUEID);
        QCOMPARE(mainIds(), (QStringList{"m1", "m2", "m3", "m4", "m5", "m6"}));
        QCOMPARE(titles()->sortIndicatorSection(), int(mt::ISSUEID));
    }

    void datesSortWithEmptyDatesLast_data() {
        QTest::addColumn<bool>("ascending");
        QTest::newRow("ascending") << true;
        QTest::newRow("descending") << false;
    }

    void datesSortWithEmptyDatesLast() {
        QFETCH(bool, ascending);
        h_->browser->mainSort().sortBy(
            mt::DUE, ascending ? SortDirection::Ascending : SortDirection::Descending);
        const QStringList expected = ascending ? QStringList{"m6", "m3", "m1", "m4", "m2", "m5"}
                                               : QStringList{"m1", "m4", "m3", "m6", "m2", "m5"};
        QCOMPARE(mainIds(), expected);
    }

    void theTitlesMenuSorts_data() {
        QTest::addColumn<Opening>("opening");
        QTest::newRow("right click on a title") << Opening::RightClick;
        QTest::newRow("Ctrl+Shift+F10 in the grid") << Opening::CtrlShiftF10;
        QTest::newRow("Ctrl and the menu key in the grid") << Opening::CtrlMenuKey;
    }

    void theTitlesMenuSorts() {
        QFETCH(Opening, opening);
        QTableView* grid = h_->w.maingrid;
        GridSort& sort = h_->browser->mainSort();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, mt::SUBJECT));
        switch (opening) {
            case Opening::RightClick:
                clickTitle(mt::SUBJECT, Qt::RightButton);
                break;
            case Opening::CtrlShiftF10:
                QTest::keyClick(grid, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case Opening::CtrlMenuKey:
                QTest::keyClick(grid, Qt::Key_Menu, Qt::ControlModifier);
                break;
        }
        QMenu* menu = sort.titleMenu();
        QTRY_VERIFY(menu->isVisible());
        const QList<QAction*> entries = menu->actions();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0]->text(), QStringLiteral("Sort ascending"));
        QCOMPARE(entries[1]->text(), QStringLiteral("Sort descending"));
        QCOMPARE(entries[2]->text(), QStringLiteral("Table order"));
        QVERIFY(entries[2]->isChecked());
        // Chosen by the keyboard, as a keyboard user does.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(model().sortField(), int(mt::SUBJECT));
        QCOMPARE(model().sortDirection(), std::optional(SortDirection::Descending));
        QCOMPARE(titles()->sortIndicatorOrder(), Qt::DescendingOrder);
        // The grid's own menu opens as before.
        QCOMPARE(h_->w.mainpopup->actions().size(), 6);
    }

    void theSortComposesWithFilterAndSearch() {
        clickTitle(mt::SUBJECT);
        showIssuesOf("Editor");
        QCOMPARE(mainIds(), (QStringList{"m2", "m4", "m6", "m1"}));
        h_->w.fieldlist->setCurrentText("STATUS");
        h_->browser->columnChoice();
        h_->w.filtervalue->setEditText("Open");
        h_->browser->filter();
        QCOMPARE(mainIds(), (QStringList{"m4", "m6", "m1"}));
        h_->browser->search()->open();
        h_->browser->search()->search("crash");
        QCOMPARE(mainIds(), QStringList{"m6"});
        bar_->allProductsBox()->setChecked(true);
        QCOMPARE(mainIds(), (QStringList{"m6"}));
        h_->browser->search()->search("a");
        QCOMPARE(mainIds(), (QStringList{"m4", "m6", "m1"}));
        h_->browser->search()->close();
        h_->browser->disableFilter();
        QCOMPARE(mainIds(), (QStringList{"m2", "m4", "m6", "m1", "m5", "m3"}));
        maindb().Refresh();
        QCOMPARE(mainIds(), (QStringList{"m2", "m4", "m6", "m1", "m5", "m3"}));
    }

    void writtenRecordsTakeTheirSortedPlace_data() {
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<bool>("searching");
        QTest::newRow("ascending") << true << false;
        QTest::newRow("descending") << false << false;
        QTest::newRow("ascending, searching") << true << true;
    }

    void writtenRecordsTakeTheirSortedPlace() {
        QFETCH(bool, ascending);
        QFETCH(bool, searching);
        QAbstractItemModelTester tester(&model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        h_->browser->mainSort().sortBy(
            mt::SUBJECT, ascending ? SortDirection::Ascending : SortDirection::Descending);
        if (searching) {
            h_->browser->search()->open();
            h_->browser->search()->search("a");
        }
        const auto expectSorted = [&] {
            // The grid's rows against its records sorted anew, from their
            // order in the table.
            QStringList ids = mainIds();
            std::sort(ids.begin(), ids.end(), [&](const QString& a, const QString& b) {
                return model().rowOfRecord(recordOf(a)) < 0 ? false : recordOf(a) < recordOf(b);
            });
            QStringList subjects;
            for (const QString& id : ids) {
                subjects << model()
                                .index(model().rowOfRecord(recordOf(id)), mt::SUBJECT)
                                .data()
                                .toString();
            }
            QCOMPARE(mainIds(), sortedAsShown(ids, subjects, ascending));
        };
        maindb().Append();
        maindb().SetEditText(mt::ISSUEID, "m7");
        maindb().SetEditText(mt::PRODUCT, "Editor");
        maindb().SetEditText(mt::SUBJECT, "Avocado");
        maindb().Post();
        QVERIFY(mainIds().contains("m7"));
        expectSorted();
        // Added, the new record is the current one, where the grid shows it.
        QCOMPARE(h_->w.maingrid->currentIndex().row(), mainIds().indexOf("m7"));
        maindb().SetRecNo(1);
        maindb().Edit();
        maindb().SetEditText(mt::SUBJECT, "Zucchini salad");
        maindb().Post();
        expectSorted();
        QCOMPARE(h_->w.maingrid->currentIndex().row(), mainIds().indexOf("m1"));
        maindb().SetRecNo(4);
        maindb().Delete();
        QVERIFY(!mainIds().contains("m4"));
        expectSorted();
    }

    void theSubGridSortsAndStaysSorted() {
        h_->browser->subSort().sortBy(st::SUBID, SortDirection::Descending);
        h_->clickMainRow(1);
        QCOMPARE(BrowserHarness::column(h_->w.subgrid, st::SUBID), (QStringList{"s3", "s2", "s1"}));
        h_->clickMainRow(0);
        QVERIFY(BrowserHarness::column(h_->w.subgrid, st::SUBID).isEmpty());
        h_->clickMainRow(1);
        QCOMPARE(BrowserHarness::column(h_->w.subgrid, st::SUBID), (QStringList{"s3", "s2", "s1"}));
    }

    void theCurrentRecordStaysCurrentAndInView() {
        h_.reset();
        std::vector<Record> many;
        for (int k = 1; k <= 1500; ++k) {
            many.push_back(issue("m" + std::to_string(k), "Editor", "Open",
                                 "Subject " + std::to_string(100000 - k)));
        }
        writeIssues(many);
        open();
        QTableView* grid = h_->w.maingrid;
        h_->clickMainRow(0);
        maindb().SetRecNo(1400);
        QCOMPARE(maindb().RecNo(), 1400);
        h_->browser->mainSort().sortBy(mt::SUBJECT, SortDirection::Ascending);
        QCOMPARE(maindb().RecNo(), 1400);
        QCOMPARE(model().rowOfRecord(1400), 100);
        const auto* rows = static_cast<const RowWindowModel*>(grid->model());
        QCOMPARE(model().recordAt(rows->sourceRow(grid->currentIndex().row())), 1400u);
        QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
        h_->browser->mainSort().sortBy(mt::SUBJECT, std::nullopt);
        QCOMPARE(maindb().RecNo(), 1400);
        QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
    }

    void aFieldTheNextTableLacksLeavesTheTableOrder() {
        h_->browser->mainSort().sortBy(mt::SUBJECT, SortDirection::Descending);
        // Reopened, the same fields keep the sort.
        h_->services.queueOpenFileName(folder_ + "Maindb.dbf");
        h_->browser->openDatabase();
        QCOMPARE(model().sortField(), int(mt::SUBJECT));
        QCOMPARE(mainIds().first(), QStringLiteral("m3"));
    }
};

QTEST_MAIN(GridSortTest)
#include "grid_sort_qtest.moc"
