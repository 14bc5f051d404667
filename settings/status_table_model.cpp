#include "settings/status_table_model.h"

#include "engine/table/dbf_table.h"

#include <algorithm>
#include <string>
#include <utility>

namespace quorvel::settings {

namespace {

// A record being inserted counts as edited too, since its text also lives in the buffer.
bool editing(const engine::TDbfTable& table) {
    return table.State() == engine::TDataSetState::dsEdit ||
           table.State() == engine::TDataSetState::dsInsert;
}

}  // namespace

StatusTableModel::StatusTableModel(engine::TDbfTable& table, QObject* parent)
    : CursorTableModel(parent), table_(table) {
    table_.AddObserver(this);
    rebuild();
}

StatusTableModel::~StatusTableModel() {
    table_.RemoveObserver(this);
}

void StatusTableModel::setCodec(const store::TextCodec& codec) {
    codec_ = codec;
    // The cached texts were decoded with the previous codec.
    fileTexts_.clear();
    if (rowCount() > 0 && columnCount() > 0) {
        emit QAbstractTableModel::dataChanged(index(0, 0),
                                              index(rowCount() - 1, columnCount() - 1));
    }
}

int StatusTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + (newRow_ ? 1 : 0);
}

int StatusTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant StatusTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    return cellText(index.row(), index.column());
}

QString StatusTableModel::cellText(int row, int column) const {
    // Views ask from their paint events: nothing may escape from here.
    try {
        if (!table_.Active()) {
            return {};
        }
        if (isEditedRow(row)) {
            return codec_.decode(table_.GetEditText(column));
        }
        const std::optional<std::uint32_t> recno = recordAt(row);
        return recno ? fileTexts(*recno).value(column) : QString();
    } catch (const std::exception&) {
        return {};
    }
}

bool StatusTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return false;
    }
    const QString text = value.toString();
    // Closing an editor whose text was not changed does not start an edit.
    if (text == cellText(index.row(), index.column())) {
        return false;
    }
    try {
        moveToRow(index.row());
        // moveToRow ignores the row of a record being added, and that row passes here because
        // currentRow already names it. A cursor that ended elsewhere must not take the text.
        if (currentRow() != index.row()) {
            return false;
        }
        if (!editing(table_)) {
            table_.Edit();
        }
        const QByteArray bytes = codec_.encode(text);
        table_.SetEditText(index.column(), std::string(bytes.constData(), bytes.size()));
        return true;
    } catch (const std::exception& failure) {
        report(failure);
        return false;
    }
}

QVariant StatusTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= titles_.size()) {
            return {};
        }
        return captions_.value(section, titles_.at(section));
    }
    if (section < 0 || section >= rowCount()) {
        return {};
    }
    if (section != indicatorRow()) {
        return QString();
    }
    return QString(newRow_ && section == recordRowCount() ? kNewRowMarker : kCurrentRowMarker);
}

bool StatusTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) ||
        section < 0 || section >= titles_.size()) {
        return false;
    }
    captions_.insert(section, value.toString());
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

Qt::ItemFlags StatusTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

std::optional<std::uint32_t> StatusTableModel::recordAt(int row) const {
    if (row < 0 || row >= recordRowCount()) {
        return std::nullopt;
    }
    return rows_[static_cast<size_t>(row)];
}

int StatusTableModel::rowOfRecord(std::uint32_t recno) const {
    // Needs rows_ in ascending order, which recordWritten keeps by inserting at the lower bound.
    // With rows_ {2, 5, 9}, record 5 gives row 1, while 6 lands on 9 and gives -1.
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), recno);
    if (at == rows_.end() || *at != recno) {
        return -1;
    }
    return static_cast<int>(at - rows_.begin());
}

int StatusTableModel::currentRow() const {
    if (!table_.Active()) {
        return -1;
    }
    if (table_.State() == engine::TDataSetState::dsInsert) {
        // Until stateChanged has added the new row there is no row to name, hence -1.
        return newRow_ ? recordRowCount() : -1;
    }
    const std::int64_t recno = table_.RecNo();
    return recno > 0 ? rowOfRecord(static_cast<std::uint32_t>(recno)) : -1;
}

void StatusTableModel::moveToRow(int row) {
    const std::optional<std::uint32_t> recno = recordAt(row);
    // A cursor already on the record is left alone, so an edit pending there is not disturbed.
    if (!recno || table_.RecNo() == static_cast<std::int64_t>(*recno)) {
        return;
    }
    table_.SetRecNo(*recno);
}

