#include "browser/grid_cursor_link.h"

#include "browser/cursor_table_model.h"
#include "browser/grid_row_window.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace quorvel::browser {

GridCursorLink::GridCursorLink(QTableView& view, CursorTableModel& model,
                               widgets::FailureSink report, QObject* parent, int windowCapacity)
    : QObject(parent), view_(view), model_(model), report_(std::move(report)) {
    window_ = new GridRowWindow(
        view_, model_, [this] { return model_.currentRow(); },
        windowCapacity > 0 ? windowCapacity : RowWindowModel::kDefaultCapacity, this);
    follow();
}

GridCursorLink::GridCursorLink(QTableView& view, CursorTableModel& model,
                               widgets::FailureSink report, WholeModel, QObject* parent)
    : QObject(parent), view_(view), model_(model), report_(std::move(report)) {
    view_.setModel(&model_);
    follow();
}

void GridCursorLink::follow() {
    connect(&model_, &CursorTableModel::currentRowChanged, this, &GridCursorLink::showTableRow);
    connect(view_.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                moveTableTo(current.isValid() ? current.row() : -1);
            });
    showTableRow(model_.currentRow());
}

int GridCursorLink::viewRowOf(int row) {
    if (window_ == nullptr) {
        return row >= 0 && row < model_.rowCount() ? row : -1;
    }
    // The row comes into the window, and on screen when it was not.
    window_->reveal(row);
    return window_->model().windowRow(row);
}

int GridCursorLink::modelRowOf(int viewRow) const {
    if (viewRow < 0) {
        return -1;
    }
    return window_ != nullptr ? window_->model().sourceRow(viewRow) : viewRow;
}

void GridCursorLink::showTableRow(int row) {
    if (following_) {
        return;
    }
    following_ = true;
    QItemSelectionModel* selection = view_.selectionModel();
    const int viewRow = viewRowOf(row);
    if (viewRow < 0) {
        selection->clear();
    } else if (view_.currentIndex().row() != viewRow) {
        const int column = std::max(0, view_.currentIndex().column());
        const QModelIndex target = view_.model()->index(viewRow, column);
        selection->setCurrentIndex(target,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_.scrollTo(target);
    } else if (view_.selectionBehavior() == QAbstractItemView::SelectRows &&
               !selection->isRowSelected(viewRow, {})) {
        selection->select(view_.currentIndex(),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    following_ = false;
}

void GridCursorLink::moveTableTo(int viewRow) {
    const int row = modelRowOf(viewRow);
    if (following_ || row < 0 || row >= model_.rowCount()) {
        return;
    }
    following_ = true;
    movingTable_ = true;
    try {
        model_.moveToRow(row);
    } catch (...) {
        // Told only once the link follows the table again: telling may
        // show a box, in whose event loop the table can move.
        following_ = false;
        movingTable_ = false;
        widgets::sinkCurrentFailure(report_);
        // The grid goes back to the record the table stayed on.
        showTableRow(model_.currentRow());
        return;
    }
    following_ = false;
    movingTable_ = false;
}

}  // namespace quorvel::browser
