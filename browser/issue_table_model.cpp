#include "browser/issue_table_model.h"

#include "browser/undeleted_records.h"
#include "browser/visible_record_gatherer.h"

#include "engine/field_codec.h"
#include "engine/table/dbf_table.h"

#include <algorithm>
#include <utility>

namespace quorvel::browser {

IssueTableModel::IssueTableModel(engine::TDbfTable& table, const store::TextCodec& codec,
                                 RowColourFields colourFields, QObject* parent)
    : CursorTableModel(parent),
      table_(table),
      codec_(codec),
      colourFields_(colourFields),
      folding_(textFoldingFor(codec)),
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
    folding_ = textFoldingFor(codec_);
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
    return section == indicatorRow() ? QVariant(QString(kCurrentRowMarker)) : QVariant(QString());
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
    if (!rows().contains(recno)) {
        return -1;
    }
    const std::uint32_t rank = rows().rowOf(recno);
    return static_cast<int>(sorting_ ? order_.rowOfRank(rank) : rank);
}

std::uint32_t IssueTableModel::recordAt(int row) const {
    if (row < 0 || row >= rowCount()) {
        return 0;
    }
    const auto at = static_cast<std::uint32_t>(row);
    return sorting_ ? order_.recordAt(at) : rows().recordAt(at);
}

int IssueTableModel::currentRow() const {
    const std::int64_t recno = table_.RecNo();
    if (recno <= 0) {
        return -1;
    }
    return rowOfRecord(static_cast<std::uint32_t>(recno));
}

void IssueTableModel::moveToRow(int row) {
    const std::uint32_t recno = recordAt(row);
    if (recno != 0 && table_.RecNo() != static_cast<std::int64_t>(recno)) {
        table_.SetRecNo(recno);
    }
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
    if (sorting_) {
        sortWritten(recno, passes, shown, visible);
    } else {
        const int row = static_cast<int>(rows().rowOf(recno));
        if (passes && !shown) {
            beginInsertRows({}, row, row);
            followVisibility(recno, visible);
            if (narrowing_) {
                narrowed_.insert(recno);
            }
            forgetIndicatorRow();  // set again when the cursor settles
            // Rows after it moved one place: their cached texts would be
            // found under the wrong row. Views may read rows until the list
            // changes, so the cache is dropped only now.
            cache_.clear();
            endInsertRows();
        } else if (!passes && shown) {
            beginRemoveRows({}, row, row);
            followVisibility(recno, visible);
            if (narrowing_) {
                narrowed_.remove(recno);
            }
            forgetIndicatorRow();
            cache_.clear();
            endRemoveRows();
        } else {
            followVisibility(recno, visible);
            if (passes) {
                refreshRow(row);
            }
        }
    }
    if (wasCurrent) {
        shownGeneration_ = table_.VisibleSetGeneration();
    }
}

void IssueTableModel::followVisibility(std::uint32_t recno, bool visible) {
    // The visible records follow a write whether it shows or not.
    if (visible && !visible_.contains(recno)) {
        visible_.insert(recno);
    } else if (!visible && visible_.contains(recno)) {
        visible_.remove(recno);
    }
}

