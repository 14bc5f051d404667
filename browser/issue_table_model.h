#pragma once

#include "browser/column_look.h"
#include "browser/cursor_table_model.h"
#include "browser/row_narrowing.h"
#include "browser/row_order.h"
#include "browser/text_folding.h"
#include "browser/visible_rows.h"
#include "engine/table/table_observer.h"
#include "store/text_codec.h"

#include <QContiguousCache>
#include <QDate>
#include <QHash>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

class VisibleRecordGatherer;

// The fields by which a row is coloured: its status and its reminder date, by
// position; -1 for a table without them.
struct RowColourFields {
    int status = -1;
    int reminder = -1;
};

// A read-only table model of a table's visible records: one row per record that
// is not deleted and passes the filter (and a narrowing of the model's own,
// when one is set), one column per field, titled with the field name. It keeps only which records
// are visible (one pass over the file, a bit per record) and a bounded window of decoded rows, so a
// table of a million issues is never held in memory; rows are read through the engine, without
// moving the table's cursor, as the view asks for them.
//
// It follows the table: a changed set of records rebuilds the row list (a
// notice after which the table reports the same generation of visible records,
// as when the grids resume after a walk, only re-reads the current row); a
// written record is tested again on its own and its row is inserted, removed or
// refreshed; a moved cursor is reported as currentRowChanged so the view's
// current row follows the table's current record.
class IssueTableModel : public CursorTableModel, private engine::TableObserver {
    Q_OBJECT
  public:
    enum Role {
        StatusTextRole = Qt::UserRole + 1,  // the row's status text
        ReminderDateRole,                   // the row's reminder date; invalid when empty
        RecordNumberRole,                   // the row's physical record number
    };

    // Decoded rows kept around the rows last shown, how far past a missing row
    // is read in one go while scrolling, and on each side of a row far from
    // those held.
    static constexpr int kCacheCapacity = 1000;
    static constexpr int kReadAhead = kCacheCapacity / 5;
    static constexpr int kJumpReach = 64;

    IssueTableModel(engine::TDbfTable& table, const store::TextCodec& codec,
                    RowColourFields colourFields, QObject* parent = nullptr);
    ~IssueTableModel() override;

    engine::TDbfTable& table() const { return table_; }
    // Texts are decoded in this code page from now on.
    void setCodec(const store::TextCodec& codec);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Gives a column the title it shows from now on (a language file's
    // caption), over the field name but under a title of the column look's
    // own, until the table shows other fields or another column look is set,
    // as a grid's columns are made anew then.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row that shows record recno; -1 when it is not visible.
    int rowOfRecord(std::uint32_t recno) const;
    // The record shown in a row; 0 for a row that does not exist.
    std::uint32_t recordAt(int row) const;
    // The row of the table's current record; -1 without one.
    int currentRow() const override;
    void moveToRow(int row) override;
    // How many decoded rows are held (never more than kCacheCapacity).
    int cachedRowCount() const { return static_cast<int>(cache_.count()); }
    // How the columns' titles and cells look (nullptr: the grid's own look,
    // titled by field name).
    void setColumnLook(std::shared_ptr<const ColumnLook> look);
    const ColumnLook* columnLook() const { return look_.get(); }
    // While set, each pass that re-reads the rows also hands every visible
    // record to the gatherer and marks it complete for the generation read
    // (nullptr: none).
    void setGatherer(VisibleRecordGatherer* gatherer) { gatherer_ = gatherer; }

    // Shows only the visible records that `narrowing` lets through, from now
    // on and across re-reads of the rows, which change what the table shows
    // but not what the narrowing lets through (nullptr: every visible
    // record). The rows are made anew without a pass over the file.
    void setNarrowing(std::shared_ptr<RowNarrowing> narrowing);
    const RowNarrowing* narrowing() const { return narrowing_.get(); }
    // How many rows there would be without the narrowing.
    int visibleRecordCount() const { return static_cast<int>(visible_.size()); }

    // Sorts the rows by a field (SortKey), from now on and across re-reads
    // and writes: a record written takes its sorted place. nullopt: the
    // table's order. The table file is never reordered. A field the table
    // does not have, now or after another table opens, leaves the table's
    // order.
    void setSortOrder(int field, std::optional<SortDirection> direction);
    // The field sorted by (-1: the table's order) and in which direction.
    int sortField() const { return sorting_ ? sorting_->field : -1; }
    std::optional<SortDirection> sortDirection() const;
    // The memory the sorted order holds, for the benchmark.
    std::size_t sortedOrderBytes() const { return order_.bytesHeld(); }

  signals:
    // The rows are sorted by another field or direction, or no longer.
    void sortOrderChanged();

  private:
    struct DecodedRow {
        QStringList texts;
        QDate reminder;
    };

    void stateChanged(engine::TDbfTable&) override;
    void dataChanged(engine::TDbfTable&) override;
    void currentRecordMoved(engine::TDbfTable&) override;
    void recordWritten(engine::TDbfTable&, std::uint32_t recno) override;

    void rebuild();
    // The rows from the visible records and the narrowing.
    void narrowRows();
    // The sorted order of the rows anew, from a pass over them.
    void sortRows();
    SortKey sortKey() const;
    // The sorted order follows one record written: added, removed or moved.
    void sortWritten(std::uint32_t recno, bool passes, bool shown, bool visible);
    std::string sortedValueOf(std::uint32_t recno) const;
    void followVisibility(std::uint32_t recno, bool visible);
    // The row's texts read again and its change told.
    void refreshRow(int row);
    const VisibleRows& rows() const { return narrowing_ ? narrowed_ : visible_; }
    const DecodedRow& decodedRow(int row) const;
    DecodedRow readRow(int row) const;
    // The record's bytes as in the file; empty when it cannot be read.
    std::string recordBytes(std::uint32_t recno) const;

    engine::TDbfTable& table_;
    store::TextCodec codec_;
    RowColourFields colourFields_;
    // The records the table shows, and those of them the narrowing lets
    // through, which are the rows while it is set.
    VisibleRows visible_;
    VisibleRows narrowed_;
    std::shared_ptr<RowNarrowing> narrowing_;
    // The field the rows are sorted by, its name (to find it again in
    // another table's fields), the direction, and the rows in that order.
    struct Sorting {
        int field = -1;
        QString name;
        SortDirection direction = SortDirection::Ascending;
    };
    std::optional<Sorting> sorting_;
    RowOrder order_;
    TextFolding folding_;
    QStringList titles_;
    // Titles given by setHeaderData, by column.
    QHash<int, QString> captions_;
    // The table's generation of visible records that rows_ shows; none after a
    // row list that could not be built.
    std::optional<std::uint64_t> shownGeneration_;
    VisibleRecordGatherer* gatherer_ = nullptr;
    std::shared_ptr<const ColumnLook> look_;
    mutable QContiguousCache<DecodedRow> cache_;
};

// Lets a model hand the records it re-reads to a gatherer for as long as the
// scope lasts.
class GatheringScope {
  public:
    GatheringScope(IssueTableModel& model, VisibleRecordGatherer& gatherer) : model_(model) {
        model_.setGatherer(&gatherer);
    }
    ~GatheringScope() { model_.setGatherer(nullptr); }
    GatheringScope(const GatheringScope&) = delete;
    GatheringScope& operator=(const GatheringScope&) = delete;

  private:
    IssueTableModel& model_;
};

}  // namespace quorvel::browser
