#pragma once

#include <QDialog>

class QLabel;

// The main-issue editor: a modal dialog created once at start-up and reused
// for every Add and Edit. The main window reads its Subject and Details
// captions as the headings of its detail lines, so they follow the language.
class Tmainissuefrm : public QDialog {
    Q_OBJECT
  public:
    explicit Tmainissuefrm(QWidget* parent = nullptr);

    QString subjectCaption() const;
    QString detailsCaption() const;

    QLabel* subjectlbl;
    QLabel* detailslbl;
};

namespace quorvel::editors {
using ::Tmainissuefrm;
}  // namespace quorvel::editors
