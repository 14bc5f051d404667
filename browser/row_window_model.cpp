#include "browser/row_window_model.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quorvel::browser {

// A capacity below 1 is raised to 1, so a source with rows never yields an empty window.
RowWindowModel::RowWindowModel(QAbstractItemModel& source, int capacity, QObject* parent)
    : QAbstractTableModel(parent), source_(&source), capacity_(std::max(1, capacity)) {
    connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            &RowWindowModel::sourceRowsAboutToBeInserted);
    connect(&source, &QAbstractItemModel::rowsInserted, this, &RowWindowModel::finishRowChange);
    connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &RowWindowModel::sourceRowsAboutToBeRemoved);
    connect(&source, &QAbstractItemModel::rowsRemoved, this, &RowWindowModel::finishRowChange);
    connect(&source, &QAbstractItemModel::dataChanged, this, &RowWindowModel::sourceDataChanged);
    connect(&source, &QAbstractItemModel::headerDataChanged, this,
            &RowWindowModel::sourceHeaderDataChanged);
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this,
            &RowWindowModel::sourceAboutToBeReset);
    connect(&source, &QAbstractItemModel::modelReset, this, &RowWindowModel::sourceReset);
    // The source changes its columns only with a reset, and never its layout.
    connect(&source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &RowWindowModel::sourceAboutToBeReset);
    connect(&source, &QAbstractItemModel::layoutChanged, this, &RowWindowModel::sourceReset);
}

int RowWindowModel::sourceRowCount() const {
    // source_ becomes null when the source is destroyed; the model then reports no rows instead of
    // reaching into a dead object.
    return source_ ? source_->rowCount() : 0;
}

bool RowWindowModel::windowed() const {
    return sourceRowCount() > capacity_;
}

int RowWindowModel::clampedStart(int start) const {
    // The last start still fills the window: with 5000 rows and a capacity of 1024 it is 3976. A
    // source that fits leaves only 0.
    return std::clamp(start, 0, std::max(0, sourceRowCount() - capacity_));
}

int RowWindowModel::windowRow(int sourceRow) const {
    const int row = sourceRow - start_;
    return sourceRow >= 0 && row >= 0 && row < rowCount() ? row : -1;
}

void RowWindowModel::setStart(int start) {
    const int to = clampedStart(start);
    if (to == start_) {
        return;
    }
    // A move may come while a change is being passed on (a view answering
    // it); that change is told again once the move is over.
    const PassedChange outer =
        std::exchange(passed_, {PassedChange::Kind::Moved, to, to + rowCount() - 1});
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    finishMove(0, 0, to);
    passed_ = outer;
}

void RowWindowModel::finishMove(int first, int inserted, int newStart) {
    // Each index the view holds follows its source row, which an insertion
    // (inserted > 0) or a removal (inserted < 0) at `first` may have moved.
    const int oldStart = start_;
    // The held indexes still carry rows of the old window, so the old start is needed to turn them
    // back into source rows. rowCount() already reflects the changed source here.
    start_ = newStart;
    const QModelIndexList held = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(held.size());
    for (const QModelIndex& index : held) {
        // With start 100, window row 5 is source row 105. Three rows inserted at 50 make it 108,
        // so it moves to window row 8; three removed at 50 make it 102, window row 2.
        int row = oldStart + index.row();
        // The removed rows run from first to first - inserted - 1. An index on one of them has no
        // row to follow and becomes invalid.
        if (inserted < 0 && row >= first && row < first - inserted) {
            row = -1;
        } else if (row >= first) {
            row += inserted;
        }
        row = row < 0 ? -1 : row - start_;
        moved.append(row >= 0 && row < rowCount() ? this->index(row, index.column())
                                                  : QModelIndex());
    }
    // Has to happen before layoutChanged, when the view takes up its current row and selection
    // again from these indexes.
    changePersistentIndexList(held, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit windowChanged();
}

int RowWindowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::min(sourceRowCount(), capacity_);
}

int RowWindowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !source_ ? 0 : source_->columnCount();
}

