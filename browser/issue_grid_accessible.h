#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>

class QAbstractItemModel;

namespace quorvel::browser {

class IssueGrid;
class RowWindowModel;

// What screen readers (and checks driven through the desktop's accessibility
// interface) see of an issue grid: a table of all the issue model's rows and
// columns, though the grid holds only a window of them (RowWindowModel).
// Rows are numbered in the whole table, a cell of any row reads its text from
// the issue model, and the selection and the current cell are told by their
// rows in the whole table. A row that is acted on (selected, focused) is
// brought into the grid first through its GridRowWindow.
//
// Children are numbered row by row, each row led by its row title and the
// rows led by the row of column titles: child (row + 1) * (columns + 1) +
// column + 1 is a cell, row -1 holds the column titles and column -1 the row
// titles. Cells are made when asked for and kept until the rows change.
class IssueGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit IssueGridAccessible(IssueGrid& grid);

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface, in rows of the whole table
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // Selecting a row makes it the grid's current row, as a click does: the
    // grids select the current row and no other.
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    // The grid tells of its changes in the window's rows; they are told on in
    // the whole table's rows, and a mere move of the window as new contents
    // of the rows it shows now.
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // For the grid and the cells.
    IssueGrid* grid() const;
    // The model of all rows: the source of the row window, or the grid's own
    // model when it has no window.
    QAbstractItemModel* wholeModel() const;
    // The grid's index of a cell of the whole table; invalid while its row is
    // outside the window.
    QModelIndex gridIndex(int row, int column) const;
    // The child that shows a grid index; -1 for none.
    int childOfGridIndex(const QModelIndex& index) const;
    // A cell of the whole table; row -1 for a column title, column -1 for a
    // row title, both for the corner above the row titles.
    QAccessibleInterface* cell(int row, int column) const;
    // Makes a row and column the grid's current cell, moving the window and
    // scrolling as needed; with `focus`, the grid takes the keyboard focus.
    void makeCurrent(int row, int column, bool focus);

  protected:
    ~IssueGridAccessible() override;

  private:
    const RowWindowModel* rowWindowModel() const;
    int wholeRow(int gridRow) const;
    // Forgets every cell made so far: the rows they stood for moved.
    void dropCells();

    mutable QHash<QPair<int, int>, QAccessible::Id> cells_;
};

// The accessibility factory for IssueGrid; installed with
// QAccessible::installFactory.
QAccessibleInterface* accessibleIssueGrid(const QString& key, QObject* object);

}  // namespace quorvel::browser
