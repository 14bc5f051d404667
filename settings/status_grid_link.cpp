#include "settings/status_grid_link.h"

#include "settings/status_table_model.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace quorvel::settings {

StatusGridLink::StatusGridLink(QTableView& view, StatusTableModel& model,
                               widgets::FailureSink onFailure, QObject* parent)
    : QObject(parent), view_(view), model_(model), onFailure_(std::move(onFailure)) {
    view_.setModel(&model_);
    connect(&model_, &StatusTableModel::currentRowChanged, this, &StatusGridLink::showTableRow);
    connect(view_.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                moveTableTo(current.isValid() ? current.row() : -1);
            });
    showTableRow(model_.currentRow());
}

void StatusGridLink::showTableRow(int row) {
    if (following_) {
        return;
    }
    following_ = true;
    QItemSelectionModel* selection = view_.selectionModel();
    if (row < 0 || row >= model_.rowCount()) {
        selection->clearCurrentIndex();
        selection->clearSelection();
    } else if (view_.currentIndex().row() != row) {
        // The column is kept; without a current index it is -1, so 0 is used.
        const int column = std::max(0, view_.currentIndex().column());
        const QModelIndex target = model_.index(row, column);
        selection->setCurrentIndex(target,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_.scrollTo(target);
    }
    following_ = false;
}

void StatusGridLink::moveTableTo(int row) {
    if (following_ || row < 0 || row >= model_.rowCount()) {
        return;
    }
    following_ = true;
    try {
        model_.moveToRow(row);
    } catch (const std::exception& failure) {
        // Lowered before showTableRow, which would otherwise return at once and leave the view on
        // the refused row.
        following_ = false;
        if (onFailure_) {
            onFailure_(failure);
        }
        showTableRow(model_.currentRow());
        return;
    }
    following_ = false;
}

}  // namespace quorvel::settings
