#include "browser/issue_grid_accessible.h"

#include "browser/grid_row_window.h"
#include "browser/issue_grid.h"
#include "browser/issue_grid_cells.h"
#include "browser/row_window_model.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>
#include <climits>
#include <utility>

namespace quorvel::browser {

namespace {

// A child's number, or -1 past what a child's number can hold (a table of
// tens of millions of cells).
int childNumber(qint64 row, qint64 column, qint64 columns) {
    const qint64 number = (row + 1) * (columns + 1) + column + 1;
    return number <= INT_MAX ? static_cast<int>(number) : -1;
}

}  // namespace

IssueGridAccessible::IssueGridAccessible(IssueGrid& grid)
    : QAccessibleWidget(&grid, QAccessible::Table) {}

IssueGridAccessible::~IssueGridAccessible() {
    dropCells();
}

IssueGrid* IssueGridAccessible::grid() const {
    return static_cast<IssueGrid*>(widget());
}

const RowWindowModel* IssueGridAccessible::rowWindowModel() const {
    const IssueGrid* view = grid();
    return view != nullptr ? qobject_cast<const RowWindowModel*>(view->model()) : nullptr;
}

QAbstractItemModel* IssueGridAccessible::wholeModel() const {
    if (const RowWindowModel* window = rowWindowModel()) {
        return window->sourceModel();
    }
    const IssueGrid* view = grid();
    return view != nullptr ? view->model() : nullptr;
}

int IssueGridAccessible::wholeRow(int gridRow) const {
    const RowWindowModel* window = rowWindowModel();
    return window != nullptr ? window->sourceRow(gridRow) : gridRow;
}

QModelIndex IssueGridAccessible::gridIndex(int row, int column) const {
    const IssueGrid* view = grid();
    if (view == nullptr || view->model() == nullptr || row < 0) {
        return {};
    }
    const RowWindowModel* window = rowWindowModel();
    const int shown = window != nullptr ? window->windowRow(row) : row;
    return view->model()->index(shown, column);
}

int IssueGridAccessible::childOfGridIndex(const QModelIndex& index) const {
    const IssueGrid* view = grid();
    if (view == nullptr || !index.isValid() || index.model() != view->model()) {
        return -1;
    }
    return childNumber(wholeRow(index.row()), index.column(), columnCount());
}

void* IssueGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

int IssueGridAccessible::rowCount() const {
    const QAbstractItemModel* whole = wholeModel();
    return whole != nullptr ? whole->rowCount() : 0;
}

int IssueGridAccessible::columnCount() const {
    const QAbstractItemModel* whole = wholeModel();
    return whole != nullptr ? whole->columnCount() : 0;
}

int IssueGridAccessible::childCount() const {
    const qint64 count = (qint64{rowCount()} + 1) * (qint64{columnCount()} + 1);
    return static_cast<int>(std::min<qint64>(count, INT_MAX));
}

QAccessibleInterface* IssueGridAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    const int columns = columnCount() + 1;
    return cell(index / columns - 1, index % columns - 1);
}

int IssueGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* part = dynamic_cast<const IssueGridPart*>(child);
    if (part == nullptr || &part->owner() != this || !part->isValid()) {
        return -1;
    }
    return childNumber(part->row(), part->column(), columnCount());
}

