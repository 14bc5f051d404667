#include "browser/issue_grid.h"

#include "browser/grid_row_window.h"
#include "browser/issue_grid_accessible.h"

#include <QAccessible>

namespace quorvel::browser {

IssueGrid::IssueGrid(QWidget* parent) : QTableView(parent) {
    // Once for the program: the factory answers for every issue grid.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleIssueGrid);
        return true;
    }();
    static_cast<void>(installed);
}

GridRowWindow* IssueGrid::rowWindow() const {
    return rowWindow_;
}

void IssueGrid::setRowWindow(GridRowWindow* window) {
    rowWindow_ = window;
}

void IssueGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // QTableView's own version only adds the announcement in window rows.
    QAbstractItemView::currentChanged(current, previous);
    // A grid without the keyboard focus only shows its current row; taking
    // the screen reader's focus to it would pull it away from where the user
    // is. The selection that follows the current row is announced anyway.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        announce(QAccessible::Focus, current);
    }
}

void IssueGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive()) {
        return;
    }
    // As QTableView tells of it: the first cell added and the first removed.
    if (!selected.isEmpty()) {
        announce(QAccessible::SelectionAdd, selected.first().topLeft());
    }
    if (!deselected.isEmpty()) {
        announce(QAccessible::SelectionRemove, deselected.first().topLeft());
    }
}

void IssueGrid::announce(QAccessible::Event event, const QModelIndex& index) {
    auto* table = dynamic_cast<IssueGridAccessible*>(QAccessible::queryAccessibleInterface(this));
    const int child = table != nullptr ? table->childOfGridIndex(index) : -1;
    if (child < 0) {
        return;
    }
    QAccessibleEvent announcement(this, event);
    announcement.setChild(child);
    QAccessible::updateAccessibility(&announcement);
}

}  // namespace quorvel::browser
