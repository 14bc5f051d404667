#pragma once

#include <QDialog>

#include "links/export_choice.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

// The export component's format dialog "Exporting DataSet": the list of
// formats and the choice between viewing the document and writing it to a
// file; both choices are disabled while "Clipboard" is selected.
class TDataSetExportDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TDataSetExportDialog(QWidget* parent = nullptr);

    void setChoice(const quorvel::links::ExportChoice& choice);
    quorvel::links::ExportChoice choice() const;

    QGroupBox* formatsgroup;
    QListWidget* lb_formats;
    QRadioButton* rb_viewonly;
    QRadioButton* rb_tofile;
    QPushButton* btn_export;
    QPushButton* btn_cancel;

  private:
    void formatChanged();
};
