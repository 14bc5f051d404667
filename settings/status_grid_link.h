#pragma once

#include "widgets/failure_sink.h"

#include <QObject>

class QTableView;

namespace quorvel::settings {

class StatusTableModel;

// Makes the status grid's current row and the status table's current record
// one, as a data-aware grid does: choosing a row moves the table there
// (posting an edit pending on the row left), and a table that moves moves the
// grid's current row. A move the table refuses (a pending edit whose write
// fails) is reported, and the grid goes back to the record still edited.
class StatusGridLink : public QObject {
    Q_OBJECT
  public:
    // Sets the model on the view and keeps the two in step while both live.
    StatusGridLink(QTableView& view, StatusTableModel& model, widgets::FailureSink onFailure,
                   QObject* parent = nullptr);

  private:
    void showTableRow(int row);
    void moveTableTo(int row);

    QTableView& view_;
    StatusTableModel& model_;
    widgets::FailureSink onFailure_;
    bool following_ = false;
};

}  // namespace quorvel::settings
