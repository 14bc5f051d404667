#include "browser/issue_grid_cells.h"

#include "browser/issue_grid.h"
#include "browser/issue_grid_accessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace quorvel::browser {

namespace {

// A rectangle of a widget on the screen.
QRect onScreen(const QWidget& widget, const QRect& rect) {
    return rect.isValid() ? QRect(widget.mapToGlobal(rect.topLeft()), rect.size()) : QRect();
}

}  // namespace

bool IssueGridPart::isValid() const {
    return table_.isValid() && row_ >= -1 && row_ < table_.rowCount() && column_ >= -1 &&
           column_ < table_.columnCount();
}

QWindow* IssueGridPart::window() const {
    return table_.window();
}

QAccessibleInterface* IssueGridPart::parent() const {
    return &table_;
}

void* IssueGridCell::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
        case QAccessible::TableCellInterface:
            return static_cast<QAccessibleTableCellInterface*>(this);
        case QAccessible::ActionInterface:
            return static_cast<QAccessibleActionInterface*>(this);
        default:
            return nullptr;
    }
}

QString IssueGridCell::text(QAccessible::Text t) const {
    const QAbstractItemModel* whole = table_.wholeModel();
    if (t != QAccessible::Name || whole == nullptr) {
        return QString();
    }
    // Read from the issue model itself: the row need not be in the window.
    return whole->index(row_, column_).data(Qt::DisplayRole).toString();
}

QRect IssueGridCell::rect() const {
    const IssueGrid* view = table_.grid();
    const QModelIndex index = table_.gridIndex(row_, column_);
    if (view == nullptr || !index.isValid()) {
        return {};
    }
    return onScreen(*view->viewport(), view->visualRect(index));
}

QAccessible::State IssueGridCell::state() const {
    QAccessible::State state;
    state.selectable = true;
    state.focusable = true;
    state.readOnly = true;
    const IssueGrid* view = table_.grid();
    const QModelIndex index = table_.gridIndex(row_, column_);
    if (view == nullptr || !index.isValid()) {
        state.offscreen = true;
        return state;
    }
    state.invisible = view->isColumnHidden(column_);
    state.offscreen = !view->viewport()->rect().intersects(view->visualRect(index));
    state.selected = isSelected();
    state.focused = view->hasFocus() && view->currentIndex() == index;
    return state;
}

bool IssueGridCell::isSelected() const {
    const IssueGrid* view = table_.grid();
    const QModelIndex index = table_.gridIndex(row_, column_);
    return index.isValid() && view->selectionModel() != nullptr &&
           view->selectionModel()->isSelected(index);
}

QList<QAccessibleInterface*> IssueGridCell::columnHeaderCells() const {
    QAccessibleInterface* title = table_.cell(-1, column_);
    return title != nullptr ? QList<QAccessibleInterface*>{title} : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> IssueGridCell::rowHeaderCells() const {
    QAccessibleInterface* title = table_.cell(row_, -1);
    return title != nullptr ? QList<QAccessibleInterface*>{title} : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* IssueGridCell::table() const {
    return &table_;
}

QStringList IssueGridCell::actionNames() const {
    return {QAccessibleActionInterface::setFocusAction()};
}

void IssueGridCell::doAction(const QString& actionName) {
    if (actionName == QAccessibleActionInterface::setFocusAction()) {
        table_.makeCurrent(row_, column_, true);
    }
}

QString IssueGridTitle::text(QAccessible::Text t) const {
    const QAbstractItemModel* whole = table_.wholeModel();
    if (t != QAccessible::Name || whole == nullptr || (row_ < 0 && column_ < 0)) {
        return QString();
    }
    return row_ < 0 ? whole->headerData(column_, Qt::Horizontal).toString()
                    : whole->headerData(row_, Qt::Vertical).toString();
}

QRect IssueGridTitle::rect() const {
    const IssueGrid* view = table_.grid();
    if (view == nullptr) {
        return {};
    }
    const QHeaderView* titles = view->horizontalHeader();
    const QHeaderView* rowTitles = view->verticalHeader();
    if (row_ < 0 && column_ < 0) {
        return onScreen(*view, QRect(rowTitles->geometry().left(), titles->geometry().top(),
                                     rowTitles->width(), titles->height()));
    }
    if (row_ < 0) {
        return onScreen(*titles, QRect(titles->sectionViewportPosition(column_), 0,
                                       titles->sectionSize(column_), titles->height()));
    }
    const QModelIndex index = table_.gridIndex(row_, 0);
    if (!index.isValid()) {
        return {};
    }
    return onScreen(*rowTitles, QRect(0, rowTitles->sectionViewportPosition(index.row()),
                                      rowTitles->width(), rowTitles->sectionSize(index.row())));
}

QAccessible::Role IssueGridTitle::role() const {
    return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::RowHeader;
}

QAccessible::State IssueGridTitle::state() const {
    QAccessible::State state;
    const IssueGrid* view = table_.grid();
    if (view == nullptr) {
        state.invisible = true;
        return state;
    }
    const bool columnTitle = row_ < 0 && column_ >= 0;
    state.invisible = (row_ < 0 && view->horizontalHeader()->isHidden()) ||
                      (column_ < 0 && view->verticalHeader()->isHidden()) ||
                      (columnTitle && view->isColumnHidden(column_));
    state.offscreen = rect().isEmpty();
    return state;
}

}  // namespace quorvel::browser
