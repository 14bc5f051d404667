#include "browser/issue_table_model.h"

#include "browser/distinct_field_texts.h"

#include "engine/dbf_table.h"
#include "engine/field_codec.h"

#include <algorithm>
#include <utility>

namespace quorvel::browser {

IssueTableModel::IssueTableModel(engine::TDbfTable& table, const store::TextCodec& codec,
                                 RowColourFields colourFields, QObject* parent)
    : QAbstractTableModel(parent),
      table_(table),
      codec_(codec),
      colourFields_(colourFields),
      cache_(kCacheCapacity) {
    table_.AddObserver(this);
    if (table_.Active()) {
        rebuild();
    }
}

IssueTableModel::~IssueTableModel() {
    table_.RemoveObserver(this);
}

void IssueTableModel::setCodec(const store::TextCodec& codec) {
    codec_ = codec;
    cache_.clear();
    if (!rows().empty() && !titles_.isEmpty()) {
        emit QAbstractTableModel::dataChanged(index(0, 0),
                                              index(rowCount() - 1, columnCount() - 1));
    }
}

int IssueTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows().size());
}

int IssueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant IssueTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return decodedRow(index.row()).texts.value(index.column());
        case StatusTextRole:
            return colourFields_.status >= 0
                       ? decodedRow(index.row()).texts.value(colourFields_.status)
                       : QString();
        case ReminderDateRole:
            return decodedRow(index.row()).reminder;
        case RecordNumberRole:
            return static_cast<qulonglong>(recordAt(index.row()));
        default:
            return look_ ? look_->cellData(index.column(), role) : QVariant();
    }
}

QVariant IssueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A title the layout gives is the user's own and wins over a language's.
    if (look_ && orientation == Qt::Horizontal && section >= 0 && section < titles_.size()) {
        if (QVariant own = look_->titleData(section, role); own.isValid()) {
            return own;
        }
    }
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) {
        if (const auto caption = captions_.constFind(section); caption != captions_.cend()) {
            return *caption;
        }
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return section >= 0 && section < titles_.size() ? QVariant(titles_.at(section))
                                                        : QVariant();
    }
    // The row indicator column marks the table's current record: coloured
    // rows show no selection, so the marker is what tells where the cursor is.
    if (section < 0 || section >= rowCount()) {
        return {};
    }
    return section == indicatorRow_ ? QVariant(QString(kCurrentRowMarker)) : QVariant(QString());
}

bool IssueTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                    int role) {
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) ||
        section < 0 || section >= titles_.size()) {
        return false;
    }
    captions_.insert(section, value.toString());
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

void IssueTableModel::setColumnLook(std::shared_ptr<const ColumnLook> look) {
    look_ = std::move(look);
    captions_.clear();
    if (titles_.isEmpty()) {
        return;
    }
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (!rows().empty()) {
        emit QAbstractTableModel::dataChanged(index(0, 0),
                                              index(rowCount() - 1, columnCount() - 1));
    }
}

Qt::ItemFlags IssueTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

int IssueTableModel::rowOfRecord(std::uint32_t recno) const {
    return rows().contains(recno) ? static_cast<int>(rows().rowOf(recno)) : -1;
}

std::uint32_t IssueTableModel::recordAt(int row) const {
    return row >= 0 && row < rowCount() ? rows().recordAt(static_cast<std::uint32_t>(row)) : 0;
}

int IssueTableModel::currentRow() const {
    const std::int64_t recno = table_.RecNo();
    if (recno <= 0) {
        return -1;
    }
    return rowOfRecord(static_cast<std::uint32_t>(recno));
}

void IssueTableModel::stateChanged(engine::TDbfTable&) {
    // A table closed while its views were held back reports only this: the
    // rows of a closed table are gone. Otherwise closing is also reported as
    // a changed set of records, which empties the rows then.
    if (!table_.Active() && (!visible_.empty() || !titles_.isEmpty())) {
        rebuild();
    }
}

void IssueTableModel::dataChanged(engine::TDbfTable&) {
    // A walk with the views held back ends in this notice too; re-reading a
    // million record numbers for it would change nothing.
    if (shownGeneration_ == table_.VisibleSetGeneration()) {
        announceCurrentRow();
        return;
    }
    rebuild();
}

