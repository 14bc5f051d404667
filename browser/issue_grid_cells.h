#pragma once

#include <QAccessible>

namespace quorvel::browser {

class IssueGridAccessible;

// A part of an issue grid's accessible table: a cell, a title or the corner,
// named by its row and column in the whole table (-1 for the title row and
// the title column). It lives as long as its table keeps it.
class IssueGridPart : public QAccessibleInterface {
  public:
    IssueGridPart(IssueGridAccessible& table, int row, int column)
        : table_(table), row_(row), column_(column) {}

    int row() const { return row_; }
    int column() const { return column_; }
    const IssueGridAccessible& owner() const { return table_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    IssueGridAccessible& table_;
    const int row_;
    const int column_;
};

// A cell of an issue: its text is the issue model's, for any row.
class IssueGridCell : public IssueGridPart,
                      public QAccessibleTableCellInterface,
                      public QAccessibleActionInterface {
  public:
    using IssueGridPart::IssueGridPart;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    // QAccessibleActionInterface: focusing a cell makes it the current one.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A column's title, a row's title (the row indicator) or the corner between
// the two title bars.
class IssueGridTitle : public IssueGridPart {
  public:
    using IssueGridPart::IssueGridPart;

    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
};

}  // namespace quorvel::browser
