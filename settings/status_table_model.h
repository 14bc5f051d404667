#pragma once

#include "browser/cursor_table_model.h"
#include "engine/table/table_observer.h"
#include "store/text_codec.h"
#include "widgets/failure_sink.h"

#include <QHash>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::settings {

// An editable table model over a small table and its cursor: one row per
// visible record in file order, one column per field titled with the field's
// name, and while a record is being added one more row at the end for it.
//
// Editing a cell works through the cursor as a data-aware grid does: the
// table moves to the row's record, goes into edit state and takes the text
// into its record buffer; the change is written when the cursor leaves the
// record or the edit is posted, and dropped when it is cancelled. The row
// being edited shows the buffer, every other row the file.
//
// The model follows the table's notices, so the navigator and the program can
// drive the cursor directly. Failures of edits that the view starts (a text
// that does not convert, a write the file system refuses) go to the failure
// handler: they cannot travel through the view's own frames.
class StatusTableModel : public browser::CursorTableModel, private engine::TableObserver {
    Q_OBJECT
  public:
    // Shown in the row indicator column for the record being added (the
    // current record has the mark of every such grid).
    static constexpr QChar kNewRowMarker{u'*'};

    explicit StatusTableModel(engine::TDbfTable& table, QObject* parent = nullptr);
    ~StatusTableModel() override;

    engine::TDbfTable& table() const { return table_; }
    void setCodec(const store::TextCodec& codec);
    const store::TextCodec& codec() const { return codec_; }
    void setFailureHandler(widgets::FailureSink handler) { onFailure_ = std::move(handler); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Gives a column the title it shows instead of its field name (a language
    // file's caption) while the table shows the same fields.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows that show records of the file, without the row of a record being
    // added.
    int recordRowCount() const { return static_cast<int>(rows_.size()); }
    bool hasNewRow() const { return newRow_; }
    // The record a row shows; none for the row of a record being added.
    std::optional<std::uint32_t> recordAt(int row) const;
    int rowOfRecord(std::uint32_t recno) const;
    // The row of the table's current record (the new row while adding); -1
    // without one.
    int currentRow() const override;
    // Moves the table's cursor to the row's record. A pending edit of another
    // record is posted on the way (and a failing post is raised).
    void moveToRow(int row) override;

  signals:
    // The table opened, closed, or went into or out of edit or insert state.
    void tableStateChanged();

  private:
    void stateChanged(engine::TDbfTable&) override;
    void dataChanged(engine::TDbfTable&) override;
    void currentRecordMoved(engine::TDbfTable&) override;
    void recordWritten(engine::TDbfTable&, std::uint32_t recno) override;
    void fieldChanged(engine::TDbfTable&, int field) override;

    void rebuild();
    void refreshRow(int row);
    bool isEditedRow(int row) const;
    QStringList fileTexts(std::uint32_t recno) const;
    QString cellText(int row, int column) const;
    void report(const std::exception& failure) const;

    engine::TDbfTable& table_;
    store::TextCodec codec_;
    widgets::FailureSink onFailure_;
    std::vector<std::uint32_t> rows_;
    QStringList titles_;
    // Titles given by setHeaderData, by column.
    QHash<int, QString> captions_;
    bool newRow_ = false;
    std::optional<std::uint64_t> shownGeneration_;
    // Decoded texts of records as in the file; a status table is small, so
    // every record read stays until the file changes.
    mutable QHash<std::uint32_t, QStringList> fileTexts_;
};

}  // namespace quorvel::settings