void IssueTableModel::currentRecordMoved(engine::TDbfTable&) {
    announceCurrentRow();
}

void IssueTableModel::announceCurrentRow() {
    const int row = currentRow();
    const int previous = indicatorRow_;
    indicatorRow_ = row;
    if (previous != row) {
        if (previous >= 0 && previous < rowCount()) {
            emit headerDataChanged(Qt::Vertical, previous, previous);
        }
        if (row >= 0) {
            emit headerDataChanged(Qt::Vertical, row, row);
        }
    }
    emit currentRowChanged(row);
}

void IssueTableModel::recordWritten(engine::TDbfTable&, std::uint32_t recno) {
    // A row list that was up to date before this one write is up to date after
    // it; one that was not stays marked as such.
    const bool wasCurrent =
        shownGeneration_ && *shownGeneration_ + 1 == table_.VisibleSetGeneration();
    const bool visible = table_.IsRecordVisible(recno);
    bool passes = visible;
    if (narrowing_) {
        // The narrowing hears of every write, also of a record the filter
        // hides, so that it knows the record when the filter changes.
        narrowing_->recordWritten(recno, recordBytes(recno));
        passes = visible && narrowing_->shows(recno);
    }
    const bool shown = rows().contains(recno);
    const int row = static_cast<int>(rows().rowOf(recno));
    // The visible records follow the write whether it shows or not.
    const auto followVisibility = [&] {
        if (visible && !visible_.contains(recno)) {
            visible_.insert(recno);
        } else if (!visible && visible_.contains(recno)) {
            visible_.remove(recno);
        }
    };
    if (passes && !shown) {
        beginInsertRows({}, row, row);
        followVisibility();
        if (narrowing_) {
            narrowed_.insert(recno);
        }
        indicatorRow_ = -1;  // set again when the cursor settles
        // Rows after it moved one place: their cached texts would be found
        // under the wrong row. Views may read rows until the list changes, so
        // the cache is dropped only now.
        cache_.clear();
        endInsertRows();
    } else if (!passes && shown) {
        beginRemoveRows({}, row, row);
        followVisibility();
        if (narrowing_) {
            narrowed_.remove(recno);
        }
        indicatorRow_ = -1;
        cache_.clear();
        endRemoveRows();
    } else {
        followVisibility();
        if (passes) {
            if (cache_.containsIndex(row)) {
                cache_[row] = readRow(row);
            }
            if (!titles_.isEmpty()) {
                emit QAbstractTableModel::dataChanged(index(row, 0), index(row, columnCount() - 1));
            }
        }
    }
    if (wasCurrent) {
        shownGeneration_ = table_.VisibleSetGeneration();
    }
}

std::string IssueTableModel::recordBytes(std::uint32_t recno) const {
    // A record that cannot be read is told as none.
    std::string bytes;
    try {
        if (!table_.Active() || !table_.ReadRecordBytes(recno, bytes)) {
            bytes.clear();
        }
    } catch (...) {
        bytes.clear();
    }
    return bytes;
}

void IssueTableModel::setNarrowing(std::shared_ptr<RowNarrowing> narrowing) {
    if (!narrowing && !narrowing_) {
        return;
    }
    beginResetModel();
    cache_.clear();
    narrowing_ = std::move(narrowing);
    narrowRows();
    indicatorRow_ = -1;
    endResetModel();
    announceCurrentRow();
}

void IssueTableModel::narrowRows() {
    narrowed_.reset(0);
    if (!narrowing_) {
        return;
    }
    if (const std::vector<std::uint64_t>* bits = narrowing_->bits()) {
        narrowed_.assignIntersection(visible_, *bits);
        return;
    }
    narrowed_.reset(table_.Active() ? table_.RecordCount() : 0);
    visible_.forEach([this](std::uint32_t recno) {
        if (narrowing_->shows(recno)) {
            narrowed_.append(recno);
        }
    });
    narrowed_.finish();
}

