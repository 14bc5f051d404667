#include "browser/grid_row_window.h"
#include "browser/issue_grid.h"
#include "browser/row_window_model.h"
#include "tests/support/accessibility_switch.h"

#include <QAccessible>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace quorvel::browser;

namespace {

constexpr int kRows = 3000;
constexpr int kColumns = 3;

QString cellText(int row, int column) {
    return QStringLiteral("cell %1:%2").arg(row).arg(column);
}

// Rows whose cells read "cell <row>:<column>", titled "r<row>", in columns
// titled A, B and C.
std::unique_ptr<QStandardItemModel> numberedRows(int rows) {
    auto model = std::make_unique<QStandardItemModel>(rows, kColumns);
    model->setHorizontalHeaderLabels({"A", "B", "C"});
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            model->setItem(row, column, new QStandardItem(cellText(row, column)));
        }
        model->setVerticalHeaderItem(row, new QStandardItem(QStringLiteral("r%1").arg(row)));
    }
    return model;
}

// Adds rows in one go, their first cells reading "new <row>".
void addRows(QStandardItemModel& model, int first, int count) {
    QList<QStandardItem*> firstCells;
    for (int row = first; row < first + count; ++row) {
        firstCells.append(new QStandardItem(QStringLiteral("new %1").arg(row)));
    }
    model.invisibleRootItem()->insertRows(first, firstCells);
}

// What one accessibility event told, read while it was delivered.
struct Told {
    QAccessible::Event type;
    QObject* object;
    int change = -1;  // of a table model change: its kind and rows
    int first = -1;
    int last = -1;
    int cellRow = -1;  // of an event on a cell: the cell's row and column
    int cellColumn = -1;
};

std::vector<Told>& told() {
    static std::vector<Told> events;
    return events;
}

void record(QAccessibleEvent* event) {
    Told what{event->type(), event->object()};
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        what.change = change->modelChangeType();
        what.first = change->firstRow();
        what.last = change->lastRow();
    } else if (event->child() >= 0) {
        QAccessibleInterface* cell = event->accessibleInterface();
        if (cell != nullptr && cell->tableCellInterface() != nullptr) {
            what.cellRow = cell->tableCellInterface()->rowIndex();
            what.cellColumn = cell->tableCellInterface()->columnIndex();
        }
    }
    told().push_back(what);
}

// The rows of the cells that events of one type told of, for one object.
QList<int> cellRowsTold(QAccessible::Event type, const QObject* object) {
    QList<int> rows;
    for (const Told& what : told()) {
        if (what.type == type && what.object == object && what.cellRow >= 0) {
            rows.append(what.cellRow);
        }
    }
    return rows;
}

// The table model changes told for one object, all but new contents.
std::vector<Told> rowChangesTold(const QObject* object) {
    std::vector<Told> changes;
    for (const Told& what : told()) {
        if (what.type == QAccessible::TableModelChanged && what.object == object &&
            what.change != QAccessibleTableModelChangeEvent::DataChanged) {
            changes.push_back(what);
        }
    }
    return changes;
}

// An issue grid of numbered rows, shown through a row window of the
// program's size, about ten rows on screen; `held` follows its current row.
class Grid {
  public:
    explicit Grid(int rows)
        : source(numberedRows(rows)), window(view, *source, [this] { return held; }) {
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(20);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.resize(400, 260);
        QObject::connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, &view,
                         [this](const QModelIndex& current) {
                             if (current.isValid()) {
                                 held = window.model().sourceRow(current.row());
                             }
                         });
    }

    QAccessibleInterface* accessible() { return QAccessible::queryAccessibleInterface(&view); }
    QAccessibleTableInterface* table() { return accessible()->tableInterface(); }
    bool onScreen(int row) const {
        return window.topRow() <= row && row < window.topRow() + window.rowsOnScreen();
    }

    std::unique_ptr<QStandardItemModel> source;
    IssueGrid view;
    int held = -1;
    GridRowWindow window;
};

