#pragma once

#include "widgets/failure_sink.h"

#include <QObject>

#include <functional>

class QTableView;

namespace quorvel::browser {

class GridRowWindow;
class IssueTableModel;

// Makes a grid's current row and its table's current record one: choosing a
// row in the grid moves the table to that record, and a table that moves (by
// the program or after its rows were re-read) moves the grid's current row.
// The grid shows the model through a window of rows (GridRowWindow), so
// that a table of a million records costs the grid no more than one of a
// thousand.
class GridCursorLink : public QObject {
    Q_OBJECT
  public:
    // Sets the model on the view and keeps the two in step while both live.
    // `windowCapacity` is the most rows the view is given at once. A failure
    // to move the table (a pending edit that cannot be written) goes to
    // `report`: the move runs in the view's own signal and may not leave it.
    GridCursorLink(QTableView& view, IssueTableModel& model, widgets::FailureSink report,
                   QObject* parent = nullptr, int windowCapacity = 0);

    GridRowWindow& rowWindow() { return *window_; }
    // Whether the table is being moved to the row the user made current in
    // the grid (a key, the wheel, a click), as opposed to a move of the
    // program's or a re-read of the rows.
    bool movingTableToView() const { return movingTable_; }

  private:
    void showTableRow(int row);
    void moveTableTo(int windowRow);

    QTableView& view_;
    IssueTableModel& model_;
    GridRowWindow* window_ = nullptr;
    widgets::FailureSink report_;
    bool following_ = false;
    bool movingTable_ = false;
};

}  // namespace quorvel::browser
