#include "browser/grid_cursor_link.h"

#include "browser/grid_row_window.h"
#include "browser/issue_table_model.h"
#include "engine/table/dbf_table.h"
#include "widgets/failure_sink.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace quorvel::browser {

GridCursorLink::GridCursorLink(QTableView& view, IssueTableModel& model,
                               widgets::FailureSink report, QObject* parent, int windowCapacity)
    : QObject(parent), view_(view), model_(model), report_(std::move(report)) {
    window_ = new GridRowWindow(
        view_, model_, [this] { return model_.currentRow(); },
        windowCapacity > 0 ? windowCapacity : RowWindowModel::kDefaultCapacity, this);
    connect(&model_, &IssueTableModel::currentRowChanged, this, &GridCursorLink::showTableRow);
    connect(view_.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                moveTableTo(current.isValid() ? current.row() : -1);
            });
    showTableRow(model_.currentRow());
}

void GridCursorLink::showTableRow(int row) {
    if (following_) {
        return;
    }
    following_ = true;
    QItemSelectionModel* selection = view_.selectionModel();
    RowWindowModel& shown = window_->model();
    // The source row comes into the window, and on screen when it was not.
    window_->reveal(row);
    const int windowRow = shown.windowRow(row);
    if (windowRow < 0) {
        selection->clear();
    } else if (view_.currentIndex().row() != windowRow) {
        const int column = std::max(0, view_.currentIndex().column());
        const QModelIndex target = shown.index(windowRow, column);
        selection->setCurrentIndex(target,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_.scrollTo(target);
    } else if (!selection->isRowSelected(windowRow, {})) {
        selection->select(view_.currentIndex(),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    following_ = false;
}

void GridCursorLink::moveTableTo(int windowRow) {
    const int row = windowRow < 0 ? -1 : window_->model().sourceRow(windowRow);
    if (following_ || row < 0 || row >= model_.rowCount()) {
        return;
    }
    engine::TDbfTable& table = model_.table();
    const std::uint32_t recno = model_.recordAt(row);
    if (table.RecNo() != static_cast<std::int64_t>(recno)) {
        following_ = true;
        movingTable_ = true;
        try {
            table.SetRecNo(recno);
        } catch (...) {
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
}

}  // namespace quorvel::browser