// A way of moving the current cell, and the rows it passes, in order.
struct Move {
    const char* name;
    std::function<void(Grid&)> act;
    QList<int> rows;
    int column;
};

const std::vector<Move>& moves() {
    static const std::vector<Move> all = {
        {"Ctrl+End to the last row",
         [](Grid& grid) { QTest::keyClick(&grid.view, Qt::Key_End, Qt::ControlModifier); },
         {2999},
         2},
        {"Ctrl+End, then up twice",
         [](Grid& grid) {
             QTest::keyClick(&grid.view, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(&grid.view, Qt::Key_Up);
             QTest::keyClick(&grid.view, Qt::Key_Up);
         },
         {2999, 2998, 2997},
         2},
        {"a far cell's focus action",
         [](Grid& grid) {
             grid.table()->cellAt(2000, 1)->actionInterface()->doAction(
                 QAccessibleActionInterface::setFocusAction());
         },
         {2000},
         1},
        {"the program's current row far down",
         [](Grid& grid) {
             grid.window.reveal(1500);
             grid.view.setCurrentIndex(
                 grid.window.model().index(grid.window.model().windowRow(1500), 0));
         },
         {1500},
         0},
    };
    return all;
}

// A change of the source's rows, and how the grid must tell of it.
struct RowChange {
    const char* name;
    int rows;
    std::function<void(Grid&)> change;
    QAccessibleTableModelChangeEvent::ModelChangeType told;
    int first;
    int last;
};

const std::vector<RowChange>& rowChanges() {
    using Change = QAccessibleTableModelChangeEvent;
    static const std::vector<RowChange> all = {
        {"added below the window", kRows, [](Grid& grid) { addRows(*grid.source, 2990, 2); },
         Change::RowsInserted, 2990, 2991},
        {"removed above a far window", kRows,
         [](Grid& grid) {
             grid.window.reveal(2500);
             grid.source->removeRows(5, 3);
         },
         Change::RowsRemoved, 5, 7},
        {"added inside a far window", kRows,
         [](Grid& grid) {
             grid.window.reveal(2500);
             addRows(*grid.source, 2600, 1);
         },
         Change::RowsInserted, 2600, 2600},
        {"added to rows that fit the window", 100, [](Grid& grid) { addRows(*grid.source, 50, 2); },
         Change::RowsInserted, 50, 51},
        {"removed from rows that fit the window", 100,
         [](Grid& grid) { grid.source->removeRows(0, 1); }, Change::RowsRemoved, 0, 0},
        {"added past the window's size", 1020, [](Grid& grid) { addRows(*grid.source, 1000, 30); },
         Change::RowsInserted, 1000, 1029},
        {"removed down to the window's size", 1030,
         [](Grid& grid) { grid.source->removeRows(0, 10); }, Change::RowsRemoved, 0, 9},
    };
    return all;
}

}  // namespace

class IssueGridAccessibleTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<quorvel::test::AccessibilitySwitch> accessibility_;
    QAccessible::UpdateHandler previousHandler_ = nullptr;

  private slots:
    void initTestCase() {
        accessibility_ = std::make_unique<quorvel::test::AccessibilitySwitch>();
        previousHandler_ = QAccessible::installUpdateHandler(record);
    }

    void cleanupTestCase() {
        QAccessible::installUpdateHandler(previousHandler_);
        accessibility_.reset();
    }

    void init() { told().clear(); }

    void everyRowIsCountedAndReadWithItsTitles_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("first row") << 0 << 0;
        QTest::newRow("last row of the first window") << 1023 << 1;
        QTest::newRow("first row past it") << 1024 << 2;
        QTest::newRow("far down") << 2000 << 0;
        QTest::newRow("last row") << 2999 << 2;
    }

    void everyRowIsCountedAndReadWithItsTitles() {
        QFETCH(int, row);
        QFETCH(int, column);
        Grid grid(kRows);
        grid.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
        QVERIFY(grid.window.model().windowed());
        QCOMPARE(grid.view.model()->rowCount(), RowWindowModel::kDefaultCapacity);
        const int top = grid.window.topRow();

        QAccessibleInterface* accessible = grid.accessible();
        QVERIFY(accessible != nullptr);
        QAccessibleTableInterface* table = accessible->tableInterface();
        QVERIFY(table != nullptr);
        QCOMPARE(table->rowCount(), kRows);
        QCOMPARE(table->columnCount(), kColumns);
        QCOMPARE(accessible->childCount(), (kRows + 1) * (kColumns + 1));

        QAccessibleInterface* cell = table->cellAt(row, column);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->text(QAccessible::Name), cellText(row, column));
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->parent(), accessible);
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        QVERIFY(place != nullptr);
        QCOMPARE(place->rowIndex(), row);
        QCOMPARE(place->columnIndex(), column);
        QCOMPARE(place->table(), accessible);
        QCOMPARE(accessible->child(accessible->indexOfChild(cell)), cell);
        QCOMPARE(table->cellAt(row, column), cell);

        const QString columnTitle(QChar(u'A' + column));
        const QString rowTitle = QStringLiteral("r%1").arg(row);
        QCOMPARE(place->columnHeaderCells().size(), 1);
        QCOMPARE(place->columnHeaderCells().front()->text(QAccessible::Name), columnTitle);
        QCOMPARE(place->columnHeaderCells().front()->role(), QAccessible::ColumnHeader);
        QCOMPARE(place->rowHeaderCells().size(), 1);
        QCOMPARE(place->rowHeaderCells().front()->text(QAccessible::Name), rowTitle);
        QCOMPARE(place->rowHeaderCells().front()->role(), QAccessible::RowHeader);
        QCOMPARE(table->columnDescription(column), columnTitle);
        QCOMPARE(table->rowDescription(row), rowTitle);

        // Reading a row does not scroll the grid to it.
        QCOMPARE(grid.window.topRow(), top);
        QCOMPARE(cell->state().offscreen, !grid.onScreen(row));
        QVERIFY(table->cellAt(kRows, 0) == nullptr);
        QVERIFY(table->cellAt(0, kColumns) == nullptr);
        QVERIFY(table->cellAt(-1, 0) == nullptr);
    }

    void theCurrentCellIsToldByItsRowInTheWholeTable_data() {
        QTest::addColumn<int>("move");
        for (std::size_t i = 0; i < moves().size(); ++i) {
            QTest::newRow(moves()[i].name) << static_cast<int>(i);
        }
    }

    void theCurrentCellIsToldByItsRowInTheWholeTable() {
        QFETCH(int, move);
        const Move& how = moves()[static_cast<std::size_t>(move)];
        Grid grid(kRows);
        grid.view.show();
        grid.view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid.view));
        grid.view.setFocus();
        grid.view.setCurrentIndex(grid.window.model().index(0, 0));
        told().clear();

        how.act(grid);
        QCoreApplication::processEvents();
        const int row = how.rows.back();
        QCOMPARE(grid.held, row);

        QAccessibleInterface* current = grid.accessible()->focusChild();
        QVERIFY(current != nullptr);
        QCOMPARE(current->tableCellInterface()->rowIndex(), row);
        QCOMPARE(current->tableCellInterface()->columnIndex(), how.column);
        QVERIFY(current->state().focused);
        // Each row the current cell went through was told once, by its row
        // in the whole table, and no other.
        QCOMPARE(cellRowsTold(QAccessible::Focus, &grid.view), how.rows);
        QCOMPARE(cellRowsTold(QAccessible::SelectionAdd, &grid.view), how.rows);
    }

    void aSelectedRowIsToldByItsRowInTheWholeTable_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("on screen") << 3;
        QTest::newRow("far down") << 2500;
        QTest::newRow("last") << 2999;
    }

    void aSelectedRowIsToldByItsRowInTheWholeTable() {
        QFETCH(int, row);
        Grid grid(kRows);
        grid.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
        QAccessibleTableInterface* table = grid.table();
        const int other = row == 3 ? 4 : 3;

        QVERIFY(table->selectRow(row));
        QCOMPARE(table->selectedRows(), QList<int>{row});
        QCOMPARE(table->selectedRowCount(), 1);
        QVERIFY(table->isRowSelected(row));
        QVERIFY(!table->isRowSelected(other));
        QCOMPARE(table->selectedColumnCount(), 0);
        QCOMPARE(table->selectedCellCount(), kColumns);
        for (QAccessibleInterface* cell : table->selectedCells()) {
            QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
        }
        QVERIFY(table->cellAt(row, 1)->state().selected);
        QVERIFY(table->cellAt(row, 1)->tableCellInterface()->isSelected());
        QVERIFY(!table->cellAt(other, 1)->state().selected);
        // The row became the grid's current row, on screen.
        QCOMPARE(grid.held, row);
        QVERIFY(grid.onScreen(row));
        QCOMPARE(cellRowsTold(QAccessible::SelectionAdd, &grid.view), QList<int>{row});

        QVERIFY(table->unselectRow(row));
        QVERIFY(!table->isRowSelected(row));
        QCOMPARE(table->selectedRowCount(), 0);
        QCOMPARE(cellRowsTold(QAccessible::SelectionRemove, &grid.view), QList<int>{row});
    }

    void addedAndRemovedRowsAreToldByTheirRowsInTheWholeTable_data() {
        QTest::addColumn<int>("change");
        for (std::size_t i = 0; i < rowChanges().size(); ++i) {
            QTest::newRow(rowChanges()[i].name) << static_cast<int>(i);
        }
    }

    void addedAndRemovedRowsAreToldByTheirRowsInTheWholeTable() {
        QFETCH(int, change);
        const RowChange& how = rowChanges()[static_cast<std::size_t>(change)];
        Grid grid(how.rows);
        grid.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
        QAccessibleTableInterface* table = grid.table();
        // A cell made before the change stands for a row that moves.
        QVERIFY(table->cellAt(how.first, 0) != nullptr);
        told().clear();

        how.change(grid);
        const std::vector<Told> changes = rowChangesTold(&grid.view);
        QCOMPARE(changes.size(), std::size_t{1});
        QCOMPARE(changes.front().change, how.told);
        QCOMPARE(changes.front().first, how.first);
        QCOMPARE(changes.front().last, how.last);

        QCOMPARE(table->rowCount(), grid.source->rowCount());
        QCOMPARE(table->cellAt(how.first, 0)->text(QAccessible::Name),
                 grid.source->index(how.first, 0).data().toString());
    }

    void aMoveOfTheWindowIsNoChangeOfRows() {
        Grid grid(kRows);
        grid.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
        QAccessibleTableInterface* table = grid.table();
        QAccessibleInterface* last = table->cellAt(2999, 0);
        told().clear();

        grid.window.reveal(2500);
        QVERIFY(grid.window.model().start() > 0);
        QVERIFY(rowChangesTold(&grid.view).empty());
        // The rows now at hand may read anew, told in the whole table's rows.
        bool toldRowsAtHand = false;
        for (const Told& what : told()) {
            if (what.object == &grid.view && what.type == QAccessible::TableModelChanged) {
                toldRowsAtHand =
                    what.first == grid.window.model().start() &&
                    what.last == grid.window.model().start() + RowWindowModel::kDefaultCapacity - 1;
            }
        }
        QVERIFY(toldRowsAtHand);
        QCOMPARE(table->cellAt(2999, 0), last);

        // A cell that changes in the window is told by its row in the table.
        told().clear();
        grid.source->item(2600, 1)->setText("changed");
        QCOMPARE(told().size(), std::size_t{1});
        QCOMPARE(told().front().change, QAccessibleTableModelChangeEvent::DataChanged);
        QCOMPARE(told().front().first, 2600);
        QCOMPARE(told().front().last, 2600);
        QCOMPARE(table->cellAt(2600, 1)->text(QAccessible::Name), QString("changed"));
    }
};

QTEST_MAIN(IssueGridAccessibleTest)
#include "issue_grid_accessible_qtest.moc"