QAccessibleInterface* IssueGridAccessible::cell(int row, int column) const {
    if (row < -1 || row >= rowCount() || column < -1 || column >= columnCount()) {
        return nullptr;
    }
    const QPair<int, int> key(row, column);
    if (const QAccessible::Id id = cells_.value(key); id != 0) {
        return QAccessible::accessibleInterface(id);
    }
    auto& self = const_cast<IssueGridAccessible&>(*this);
    QAccessibleInterface* made =
        row >= 0 && column >= 0
            ? static_cast<QAccessibleInterface*>(new IssueGridCell(self, row, column))
            : new IssueGridTitle(self, row, column);
    cells_.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void IssueGridAccessible::dropCells() {
    // Taken out first: deleting a cell may come back here through Qt's cache.
    const QHash<QPair<int, int>, QAccessible::Id> cells = std::exchange(cells_, {});
    for (const QAccessible::Id id : cells) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

QAccessibleInterface* IssueGridAccessible::cellAt(int row, int column) const {
    if (row < 0 || column < 0) {
        return nullptr;
    }
    return cell(row, column);
}

QAccessibleInterface* IssueGridAccessible::childAt(int x, int y) const {
    const IssueGrid* view = grid();
    if (view == nullptr) {
        return nullptr;
    }
    const QPoint global(x, y);
    const QHeaderView* titles = view->horizontalHeader();
    const QHeaderView* rowTitles = view->verticalHeader();
    if (const QPoint at = titles->mapFromGlobal(global);
        titles->isVisible() && titles->rect().contains(at)) {
        const int column = titles->logicalIndexAt(at.x());
        return column >= 0 ? cell(-1, column) : nullptr;
    }
    if (const QPoint at = rowTitles->mapFromGlobal(global);
        rowTitles->isVisible() && rowTitles->rect().contains(at)) {
        const int row = rowTitles->logicalIndexAt(at.y());
        return row >= 0 ? cell(wholeRow(row), -1) : nullptr;
    }
    const QPoint at = view->viewport()->mapFromGlobal(global);
    if (view->viewport()->rect().contains(at)) {
        const QModelIndex index = view->indexAt(at);
        return index.isValid() ? cell(wholeRow(index.row()), index.column()) : nullptr;
    }
    const QPoint inGrid = view->mapFromGlobal(global);
    const QRect corner(rowTitles->geometry().left(), titles->geometry().top(), rowTitles->width(),
                       titles->height());
    return titles->isVisible() && rowTitles->isVisible() && corner.contains(inGrid) ? cell(-1, -1)
                                                                                    : nullptr;
}

QAccessibleInterface* IssueGridAccessible::focusChild() const {
    const IssueGrid* view = grid();
    if (view == nullptr) {
        return nullptr;
    }
    const QModelIndex current = view->currentIndex();
    if (current.isValid()) {
        return cell(wholeRow(current.row()), current.column());
    }
    // The user scrolled the current row out of the window; it is still the
    // row a key moves from, and comes back current on its first column.
    const GridRowWindow* window = view->rowWindow();
    const int held = window != nullptr ? window->heldRow() : -1;
    return held >= 0 ? cell(held, 0) : nullptr;
}

int IssueGridAccessible::selectedCellCount() const {
    const IssueGrid* view = grid();
    return view != nullptr && view->selectionModel() != nullptr
               ? static_cast<int>(view->selectionModel()->selectedIndexes().size())
               : 0;
}

QList<QAccessibleInterface*> IssueGridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    const IssueGrid* view = grid();
    if (view == nullptr || view->selectionModel() == nullptr) {
        return cells;
    }
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        if (QAccessibleInterface* selected = cell(wholeRow(index.row()), index.column())) {
            cells.append(selected);
        }
    }
    return cells;
}

QString IssueGridAccessible::columnDescription(int column) const {
    const QAbstractItemModel* whole = wholeModel();
    return whole != nullptr ? whole->headerData(column, Qt::Horizontal).toString() : QString();
}

QString IssueGridAccessible::rowDescription(int row) const {
    const QAbstractItemModel* whole = wholeModel();
    return whole != nullptr ? whole->headerData(row, Qt::Vertical).toString() : QString();
}