bool StatusTableModel::isEditedRow(int row) const {
    return editing(table_) && row == currentRow();
}

QStringList StatusTableModel::fileTexts(std::uint32_t recno) const {
    const auto cached = fileTexts_.constFind(recno);
    if (cached != fileTexts_.cend()) {
        return *cached;
    }
    QStringList texts;
    std::string bytes;
    // A record that cannot be read is cached as an empty list, which cellText shows as empty
    // cells, until recordWritten, setCodec or rebuild drops the entry.
    if (table_.ReadRecordBytes(recno, bytes)) {
        for (int field = 0; field < columnCount(); ++field) {
            texts.append(codec_.decode(table_.FieldTextOf(bytes, field)));
        }
    }
    fileTexts_.insert(recno, texts);
    return texts;
}

void StatusTableModel::stateChanged(engine::TDbfTable&) {
    const bool adding = table_.Active() && table_.State() == engine::TDataSetState::dsInsert;
    if (adding && !newRow_) {
        // The new row goes after the records: with three records it is row 3. newRow_ changes
        // between the begin and end calls because rowCount depends on it.
        beginInsertRows({}, recordRowCount(), recordRowCount());
        newRow_ = true;
        endInsertRows();
    } else if (!adding && newRow_) {
        beginRemoveRows({}, recordRowCount(), recordRowCount());
        newRow_ = false;
        endRemoveRows();
    }
    // Leaving edit state shows the file's texts again in the edited row.
    if (rowCount() > 0 && columnCount() > 0) {
        emit QAbstractTableModel::dataChanged(index(0, 0),
                                              index(rowCount() - 1, columnCount() - 1));
    }
    announceCurrentRow();
    emit tableStateChanged();
}

void StatusTableModel::dataChanged(engine::TDbfTable&) {
    // An unchanged generation means rows_ still lists the right records, so a reset, which would
    // also lose the view's selection, is avoided. An empty shownGeneration_ forces the rebuild.
    if (shownGeneration_ && shownGeneration_ == table_.VisibleSetGeneration() && table_.Active()) {
        announceCurrentRow();
        return;
    }
    rebuild();
}

void StatusTableModel::currentRecordMoved(engine::TDbfTable&) {
    announceCurrentRow();
}

void StatusTableModel::recordWritten(engine::TDbfTable&, std::uint32_t recno) {
    fileTexts_.remove(recno);
    const bool wasCurrent =
        shownGeneration_ && *shownGeneration_ + 1 == table_.VisibleSetGeneration();
    const bool visible = table_.IsRecordVisible(recno);
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), recno);
    const bool shown = at != rows_.end() && *at == recno;
    const int row = static_cast<int>(at - rows_.begin());
    if (visible && !shown) {
        beginInsertRows({}, row, row);
        rows_.insert(at, recno);
        forgetIndicatorRow();
        endInsertRows();
    } else if (!visible && shown) {
        beginRemoveRows({}, row, row);
        rows_.erase(at);
        forgetIndicatorRow();
        endRemoveRows();
    } else if (visible && shown) {
        refreshRow(row);
    }
    if (wasCurrent) {
        shownGeneration_ = table_.VisibleSetGeneration();
    }
}

void StatusTableModel::fieldChanged(engine::TDbfTable&, int) {
    refreshRow(currentRow());
}

void StatusTableModel::refreshRow(int row) {
    if (row >= 0 && row < rowCount() && columnCount() > 0) {
        emit QAbstractTableModel::dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

void StatusTableModel::rebuild() {
    beginResetModel();
    rows_.clear();
    // Given titles stay while the table shows the same fields (an added or
    // deleted status re-reads the rows).
    const QStringList formerTitles = std::exchange(titles_, {});
    fileTexts_.clear();
    newRow_ = false;
    forgetIndicatorRow();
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
            table_.ScanVisible([this](std::uint32_t recno) { rows_.push_back(recno); });
            newRow_ = table_.State() == engine::TDataSetState::dsInsert;
            shownGeneration_ = table_.VisibleSetGeneration();
        }
    } catch (const std::exception& failure) {
        // Called from the table's own notices: the failure is reported here,
        // and the grid stays empty rather than half filled.
        rows_.clear();
        newRow_ = false;
        endResetModel();
        report(failure);
        return;
    }
    endResetModel();
    announceCurrentRow();
}

void StatusTableModel::report(const std::exception& failure) const {
    if (onFailure_) {
        onFailure_(failure);
    }
}

}  // namespace quorvel::settings
