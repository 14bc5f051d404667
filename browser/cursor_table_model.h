#pragma once

#include <QAbstractTableModel>

namespace quorvel::browser {

// A table model whose rows show records of a table with a cursor, one of
// them the table's current record: the model tells which row that is
// whenever it may have changed, so that a grid's current row can follow it,
// and marks it in the row indicator column (a coloured row shows no
// selection, so the mark is what tells where the cursor is).
class CursorTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shown in the row indicator column beside the current record.
    static constexpr QChar kCurrentRowMarker{0x25B6};

    // The row of the table's current record; -1 without one.
    virtual int currentRow() const = 0;
    // Moves the table's cursor to the row's record; nothing for a row
    // without one or whose record is current. A pending edit of another
    // record is posted on the way, and a failure of the move is raised.
    virtual void moveToRow(int row) = 0;

  signals:
    // The table's current record is now shown in this row (-1: none shown).
    void currentRowChanged(int row);

  protected:
    // The row the indicator column marks; -1: none.
    int indicatorRow() const { return indicatorRow_; }
    // The rows changed under the mark: it is put again at the next
    // announcement, and meanwhile marks no row.
    void forgetIndicatorRow() { indicatorRow_ = -1; }
    // Moves the mark to the current row, telling the indicator headers of
    // the row it left and the row it reached, and tells currentRowChanged,
    // also when the row is the same (its record may have been read again).
    void announceCurrentRow();

  private:
    int indicatorRow_ = -1;
};

}  // namespace quorvel::browser