QList<int> IssueGridAccessible::selectedRows() const {
    QList<int> rows;
    const IssueGrid* view = grid();
    if (view == nullptr || view->selectionModel() == nullptr) {
        return rows;
    }
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
        rows.append(wholeRow(index.row()));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> IssueGridAccessible::selectedColumns() const {
    QList<int> columns;
    const IssueGrid* view = grid();
    const RowWindowModel* window = rowWindowModel();
    // A column is selected when all its rows are; a window never holds all
    // the rows of a table that needs one.
    if (view == nullptr || view->selectionModel() == nullptr ||
        (window != nullptr && window->windowed())) {
        return columns;
    }
    for (const QModelIndex& index : view->selectionModel()->selectedColumns()) {
        columns.append(index.column());
    }
    std::sort(columns.begin(), columns.end());
    return columns;
}

bool IssueGridAccessible::isColumnSelected(int column) const {
    return selectedColumns().contains(column);
}

bool IssueGridAccessible::isRowSelected(int row) const {
    const IssueGrid* view = grid();
    const QModelIndex index = gridIndex(row, 0);
    return index.isValid() && view->selectionModel() != nullptr &&
           view->selectionModel()->isRowSelected(index.row(), {});
}

void IssueGridAccessible::makeCurrent(int row, int column, bool focus) {
    IssueGrid* view = grid();
    if (view == nullptr || row < 0 || row >= rowCount()) {
        return;
    }
    if (GridRowWindow* window = view->rowWindow()) {
        window->reveal(row);
    }
    const QModelIndex index = gridIndex(row, column);
    if (!index.isValid()) {
        return;
    }
    if (focus) {
        view->setFocus(Qt::OtherFocusReason);
    }
    // The grid's own rules select the row and scroll to it.
    view->setCurrentIndex(index);
}

bool IssueGridAccessible::selectRow(int row) {
    const IssueGrid* view = grid();
    if (view == nullptr || view->selectionMode() == QAbstractItemView::NoSelection || row < 0 ||
        row >= rowCount() || columnCount() == 0) {
        return false;
    }
    makeCurrent(row, std::max(0, view->currentIndex().column()), false);
    return isRowSelected(row);
}

bool IssueGridAccessible::unselectRow(int row) {
    const IssueGrid* view = grid();
    if (view == nullptr || view->selectionModel() == nullptr || row < 0 || row >= rowCount()) {
        return false;
    }
    const QModelIndex first = gridIndex(row, 0);
    if (first.isValid() && columnCount() > 0) {
        const QModelIndex last = first.siblingAtColumn(columnCount() - 1);
        view->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Deselect);
    }
    return !isRowSelected(row);
}

void IssueGridAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    using Change = QAccessibleTableModelChangeEvent;
    using Passed = RowWindowModel::PassedChange::Kind;
    if (event->modelChangeType() == Change::DataChanged) {
        if (event->firstRow() >= 0) {
            event->setFirstRow(wholeRow(event->firstRow()));
            event->setLastRow(wholeRow(event->lastRow()));
        }
        return;
    }
    const RowWindowModel* window = rowWindowModel();
    const RowWindowModel::PassedChange passed =
        window != nullptr ? window->passedChange() : RowWindowModel::PassedChange{};
    switch (passed.kind) {
        case Passed::RowsInserted:
        case Passed::RowsRemoved:
            // The grid tells of them as rows of its own, or, while the window
            // stands over other rows, as a new set of rows.
            event->setModelChangeType(passed.kind == Passed::RowsInserted ? Change::RowsInserted
                                                                          : Change::RowsRemoved);
            event->setFirstRow(passed.first);
            event->setLastRow(passed.last);
            break;
        case Passed::Moved:
            // The whole table is as it was; only other rows are at hand. The
            // cells stand for rows of the whole table and stay as they are.
            event->setModelChangeType(Change::DataChanged);
            event->setFirstRow(passed.first);
            event->setLastRow(passed.last);
            event->setFirstColumn(0);
            event->setLastColumn(columnCount() - 1);
            return;
        case Passed::Reset:
        case Passed::None:
            // A new set of rows or a new model; rows of a grid without a
            // window are the whole table's already.
            break;
    }
    dropCells();
}

QAccessibleInterface* accessibleIssueGrid(const QString& key, QObject* object) {
    if (key != QLatin1String(IssueGrid::staticMetaObject.className())) {
        return nullptr;
    }
    auto* grid = qobject_cast<IssueGrid*>(object);
    return grid != nullptr ? new IssueGridAccessible(*grid) : nullptr;
}

}  // namespace quorvel::browser