void IssueTableModel::refreshRow(int row) {
    if (cache_.containsIndex(row)) {
        cache_[row] = readRow(row);
    }
    if (!titles_.isEmpty()) {
        emit QAbstractTableModel::dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

void IssueTableModel::sortWritten(std::uint32_t recno, bool passes, bool shown, bool visible) {
    const SortKey key = sortKey();
    const auto readValue = [this](std::uint32_t other) { return sortedValueOf(other); };
    // The rows' set of records: the narrowed ones, or the visible ones.
    VisibleRows& rowSet = narrowing_ ? narrowed_ : visible_;
    const auto removeRow = [&](bool keepVisibility) {
        const std::uint32_t rank = rows().rowOf(recno);
        const std::uint32_t row = order_.rowOfRank(rank);
        beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
        rowSet.remove(recno);
        if (!keepVisibility) {
            followVisibility(recno, visible);
        }
        order_.remove(row, rank);
        forgetIndicatorRow();  // set again when the cursor settles
        cache_.clear();
        endRemoveRows();
    };
    const auto insertRow = [&] {
        // Its place in file order, and among the sorted rows.
        const std::uint32_t rank = rows().rowOf(recno);
        const std::uint32_t row = order_.placeOf(key, sortedValueOf(recno), recno, readValue);
        beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
        followVisibility(recno, visible);
        rowSet.insert(recno);
        order_.insert(row, rank, recno);
        forgetIndicatorRow();
        cache_.clear();
        endInsertRows();
    };
    if (shown && passes) {
        // A record whose value keeps it between its neighbours stays; one
        // that moves leaves its row and takes its new one.
        const std::uint32_t row = order_.rowOfRank(rows().rowOf(recno));
        const std::string value = sortedValueOf(recno);
        const bool afterPrevious = row == 0 || key.before(readValue(order_.recordAt(row - 1)),
                                                          order_.recordAt(row - 1), value, recno);
        const bool beforeNext =
            row + 1 == order_.size() ||
            key.before(value, recno, readValue(order_.recordAt(row + 1)), order_.recordAt(row + 1));
        if (afterPrevious && beforeNext) {
            refreshRow(static_cast<int>(row));
            return;
        }
        // Told as new rows: removed and inserted, the row would first hand
        // the grid's current row to a neighbour, which would move the table
        // off the record just written.
        const std::uint32_t rank = rows().rowOf(recno);
        beginResetModel();
        order_.remove(row, rank);
        order_.insert(order_.placeOf(key, value, recno, readValue), rank, recno);
        forgetIndicatorRow();
        cache_.clear();
        endResetModel();
    } else if (shown) {
        if (narrowing_) {
            removeRow(false);
        } else {
            removeRow(true);  // the visible records are the rows
        }
    } else if (passes) {
        insertRow();
    } else {
        followVisibility(recno, visible);
    }
}

std::string IssueTableModel::sortedValueOf(std::uint32_t recno) const {
    const std::string bytes = recordBytes(recno);
    if (bytes.empty()) {
        return std::string();
    }
    return std::string(sortKey().valueOf(reinterpret_cast<const unsigned char*>(bytes.data())));
}

SortKey IssueTableModel::sortKey() const {
    return SortKey(table_.Fields(sorting_->field), folding_, sorting_->direction);
}

std::optional<SortDirection> IssueTableModel::sortDirection() const {
    return sorting_ ? std::optional(sorting_->direction) : std::nullopt;
}

void IssueTableModel::setSortOrder(int field, std::optional<SortDirection> direction) {
    std::optional<Sorting> wanted;
    if (direction && table_.Active() && field >= 0 && field < table_.FieldCount()) {
        wanted = Sorting{field, titles_.value(field), *direction};
    }
    if (!wanted && !sorting_) {
        return;
    }
    // Sorted before anything changes: a read that fails leaves the rows as
    // they were.
    const std::optional<Sorting> former = std::exchange(sorting_, wanted);
    try {
        sortRows();
    } catch (...) {
        sorting_ = former;
        throw;
    }
    beginResetModel();
    cache_.clear();
    forgetIndicatorRow();
    endResetModel();
    emit sortOrderChanged();
    announceCurrentRow();
}

void IssueTableModel::sortRows() {
    order_ = RowOrder();
    if (!sorting_ || !table_.Active()) {
        return;
    }
    const VisibleRows& shown = rows();
    RowOrderBuilder builder(sortKey(), shown.size());
    // A few rows are read one by one; many in one pass over the file.
    constexpr std::uint32_t kReadOneByOne = 4096;
    std::uint32_t added = 0;
    if (shown.size() > kReadOneByOne) {
        scanUndeletedRecords(table_, [&](std::uint32_t recno, const unsigned char* record) {
            if (shown.contains(recno)) {
                builder.add(record);
                ++added;
            }
        });
    }
    if (added != shown.size()) {
        // Also when the pass missed a record (one the table has not written
        // yet): every row is read on its own.
        builder = RowOrderBuilder(sortKey(), shown.size());
        std::size_t length = 1;
        for (int i = 0; i < table_.FieldCount(); ++i) {
            length = std::max<std::size_t>(
                length, static_cast<std::size_t>(table_.Fields(i).Offset) + table_.Fields(i).len);
        }
        std::string bytes;
        shown.forEach([&](std::uint32_t recno) {
            bytes = recordBytes(recno);
            // A record that cannot be read sorts as blanks.
            bytes.resize(std::max(bytes.size(), length), ' ');
            builder.add(reinterpret_cast<const unsigned char*>(bytes.data()));
        });
    }
    order_ = builder.finish(shown, table_);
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
    // Sorted rows that a narrowing only takes from stay sorted: no pass.
    std::optional<VisibleRows> before;
    if (sorting_ && order_.size() == rows().size()) {
        before = rows();
    }
    narrowing_ = std::move(narrowing);
    narrowRows();
    const bool wasSorted = sorting_.has_value();
    try {
        if (before && rows().isSubsetOf(*before)) {
            order_ = order_.narrowedTo(rows());
        } else {
            sortRows();
        }
    } catch (...) {
        // The rows stay narrowed, in the table's order.
        sorting_.reset();
        order_ = RowOrder();
        endResetModel();
        emit sortOrderChanged();
        throw;
    }
    forgetIndicatorRow();
    endResetModel();
    if (wasSorted != sorting_.has_value()) {
        emit sortOrderChanged();
    }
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
    bool sortDropped = false;
    try {
        if (table_.Active()) {
            for (int i = 0; i < table_.FieldCount(); ++i) {
                titles_.append(QString::fromStdString(table_.Fields(i).Name));
            }
        }
        if (titles_ != formerTitles) {
            captions_.clear();
        }
        // The sort follows its field by name into another table's fields.
        if (sorting_ && table_.Active()) {
            sorting_->field = titles_.indexOf(sorting_->name);
            if (sorting_->field < 0) {
                sorting_.reset();
                sortDropped = true;
            }
        }
        order_ = RowOrder();
        if (table_.Active()) {
            if (gatherer_) {
                gatherer_->restart(table_);
            }
            visible_.reset(table_.RecordCount());
            // The sorted order is made in the same pass.
            std::optional<RowOrderBuilder> sorter;
            if (sorting_) {
                sorter.emplace(sortKey(), 0);
            }
            if (gatherer_ || sorter) {
                table_.ScanVisibleRecords([&](std::uint32_t recno, const unsigned char* record) {
                    visible_.append(recno);
                    if (gatherer_) {
                        gatherer_->add(recno, record);
                    }
                    if (sorter && (!narrowing_ || narrowing_->shows(recno))) {
                        sorter->add(record);
                    }
                });
            } else {
                table_.ScanVisibleRecords(
                    [this](std::uint32_t recno, const unsigned char*) { visible_.append(recno); });
            }
            visible_.finish();
            narrowRows();
            if (sorter) {
                order_ = sorter->finish(rows(), table_);
            }
        }
    } catch (...) {
        // A filter that fails on a record leaves an empty grid, not half a row
        // list; the failure itself goes on to whoever changed the table.
        visible_.reset(0);
        narrowed_.reset(0);
        order_ = RowOrder();
        endResetModel();
        throw;
    }
    shownGeneration_ = table_.VisibleSetGeneration();
    if (gatherer_ && table_.Active()) {
        gatherer_->complete(*shownGeneration_);
    }
    forgetIndicatorRow();
    endResetModel();
    if (sortDropped) {
        emit sortOrderChanged();
    }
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
