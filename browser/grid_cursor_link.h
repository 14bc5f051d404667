#pragma once

#include "widgets/failure_sink.h"

#include <QObject>

class QTableView;

namespace quorvel::browser {

class CursorTableModel;
class GridRowWindow;

// Makes a grid's current row and its table's current record one, as a
// data-aware grid does: choosing a row in the grid moves the table to that
// record (posting an edit pending on the record left), and a table that moves
// (by the program, or after its rows were read again) moves the grid's
// current row. A move the table refuses (a pending edit whose write fails)
// goes to the failure sink, since the move runs in the view's own signal and
// may not leave it, and the grid goes back to the record the table stayed on.
//
// A grid that selects whole rows shows its current row selected; one that
// selects cells keeps the cell the user chose in it.
class GridCursorLink : public QObject {
    Q_OBJECT
  public:
    // Sets a window of rows (GridRowWindow) on the view, of at most
    // `windowCapacity` rows (0: the window's default), so that a table of a
    // million records costs the grid no more than one of a thousand, and
    // keeps view and model in step while both live.
    GridCursorLink(QTableView& view, CursorTableModel& model, widgets::FailureSink report,
                   QObject* parent = nullptr, int windowCapacity = 0);
    // Sets the model itself on the view, every row of it: a small table
    // whose cells are edited in the grid.
    struct WholeModel {};
    GridCursorLink(QTableView& view, CursorTableModel& model, widgets::FailureSink report,
                   WholeModel, QObject* parent = nullptr);

    // The window of rows of a link that set one.
    GridRowWindow& rowWindow() { return *window_; }
    // Whether the table is being moved to the row the user made current in
    // the grid (a key, the wheel, a click), as opposed to a move of the
    // program's or a re-read of the rows.
    bool movingTableToView() const { return movingTable_; }

  private:
    void follow();
    // The view's row that shows a row of the model, brought into the window
    // first; -1 when none does.
    int viewRowOf(int row);
    int modelRowOf(int viewRow) const;
    void showTableRow(int row);
    void moveTableTo(int viewRow);

    QTableView& view_;
    CursorTableModel& model_;
    widgets::FailureSink report_;
    GridRowWindow* window_ = nullptr;
    bool following_ = false;
    bool movingTable_ = false;
};

}  // namespace quorvel::browser
