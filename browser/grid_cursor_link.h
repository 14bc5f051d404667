#pragma once

#include <QObject>

class QTableView;

namespace quorvel::browser {

class IssueTableModel;

// Makes a grid's current row and its table's current record one: choosing a
// row in the grid moves the table to that record, and a table that moves (by
// the program or after its rows were re-read) moves the grid's current row.
class GridCursorLink : public QObject {
    Q_OBJECT
  public:
    // Sets the model on the view and keeps the two in step while both live.
    GridCursorLink(QTableView& view, IssueTableModel& model, QObject* parent = nullptr);

  private:
    void showTableRow(int row);
    void moveTableTo(int row);

    QTableView& view_;
    IssueTableModel& model_;
    bool following_ = false;
};

}  // namespace quorvel::browser