QVariant RowWindowModel::data(const QModelIndex& index, int role) const {
    if (!source_ || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    return source_->index(sourceRow(index.row()), index.column()).data(role);
}

QVariant RowWindowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!source_) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // Checked against the window, since a section past its end could still name an existing
        // source row.
        if (section < 0 || section >= rowCount()) {
            return {};
        }
        section = sourceRow(section);
    }
    return source_->headerData(section, orientation, role);
}

bool RowWindowModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                   int role) {
    if (!source_) {
        return false;
    }
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount()) {
            return false;
        }
        section = sourceRow(section);
    }
    // The source tells of the new title, which comes back through
    // sourceHeaderDataChanged in the window's numbering.
    return source_->setHeaderData(section, orientation, value, role);
}

Qt::ItemFlags RowWindowModel::flags(const QModelIndex& index) const {
    if (!source_ || !index.isValid()) {
        return Qt::NoItemFlags;
    }
    return source_->index(sourceRow(index.row()), index.column()).flags();
}

// Converts a range of source rows to window rows in place, cut to the window. With start 100 and
// 50 rows shown, 90 to 120 becomes 0 to 20. When it returns false nothing overlaps and the two
// values must not be used.
bool RowWindowModel::rangeInWindow(int& first, int& last) const {
    first = std::max(first, start_) - start_;
    last = std::min(last, start_ + rowCount() - 1) - start_;
    return first <= last;
}

void RowWindowModel::sourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last) {
    if (!parent.isValid()) {
        prepareRowChange(first, last - first + 1);
    }
}

void RowWindowModel::sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
    if (!parent.isValid()) {
        prepareRowChange(first, -(last - first + 1));
    }
}

void RowWindowModel::prepareRowChange(int first, int inserted) {
    const int last = first + std::abs(inserted) - 1;
    const bool windowedAfter = sourceRowCount() + inserted > capacity_;
    movedFirst_ = first;
    moved_ = inserted;
    passed_ = {inserted > 0 ? PassedChange::Kind::RowsInserted : PassedChange::Kind::RowsRemoved,
               first, last};
    if (!windowed() && !windowedAfter) {
        passing_ = Passing::Rows;
        if (inserted > 0) {
            beginInsertRows({}, first, last);
        } else {
            beginRemoveRows({}, first, last);
        }
    } else if (windowed() != windowedAfter) {
        passing_ = Passing::Reset;
        beginResetModel();
    } else {
        passing_ = Passing::Contents;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    }
}

void RowWindowModel::finishRowChange() {
    const Passing passing = std::exchange(passing_, Passing::None);
    switch (passing) {
        case Passing::Rows:
            if (moved_ > 0) {
                endInsertRows();
            } else {
                endRemoveRows();
            }
            break;
        case Passing::Reset:
            start_ = clampedStart(start_);
            endResetModel();
            break;
        case Passing::Contents:
            // The window keeps its place among the rows, and what the view
            // holds follows its record.
            finishMove(movedFirst_, moved_, clampedStart(start_));
            passed_ = {};
            return;
        case Passing::None:
            return;
    }
    emit windowChanged();
    passed_ = {};
}

void RowWindowModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles) {
    int first = topLeft.row();
    int last = bottomRight.row();
    if (topLeft.parent().isValid() || !rangeInWindow(first, last)) {
        return;
    }
    emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
}

void RowWindowModel::sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last) {
    // Only row headers are translated; columns are the same in both models.
    if (orientation == Qt::Vertical && !rangeInWindow(first, last)) {
        return;
    }
    emit headerDataChanged(orientation, first, last);
}

void RowWindowModel::sourceAboutToBeReset() {
    passed_ = {PassedChange::Kind::Reset};
    beginResetModel();
}

void RowWindowModel::sourceReset() {
    // A new set of rows is shown from its top; the browser then brings the
    // current row into view.
    start_ = 0;
    endResetModel();
    emit windowChanged();
    passed_ = {};
}

}  // namespace quorvel::browser
