#pragma once

#include <QObject>

#include <functional>

class QTableView;

namespace quorvel::browser {

class IssueTableModel;

// Makes a grid's current row and its table's current record one: choosing a
// row in the grid moves the table to that record, and a table that moves (by
// the program or after its rows were re-read) moves the grid's current row.
class GridCursorLink : public QObject {
    Q_OBJECT
  public:
    // Called inside the catch block of a failure to move the table (a pending
    // edit that cannot be written): the failure must be reported there, since
    // the move runs in the view's own signal and may not leave it.
    using FailureReporter = std::function<void()>;

    // Sets the model on the view and keeps the two in step while both live.
    GridCursorLink(QTableView& view, IssueTableModel& model, FailureReporter reportFailure,
                   QObject* parent = nullptr);

  private:
    void showTableRow(int row);
    void moveTableTo(int row);

    QTableView& view_;
    IssueTableModel& model_;
    FailureReporter reportFailure_;
    bool following_ = false;
};

}  // namespace quorvel::browser