void IssueTableModel::rebuild() {
    beginResetModel();
    cache_.clear();
    visible_.reset(0);
    narrowed_.reset(0);
    // Given titles stay while the table shows the same fields (a new filter).
    const QStringList formerTitles = std::exchange(titles_, {});
    shownGeneration_.reset();
    try {
        if (table_.Active()) {
            for (int i = 0; i < table_.FieldCount(); ++i) {
                titles_.append(QString::fromStdString(table_.Fields(i).Name));
            }
        }
        if (titles_ != formerTitles) {
            captions_.clear();
        }
        if (table_.Active()) {
            if (gatherer_) {
                gatherer_->restart(table_);
            }
            visible_.reset(table_.RecordCount());
            if (gatherer_) {
                table_.ScanVisibleRecords([this](std::uint32_t recno, const unsigned char* record) {
                    visible_.append(recno);
                    gatherer_->add(record);
                });
            } else {
                table_.ScanVisibleRecords(
                    [this](std::uint32_t recno, const unsigned char*) { visible_.append(recno); });
            }
            visible_.finish();
            narrowRows();
        }
    } catch (...) {
        // A filter that fails on a record leaves an empty grid, not half a row
        // list; the failure itself goes on to whoever changed the table.
        visible_.reset(0);
        narrowed_.reset(0);
        endResetModel();
        throw;
    }
    shownGeneration_ = table_.VisibleSetGeneration();
    if (gatherer_ && table_.Active()) {
        gatherer_->complete(*shownGeneration_);
    }
    indicatorRow_ = -1;
    endResetModel();
    announceCurrentRow();
}

const IssueTableModel::DecodedRow& IssueTableModel::decodedRow(int row) const {
    if (cache_.containsIndex(row)) {
        return cache_.at(row);
    }
    const int last = rowCount() - 1;
    const bool nearEnd =
        !cache_.isEmpty() && row > cache_.lastIndex() && row <= cache_.lastIndex() + kReadAhead;
    const bool nearStart =
        !cache_.isEmpty() && row < cache_.firstIndex() && row >= cache_.firstIndex() - kReadAhead;
    if (nearEnd) {
        // Scrolling down: read on past the row.
        const int until = std::min(last, row + kReadAhead);
        for (int r = cache_.lastIndex() + 1; r <= until; ++r) {
            cache_.append(readRow(r));
        }
    } else if (nearStart) {
        const int from = std::max(0, row - kReadAhead);
        for (int r = cache_.firstIndex() - 1; r >= from; --r) {
            cache_.prepend(readRow(r));
        }
    } else {
        // A far jump (a new row list, the first paint): start a new window
        // around the row, of a few screens; scrolling on reads ahead as above.
        cache_.clear();
        const int from = std::max(0, row - kJumpReach);
        const int until = std::min(last, row + kJumpReach);
        cache_.insert(from, readRow(from));
        for (int r = from + 1; r <= until; ++r) {
            cache_.append(readRow(r));
        }
    }
    return cache_.at(row);
}

IssueTableModel::DecodedRow IssueTableModel::readRow(int row) const {
    // Rows are read while the view paints, where no failure may leave: a row
    // that cannot be read shows empty, a field that cannot be converted
    // (bytes another program broke) shows empty in its row.
    DecodedRow decoded;
    std::string bytes;
    try {
        if (!table_.Active() || !table_.ReadRecordBytes(recordAt(row), bytes)) {
            return decoded;
        }
    } catch (...) {
        return decoded;
    }
    const int fields = static_cast<int>(titles_.size());
    decoded.texts.reserve(fields);
    for (int field = 0; field < fields; ++field) {
        QString text;
        try {
            text = codec_.decode(table_.FieldTextOf(bytes, field));
        } catch (...) {
        }
        decoded.texts.append(text);
    }
    if (colourFields_.reminder >= 0 && colourFields_.reminder < fields) {
        const auto& def = table_.Fields(colourFields_.reminder);
        if (def.field_type == 'D' && static_cast<size_t>(def.Offset) + 8 <= bytes.size()) {
            const auto date = engine::decodeDateField(
                reinterpret_cast<const unsigned char*>(bytes.data()) + def.Offset);
            if (date) {
                decoded.reminder = QDate(date->year, date->month, date->day);
            }
        }
    }
    return decoded;
}

}  // namespace quorvel::browser
